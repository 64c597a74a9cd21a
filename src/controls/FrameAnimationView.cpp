/*
 * Plays a sequence of frames on a precise QTimer whose interval is one cycle's duration split over
 * the frame count. Each timeout advances m_frame, wraps it to 0 and counts a cycle, and stops with
 * animationFinished once a nonzero repeat count is reached. Painting asks the provider for the
 * current frame only while the timer runs, and otherwise draws the still image fitted and centred.
 * setAnimationImages stops any running animation, so a new sequence must be started again.
 */
#include "FrameAnimationView.h"

#include <QPainter>

#include <algorithm>

FrameAnimationView::FrameAnimationView(QWidget *parent)
    : QWidget(parent)
{
    // A precise timer keeps short per-frame intervals close to the millisecond value asked for.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrameAnimationView::nextFrame);
}

void FrameAnimationView::setImage(const QImage &still)
{
    m_still = still;
    update();
}

void FrameAnimationView::setAnimationImages(int count, FrameProvider frame)
{
    stopAnimating();
    // A negative count becomes 0, and startAnimating then refuses to start.
    m_count = std::max(count, 0);
    m_provider = std::move(frame);
    updateInterval();
}

void FrameAnimationView::setAnimationDuration(int ms)
{
    m_durationMs = std::max(ms, 0);
    updateInterval();
}

// Integer split: 1000 ms over 12 frames gives 83 ms. 5 ms over 12 frames gives 0, which is raised
// to 1.
void FrameAnimationView::updateInterval()
{
    // At least a millisecond: a zero interval would fire on every turn of the loop.
    m_timer.setInterval(m_count > 0 ? std::max(m_durationMs / m_count, 1) : 1);
}

void FrameAnimationView::startAnimating()
{
    // Without frames or a provider the timer stays off, so shownImage keeps returning the still.
    if (m_count == 0 || !m_provider)
        return;
    m_frame = 0;
    m_cycles = 0;
    m_timer.start();
    update();
}

void FrameAnimationView::stopAnimating()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    update();
}

void FrameAnimationView::nextFrame()
{
    // With a count of 3, frames 0, 1 and 2 are shown, and the next timeout wraps to 0.
    if (++m_frame < m_count) {
        update();
        return;
    }
    m_frame = 0;
    ++m_cycles;
    // With a repeat count of 2, the second wrap makes m_cycles 2, so the animation stops on frame
    // 0.
    if (m_repeatCount > 0 && m_cycles >= m_repeatCount) {
        stopAnimating();
        Q_EMIT animationFinished();
        return;
    }
    update();
}

QImage FrameAnimationView::shownImage() const
{
    // The provider is called only while the timer runs, and startAnimating starts it only with a
    // provider set.
    return isAnimating() ? m_provider(m_frame) : m_still;
}

void FrameAnimationView::paintEvent(QPaintEvent *)
{
    const QImage shown = shownImage();
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = shown.deviceIndependentSize();
    // Fits while keeping the aspect ratio. A 100x50 image in a 200x200 widget becomes 200x100 and
    // is placed at y 50.
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, shown);
}
