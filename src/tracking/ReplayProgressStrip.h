#pragma once

#include <QWidget>

class QProgressBar;

// The strip that shows how far a replay has come: a green bar on a dark translucent band.
class ReplayProgressStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 20;
    static constexpr int kSteps = 10000;   // the bar holds integers

    explicit ReplayProgressStrip(QWidget *parent = nullptr);

    // 0 to 1, as the replay computed it.
    float progress() const { return m_progress; }
    void setProgress(float progress);
    QProgressBar *progressView() const { return m_bar; }

private:
    QProgressBar *m_bar;
    float m_progress = 0.0f;
};
