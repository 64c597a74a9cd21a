/*
 * Paints a row of equal-width item slots over a background picture or a dark fill, and turns a
 * left-button release inside a slot into itemTapped. itemRect is the single source of slot
 * geometry for both painting and hit-testing. Each setter stores its value and schedules a
 * repaint.
 */
#include "TabBar.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QSize kPictureBox(30, 30);
constexpr int kTitlePixelSize = 10;

} // namespace

TabBar::TabBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
}

void TabBar::setItems(const QList<TabBarItem> &items)
{
    m_items = items;
    update();
}

void TabBar::setSelectedIndex(int index)
{
    m_selected = index;
    update();
}

void TabBar::setBackgroundImage(const QPixmap &picture)
{
    m_background = picture;
    update();
}

void TabBar::setSelectedTitleColor(const QColor &color)
{
    m_selectedTitleColor = color;
    update();
}

void TabBar::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

QRect TabBar::itemRect(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    const int count = int(m_items.size());
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return QRect(left, 0, right - left, height());
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), QColor(38, 38, 38));
    else
        painter.drawPixmap(rect(), m_background);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setPixelSize(kTitlePixelSize);
    painter.setFont(font);
    for (int index = 0; index < m_items.size(); ++index) {
        const TabBarItem &item = m_items.at(index);
        const QRect area = itemRect(index);
        // A selected index of -1, or one out of range, highlights no item.
        const bool selected = index == m_selected;
        // A selected item without a selected picture falls back to its normal one.
        const QPixmap &picture = selected && !item.selectedImage.isNull() ? item.selectedImage : item.image;
        if (!picture.isNull()) {
            // Fits the picture into 30×30 keeping its aspect ratio, but never enlarges it. For
            // example, 60×40 becomes 30×20, while 20×20 stays 20×20.
            const QSize size = picture.size().scaled(kPictureBox, Qt::KeepAspectRatio).boundedTo(picture.size());
            // Centred across the slot, one pixel right of centre, and centred down a 30-pixel box
            // that starts 4 pixels from the top.
            const QRect box(area.center().x() - size.width() / 2 + 1, 4 + (kPictureBox.height() - size.height()) / 2,
                            size.width(), size.height());
            painter.drawPixmap(box, picture);
        }
        painter.setPen(selected ? m_selectedTitleColor : m_titleColor);
        // The title takes a 13-pixel strip whose top is 14 pixels above the slot's bottom row.
        // With the height of 49, that strip covers rows 34 to 46.
        painter.drawText(QRect(area.left(), area.bottom() - 14, area.width(), 13), Qt::AlignCenter, item.title);
    }
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int index = 0; index < m_items.size(); ++index) {
        // Only the release position counts, so a press in one slot and a release in another taps
        // the second.
        if (itemRect(index).contains(event->position().toPoint())) {
            Q_EMIT itemTapped(index);
            return;
        }
    }
}
