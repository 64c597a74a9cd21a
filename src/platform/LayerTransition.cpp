/*
 * Animates one layer replacing another by painting snapshots of both over the whole window. A
 * QVariantAnimation runs progress from 0 to 1 over a duration that depends on the style, and every
 * step triggers a repaint. paintEvent() turns progress into a cross-fade, a vertical slide or a
 * half-turn flip. finish() is guarded by m_done, so a natural end or an early jump hides the
 * widget and emits finished() just once.
 */
#include "LayerTransition.h"

#include <QPainter>

LayerTransition::LayerTransition(const QPixmap &from, const QPixmap &to, Screen::ModalTransitionStyle style,
                                 bool presenting, QWidget *window)
    : QWidget(window)
    , m_from(from)
    , m_to(to)
    , m_style(style)
    , m_presenting(presenting)
{
    setGeometry(window->rect());
    // Tells Qt that paintEvent covers the area itself, so the background is not erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(durationFor(style));
    // The flip eases in and out, while the other styles decelerate towards the end.
    m_animation.setEasingCurve(style == Screen::ModalTransitionStyle::FlipHorizontal ? QEasingCurve::InOutQuad
                                                                                     : QEasingCurve::OutCubic);
    // qOverload picks the parameterless update() from QWidget's overloads.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_animation, &QVariantAnimation::finished, this, &LayerTransition::finish);
}

void LayerTransition::start()
{
    show();
    // Puts it above any sibling layers added after it.
    raise();
    m_animation.start();
}

void LayerTransition::finish()
{
    if (m_done)
        return;
    m_done = true;
    // stop() does not emit finished, so finish() is not entered again. When finish() is called
    // from finished itself, stop() has nothing left to do.
    m_animation.stop();
    hide();
    Q_EMIT finished();
}

int LayerTransition::durationFor(Screen::ModalTransitionStyle style)
{
    switch (style) {
    case Screen::ModalTransitionStyle::FlipHorizontal:
        return 600;
    case Screen::ModalTransitionStyle::CrossDissolve:
        return 300;
    case Screen::ModalTransitionStyle::CoverVertical:
        break;
    }
    // CoverVertical, and any value outside the enum, take 400 ms.
    return 400;
}

void LayerTransition::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal progress = m_animation.currentValue().toReal();
    switch (m_style) {
    case Screen::ModalTransitionStyle::FlipHorizontal:
        paintFlip(painter, progress);
        return;
    case Screen::ModalTransitionStyle::CrossDissolve:
        painter.drawPixmap(0, 0, m_from);
        painter.setOpacity(progress);
        painter.drawPixmap(0, 0, m_to);
        return;
    case Screen::ModalTransitionStyle::CoverVertical:
        break;
    }
    // The presented layer slides up over the other one, and down again when it goes.
    if (m_presenting) {
        painter.drawPixmap(0, 0, m_from);
        // Example: with height 600 at progress 0.25, the new layer's top is at 600 × 0.75 = 450.
        painter.drawPixmap(0, qRound(height() * (1.0 - progress)), m_to);
    } else {
        painter.drawPixmap(0, 0, m_to);
        // When dismissing, the layer going away slides down off the one beneath.
        painter.drawPixmap(0, qRound(height() * progress), m_from);
    }
}

void LayerTransition::paintFlip(QPainter &painter, qreal progress)
{
    painter.fillRect(rect(), Qt::black);
    // Turned about the vertical axis: the old layer's face for the first half turn, the new one's after.
    const qreal angle = 180.0 * progress;
    // Dismissing turns the other way round.
    const qreal turn = m_presenting ? 1.0 : -1.0;
    const bool firstHalf = angle <= 90.0;
    QTransform transform;
    // Translating to the centre and back makes the rotation about the widget's vertical mid-line
    // instead of its left edge.
    transform.translate(width() / 2.0, height() / 2.0);
    transform.rotate(turn * (firstHalf ? angle : angle - 180.0), Qt::YAxis);
    transform.translate(-width() / 2.0, -height() / 2.0);
    painter.setTransform(transform);
    painter.drawPixmap(0, 0, firstHalf ? m_from : m_to);
}
