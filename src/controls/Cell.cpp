/*
 * Lays out an expandable row: the title on the left half, the detail text right-aligned beside it,
 * and a 14-pixel arrow picture at the right edge. The arrow picture is swapped by
 * changeArrowWithUp().
 */
#include "Cell.h"

#include "Images.h"

#include <QLabel>

namespace {

constexpr int kMargin = 15;
constexpr QSize kArrowSize(14, 14);

} // namespace

Cell::Cell(QWidget *parent)
    : QWidget(parent)
    , m_titleLabel(new QLabel(this))
    , m_arrowImageView(new QLabel(this))
    , m_detailLabel(new QLabel(this))
{
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_detailLabel->setTextFormat(Qt::PlainText);
    m_detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_arrowImageView->setFixedSize(kArrowSize);
    resize(320, kHeight);
    // The row starts with the down arrow.
    changeArrowWithUp(false);
}

void Cell::changeArrowWithUp(bool up)
{
    m_arrowUp = up;
    m_arrowImageView->setPixmap(
        Images::image(up ? QStringLiteral("UpAccessory.png") : QStringLiteral("DownAccessory.png"), kArrowSize));
}

void Cell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // For example, a 320-wide row gives arrowX = 291 and half = 138. The title then spans 15 to
    // 153, and the detail runs from 153 with width 130, ending 8 pixels before the arrow, which
    // sits at y 15 in a 44-high row.
    const int arrowX = width() - kMargin - kArrowSize.width();
    m_arrowImageView->move(arrowX, (height() - kArrowSize.height()) / 2);
    const int half = (arrowX - kMargin) / 2;
    m_titleLabel->setGeometry(kMargin, 0, half, height());
    m_detailLabel->setGeometry(kMargin + half, 0, arrowX - 8 - kMargin - half, height());
}
