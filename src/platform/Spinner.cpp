/*
 * Draws a ring of twelve rounded bars around the widget's centre. A timer fires every 80 ms, moves
 * the current step on by one and repaints. Each paint fades the bars that trail the current step,
 * so the ring seems to turn. The widget stays hidden until startAnimating.
 */
#include "Spinner.h"

#include <QPainter>

Spinner::Spinner(QWidget *parent)
    : QWidget(parent)
{
    resize(sizeHint());
    // Clicks fall through to whatever lies under the spinner.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(std::chrono::milliseconds(80));
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kBars;
        update();
    });
    setVisible(false);
}

void Spinner::startAnimating()
{
    m_timer.start();
    setVisible(true);
}

void Spinner::stopAnimating()
{
    m_timer.stop();
    if (m_hidesWhenStopped)
        setVisible(false);
}

void Spinner::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // A spinner that is turning stays shown; it hides on the next stopAnimating.
    if (hides && !isAnimating())
        setVisible(false);
}

void Spinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const QRectF bar(side * 0.22, -side * 0.045, side * 0.26, side * 0.09);
    for (int i = 0; i < kBars; ++i) {
        QColor color = m_color;
        // The bar at the current step is the darkest; those behind it fade out.
        color.setAlphaF(float(1.0 - ((i - m_step + kBars) % kBars) / qreal(kBars) * 0.85));
        painter.save();
        // The -90 degrees puts bar 0 straight up, since angle 0 points to the right.
        painter.rotate(360.0 * i / kBars - 90.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
        painter.restore();
    }
}
