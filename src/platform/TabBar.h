#pragma once

#include "TabBarItem.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

// The row of tab items at the bottom of a tab bar controller: each item's picture (the selected or the
// normal one, as it is) over its title, on a background picture.
class TabBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget *parent = nullptr);

    void setItems(const QList<TabBarItem> &items);
    QList<TabBarItem> items() const { return m_items; }
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }

    void setBackgroundImage(const QPixmap &picture);
    QPixmap backgroundImage() const { return m_background; }
    void setSelectedTitleColor(const QColor &color);
    void setTitleColor(const QColor &color);

    // The area of item index, for taps and tests.
    QRect itemRect(int index) const;
    QSize sizeHint() const override { return {320, kHeight}; }

Q_SIGNALS:
    // Every tap on an item, the selected one included.
    void itemTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<TabBarItem> m_items;
    QPixmap m_background;
    QColor m_titleColor = QColor(146, 146, 146);
    QColor m_selectedTitleColor = Qt::white;
    int m_selected = -1;
};
