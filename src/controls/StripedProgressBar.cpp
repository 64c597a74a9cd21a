/*
 * A progress widget that keeps its value as an integer step and redraws itself on each change.
 * setValue clamps, skips unchanged values and emits only on a real change. A timer runs only while
 * the bar is animating and visible; each tick moves m_stripeOffset by one pixel, and paintEvent
 * shifts the diagonal bands by that offset. Painting layers a rounded track, the fill clipped to
 * it, translucent stripes, an optional sheen and the percentage text.
 */
#include "StripedProgressBar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

StripedProgressBar::StripedProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_stripeTimer.setInterval(kStripeFrameMs);
    connect(&m_stripeTimer, &QTimer::timeout, this, [this] {
        // Wraps at 2 x kStripeWidth = 16, the period of the band pattern, so going from 15 back to
        // 0 looks like one more pixel of movement.
        m_stripeOffset = (m_stripeOffset + 1) % (2 * kStripeWidth);
        update();
    });
}

void StripedProgressBar::setValue(int steps)
{
    // For example, setValue(120) stores 100 and setValue(-5) stores 0. A call that leaves the
    // value unchanged neither repaints nor emits.
    const int clamped = std::clamp(steps, 0, kSteps);
    if (clamped == m_value)
        return;
    m_value = clamped;
    update();
    Q_EMIT valueChanged(m_value);
}

bool StripedProgressBar::advance()
{
    setValue(m_value + 1);
    // On a full bar, setValue(101) clamps back to 100 and emits nothing, but the result is still
    // true.
    return isFull();
}

void StripedProgressBar::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void StripedProgressBar::setFlat(bool flat)
{
    m_flat = flat;
    update();
}

void StripedProgressBar::setShowsText(bool shows)
{
    m_showsText = shows;
    update();
}

QString StripedProgressBar::text() const
{
    // Integer percent of the step count; value 37 gives "37%".
    return QStringLiteral("%1%").arg(m_value * 100 / kSteps);
}

void StripedProgressBar::setAnimating(bool animating)
{
    m_animating = animating;
    updateStripeTimer();
}

void StripedProgressBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing or hiding re-checks the timer, so the stripes resume or pause with visibility.
    updateStripeTimer();
}

void StripedProgressBar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateStripeTimer();
}

void StripedProgressBar::updateStripeTimer()
{
    // A hidden bar draws nothing, so its slide need not wake the loop.
    if (m_animating && isVisible())
        m_stripeTimer.start();
    else
        m_stripeTimer.stop();
}

void StripedProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A half-pixel inset puts the antialiased edge on pixel centres.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Non-flat bars get fully rounded ends: a 22 px tall track gets a radius of about 11.
    const qreal radius = m_flat ? 3.0 : track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    painter.fillPath(trackPath, QColor(227, 231, 234));

    // Proportional fill width; for example, a 199 px track at value 50 gives 99.5 px.
    const qreal fillWidth = track.width() * m_value / kSteps;
    if (fillWidth > 0) {
        painter.save();
        painter.setClipPath(trackPath);
        const QRectF fill(track.left(), track.top(), fillWidth, track.height());
        painter.fillRect(fill, m_color);
        // Clipping to the fill as well as the track keeps stripes out of the empty part.
        painter.setClipRect(fill, Qt::IntersectClip);
        // Slanted bands, one stripe width wide and one apart, shifted by the slide.
        const qreal h = track.height();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 70));
        // Starts h + 2 x kStripeWidth left of the track, so that for any offset a band slanted by
        // h already covers the left edge. Each band is a parallelogram whose top is shifted right
        // by the track height.
        for (qreal x = track.left() - h - 2 * kStripeWidth + m_stripeOffset; x < fill.right(); x += 2 * kStripeWidth) {
            const QPointF band[] = {{x, track.bottom()}, {x + kStripeWidth, track.bottom()},
                                    {x + kStripeWidth + h, track.top()}, {x + h, track.top()}};
            painter.drawPolygon(band, 4);
        }
        if (!m_flat) {
            // A white sheen that fades from the top edge to the middle of the fill.
            QLinearGradient sheen(fill.topLeft(), fill.bottomLeft());
            sheen.setColorAt(0, QColor(255, 255, 255, 90));
            sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
            painter.fillRect(fill, sheen);
        }
        painter.restore();
    }

    if (m_showsText) {
        painter.setPen(QColor(60, 60, 60));
        // Drawn last, above the fill, and centred on the whole widget.
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}
