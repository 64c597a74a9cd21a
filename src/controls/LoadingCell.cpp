/*
 * Lays out the last row of a paged list. apply() sizes the row, styles the label, picks the text
 * key and the spinner's animation from the two flags, then centres the label and places the
 * spinner.
 */
#include "LoadingCell.h"

#include "Spinner.h"
#include "Texts.h"

#include <QLabel>

namespace {

// Where the spinner sits in a row of the design width: left of the centred text.
constexpr int kSpinnerCentreX = 70;

} // namespace

LoadingCell::LoadingCell(QWidget *parent)
    : QWidget(parent)
    , m_lbl(new QLabel(this))
    , m_loading(new Spinner(this))
{
    setObjectName(reuseIdentifier);
    m_lbl->setTextFormat(Qt::PlainText);
    m_lbl->setAlignment(Qt::AlignCenter);
    resize(kDesignWidth, 44);
}

void LoadingCell::apply(bool isLoading, bool isLoadOver, const QColor &textColor, int tableWidth, qreal rowHeight)
{
    // Only an exact 320-wide table gets the 21 px font and the spinner centred at x 70. Any other
    // width gets 15 px and the spinner 30 px in from the right edge, so a 375-wide table puts it
    // at x 345.
    const bool designWidth = tableWidth == kDesignWidth;
    const int height = qRound(rowHeight);
    resize(tableWidth, height);

    QFont font = m_lbl->font();
    font.setPixelSize(designWidth ? 21 : 15);
    font.setBold(true);
    m_lbl->setFont(font);
    QPalette palette = m_lbl->palette();
    palette.setColor(QPalette::WindowText, textColor);
    m_lbl->setPalette(palette);

    if (isLoadOver) {
        m_lbl->setText(Texts::text(QStringLiteral("AllLoaded")));
        m_loading->stopAnimating();
    } else if (isLoading) {
        m_lbl->setText(Texts::text(QStringLiteral("LoadingText")));
        m_loading->startAnimating();
    } else {
        m_lbl->setText(Texts::text(QStringLiteral("PullToLoadMore")));
        m_loading->stopAnimating();
    }

    // The label is fitted to its new text before centring. Integer halves are used, so a 45 px row
    // centres at y 22.
    m_lbl->adjustSize();
    QRect label = m_lbl->geometry();
    label.moveCenter(QPoint(tableWidth / 2, height / 2));
    m_lbl->setGeometry(label);
    QRect spinner = m_loading->geometry();
    spinner.moveCenter(QPoint(designWidth ? kSpinnerCentreX : tableWidth - 30, height / 2));
    m_loading->setGeometry(spinner);
}
