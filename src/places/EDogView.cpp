/*
 * Shows one point as a card of four labels in a fixed layout and reports a tap on the card as a
 * signal. setPoint fills the labels from the shared point texts and keeps the point, so a receiver
 * of tapped can read it back.
 */
#include "EDogView.h"

#include "EDogTexts.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

QLabel *cardLabel(const QString &name, const QRect &frame, int pixels, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(frame);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    // Lets clicks pass through to the card, so a tap on a label still counts as a tap on the card.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

EDogView::EDogView(QWidget *parent)
    : QFrame(parent)
    , m_nameLabel(cardLabel(QStringLiteral("nameLabel"), QRect(10, 4, 170, 20), 14, this))
    , m_lngLabel(cardLabel(QStringLiteral("lngLabel"), QRect(10, 26, 140, 18), 11, this))
    , m_latLabel(cardLabel(QStringLiteral("latLabel"), QRect(150, 26, 136, 18), 11, this))
    , m_speedLabel(cardLabel(QStringLiteral("speedLabel"), QRect(180, 4, 106, 20), 12, this))
    , m_serialNumberLabel(cardLabel(QStringLiteral("serialNumberLabel"), QRect(), 11, this))
{
    setObjectName(QStringLiteral("EDogView"));
    m_serialNumberLabel->hide();
    m_speedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("EDogView { background: #f2f7fb; border: 1px solid #c9d9e6; border-radius: 5px; }"
                                 " QLabel { color: #333333; background: transparent; }"));
    setCursor(Qt::PointingHandCursor);
}

void EDogView::setPoint(const EDogData &point)
{
    m_point = point;
    m_nameLabel->setText(EDogTexts::typeName(point));
    m_latLabel->setText(EDogTexts::latitude(point));
    m_lngLabel->setText(EDogTexts::longitude(point));
    m_speedLabel->setText(EDogTexts::speedLimit(point));
}

void EDogView::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Only a left-button release still inside the card emits tapped, so pressing and then dragging
    // off the card cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}
