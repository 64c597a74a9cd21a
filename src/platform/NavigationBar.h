#pragma once

#include "NavigationItem.h"
#include "WidgetLoan.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QLabel;

// The bar at the top of a navigation controller: a status strip and the 44-point bar with the shown item's
// left widget, title (or title view) and right widget over a background picture.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStatusBarHeight = 20;
    static constexpr int kBarHeight = 44;
    // With the status strip above the bar, as at the top of the window.
    static constexpr int kHeight = kStatusBarHeight + kBarHeight;

    struct TitleTextAttributes
    {
        QColor color = Qt::black;
        QFont font;
        QColor shadowColor = Qt::transparent;
        QPointF shadowOffset;
    };

    explicit NavigationBar(QWidget *parent = nullptr);
    ~NavigationBar() override;

    // The item shown; the bar follows its changes until another one is shown.
    void setItem(NavigationItem *item);
    NavigationItem *item() const { return m_item; }

    void setBackgroundImage(const QPixmap &picture);
    QPixmap backgroundImage() const { return m_background; }
    // The bar's colour where no picture is set.
    void setBarTintColor(const QColor &color);
    QColor barTintColor() const { return m_barTint; }
    // The colour of text buttons in the bar.
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    // Kept for screens that set it; content always starts below the bar.
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    bool isTranslucent() const { return m_translucent; }

    // A bar that is not at the top of the window (in a floating panel) has no status strip.
    void setStatusStripVisible(bool visible);
    bool isStatusStripVisible() const { return m_statusStrip; }

    void setTitleTextAttributes(const TitleTextAttributes &attributes);
    TitleTextAttributes titleTextAttributes() const { return m_titleAttributes; }

    // What the bar shows now (empty while a title view stands in the title's place).
    QString titleText() const;
    QWidget *leftWidget() const { return m_left.widget(); }
    QWidget *rightWidget() const { return m_right.widget(); }
    QWidget *titleView() const { return m_titleView.widget(); }

    QSize sizeHint() const override { return {320, height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void layOut();
    void applyTitleAttributes();

    QPointer<NavigationItem> m_item;
    QLabel *m_title;
    QString m_titleFull; // as set; the label shows it elided to its room
    WidgetLoan m_left;
    WidgetLoan m_right;
    WidgetLoan m_titleView;
    QPixmap m_background;
    QColor m_barTint = QColor(247, 247, 247);
    QColor m_tint = Qt::white;
    TitleTextAttributes m_titleAttributes;
    bool m_translucent = false;
    bool m_statusStrip = true;
};
