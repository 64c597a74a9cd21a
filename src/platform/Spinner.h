#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// The turning activity indicator of overlays and list rows.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    explicit Spinner(QWidget *parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.isActive(); }

    // Shown while turning and hidden when stopped (the default).
    void setHidesWhenStopped(bool hides);
    void setColor(const QColor &color);

    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int kBars = 12;

    QTimer m_timer;
    QColor m_color{Qt::gray};
    int m_step = 0;
    bool m_hidesWhenStopped = true;
};
