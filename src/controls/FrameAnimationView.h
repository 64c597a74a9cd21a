#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

// A picture that can play a sequence of frames: a still image while idle; once started, frame after frame,
// cycle after cycle, until stopped or the cycles are done. Frames are asked for as they are first shown,
// so a long sequence costs nothing before it plays; the provider keeps them.
class FrameAnimationView : public QWidget
{
    Q_OBJECT
public:
    using FrameProvider = std::function<QImage(int index)>;

    explicit FrameAnimationView(QWidget *parent = nullptr);

    void setImage(const QImage &still);
    QImage image() const { return m_still; }

    void setAnimationImages(int count, FrameProvider frame);
    int animationImageCount() const { return m_count; }
    // One cycle through every frame.
    void setAnimationDuration(int ms);
    int animationDuration() const { return m_durationMs; }
    // Cycles before the animation stops by itself; 0 plays until stopped.
    void setAnimationRepeatCount(int cycles) { m_repeatCount = cycles; }
    int animationRepeatCount() const { return m_repeatCount; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.isActive(); }
    int currentFrame() const { return m_frame; }
    int completedCycles() const { return m_cycles; }

    // What is drawn now: the current frame while animating, else the still image.
    QImage shownImage() const;

Q_SIGNALS:
    void animationFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void nextFrame();
    void updateInterval();

    QImage m_still;
    FrameProvider m_provider;
    int m_count = 0;
    int m_durationMs = 0;
    int m_repeatCount = 0;
    int m_frame = 0;
    int m_cycles = 0;
    QTimer m_timer;
};
