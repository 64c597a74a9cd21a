#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A progress bar of whole steps (0 to kSteps) whose filled part carries diagonal stripes that can slide.
// Whole steps keep the count exact: a bar raised kSteps times from empty is full, never a hair short.
class StripedProgressBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSteps = 100;
    static constexpr int kStripeWidth = 8;     // px, measured along the bar
    static constexpr int kStripeFrameMs = 30;  // one pixel of slide per frame

    explicit StripedProgressBar(QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Clamped to 0 .. kSteps.
    void setValue(int steps);
    // One step up; true when the bar is full after it (a full bar stays full).
    bool advance();
    bool isFull() const { return m_value == kSteps; }
    double fraction() const { return double(m_value) / kSteps; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Flat: one colour; otherwise the fill gets a light sheen on its upper half.
    bool isFlat() const { return m_flat; }
    void setFlat(bool flat);
    // The percentage drawn over the bar.
    bool showsText() const { return m_showsText; }
    void setShowsText(bool shows);
    QString text() const;

    bool isAnimating() const { return m_animating; }
    void setAnimating(bool animating);
    // Pixels the stripes have slid, 0 .. 2 x kStripeWidth - 1.
    int stripeOffset() const { return m_stripeOffset; }
    // The slide runs only while animating and shown.
    bool stripesMoving() const { return m_stripeTimer.isActive(); }

    QSize sizeHint() const override { return {200, 22}; }

Q_SIGNALS:
    void valueChanged(int steps);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateStripeTimer();

    int m_value = 0;
    QColor m_color{27, 189, 229};
    bool m_flat = false;
    bool m_showsText = true;
    bool m_animating = false;
    int m_stripeOffset = 0;
    QTimer m_stripeTimer;
};
