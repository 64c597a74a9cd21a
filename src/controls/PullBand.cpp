/*
 * Paints a pull band: a grey fill and, when shown, the arrow pixmap centred across the band and
 * rotated by m_angle about its own centre. setTurned moves m_angle between 0 and 180 degrees,
 * either at once or by a 200 ms animation that repaints on every value.
 */
#include "PullBand.h"

#include "Images.h"
#include "Screen.h"

#include <QPainter>

#include <cmath>

namespace {

const QColor kBandColor{190, 190, 190};
constexpr int kTurnMs = 200;

} // namespace

PullBand::PullBand(bool aboveList, QWidget *parent)
    : QWidget(parent)
    , m_arrow(Images::image(QStringLiteral("big_arrow")))
    , m_aboveList(aboveList)
{
    // Mouse events pass through the band to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.setDuration(kTurnMs);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
}

void PullBand::setTurned(bool turned, bool animated)
{
    m_turned = turned;
    const qreal target = turned ? 180.0 : 0.0;
    // Stopping first lets a new turn start from wherever a running one had got to.
    m_turn.stop();
    // No animation when it is not asked for, when animations are disabled, or while the band is
    // hidden. The angle jumps and the band repaints.
    if (!animated || !Screen::animationsEnabled() || !isVisible()) {
        m_angle = target;
        update();
        return;
    }
    m_turn.setStartValue(m_angle);
    m_turn.setEndValue(target);
    m_turn.start();
}

void PullBand::setArrowShown(bool shown)
{
    m_arrowShown = shown;
    update();
}

QRect PullBand::arrowRect() const
{
    const QSize size = m_arrow.size();
    // Whole pixels, so the arrow is never drawn blurred between two.
    const int x = static_cast<int>(std::floor((width() - size.width()) / 2.0));
    // With a band 60 high and an arrow 20 high, y is 30 above the list and 10 below it.
    const int y = m_aboveList ? height() - size.height() - kArrowMargin : kArrowMargin;
    return {QPoint(x, y), size};
}

void PullBand::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBandColor);
    if (!m_arrowShown || m_arrow.isNull())
        return;
    const QRect target = arrowRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(QRectF(target).center());
    painter.rotate(m_angle);
    painter.drawPixmap(QPointF(-target.width() / 2.0, -target.height() / 2.0), m_arrow);
}
