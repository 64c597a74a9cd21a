/*
 * Draws a row of page dots and moves one page per tap. The page count and the current page are
 * kept clamped to each other. Painting and tap handling both place the dots through dotCentre, and
 * only a tap emits valueChanged.
 */
#include "PageControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kDotDiameter = 7;
constexpr qreal kDotSpacing = 9;   // between two dots' edges

} // namespace

PageControl::PageControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = qMax(0, pages);
    // Keeps the current page inside the new count; with zero pages it becomes 0.
    m_current = qBound(0, m_current, qMax(0, m_pages - 1));
    updateVisibility();
    update();
}

void PageControl::setCurrentPage(int page)
{
    const int bounded = qBound(0, page, qMax(0, m_pages - 1));
    if (bounded == m_current)
        return;
    m_current = bounded;
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    updateVisibility();
}

void PageControl::updateVisibility()
{
    setVisible(!(m_hidesForSinglePage && m_pages <= 1));
}

QPointF PageControl::dotCentre(int page) const
{
    // The row is centred. With 3 pages the row is 3 × 7 + 2 × 9 = 39 wide, so in an 85-wide
    // control it starts at 23, and page 1's centre is at 23 + 16 + 3.5 = 42.5.
    const qreal rowWidth = m_pages * kDotDiameter + (m_pages - 1) * kDotSpacing;
    const qreal left = (width() - rowWidth) / 2;
    return {left + page * (kDotDiameter + kDotSpacing) + kDotDiameter / 2, height() / 2.0};
}

void PageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int page = 0; page < m_pages; ++page) {
        painter.setBrush(page == m_current ? QColor(Qt::white) : QColor(255, 255, 255, 90));
        painter.drawEllipse(dotCentre(page), kDotDiameter / 2, kDotDiameter / 2);
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pages < 2 || !rect().contains(event->position().toPoint()))
        return;
    const int step = event->position().x() > dotCentre(m_current).x() ? 1 : -1;
    const int page = qBound(0, m_current + step, m_pages - 1);
    if (page == m_current)
        return;
    m_current = page;
    update();
    Q_EMIT valueChanged();
}
