#pragma once

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

// The grey band a pull reveals, with its arrow 10 px from the list's edge: at the band's bottom above
// the list, at its top below it.
class PullBand : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kArrowMargin = 10;

    PullBand(bool aboveList, QWidget *parent = nullptr);

    // Half a turn from the arrow's drawing (which points down), in 0.2 s unless animated is false.
    void setTurned(bool turned, bool animated);
    bool isTurned() const { return m_turned; }
    void setArrowShown(bool shown);
    bool isArrowShown() const { return m_arrowShown; }
    // Where the arrow sits in the band.
    QRect arrowRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_arrow;
    QVariantAnimation m_turn;
    qreal m_angle = 0;                      // degrees
    bool m_aboveList;
    bool m_turned = false;
    bool m_arrowShown = true;
};
