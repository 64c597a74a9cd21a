#pragma once

#include <QWidget>

class QPushButton;
class QSlider;

// The black bar at the bottom of a replay, its items in order: play or pause, space, restart, space, the
// speed slider, space, done. The slider holds the speed times kSpeedScale (1.0 .. 5.0 as 100 .. 500, since
// a slider holds integers) and reports once, when it is let go.
class ReplayBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kSpeedScale = 100;
    static constexpr int kSliderWidth = 140;

    explicit ReplayBar(double speed, QWidget *parent = nullptr);

    // Item 0: the pause item while playing, the play item while paused.
    void setPlaying(bool playing);
    bool showsPauseItem() const { return m_playing; }

    QPushButton *playButton() const { return m_play; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *doneButton() const { return m_done; }
    QSlider *speedSlider() const { return m_slider; }

Q_SIGNALS:
    void playTapped();
    void refreshTapped();
    void doneTapped();
    void speedChanged(int sliderValue);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_play;
    QPushButton *m_refresh;
    QPushButton *m_done;
    QSlider *m_slider;
    bool m_playing = true;
};
