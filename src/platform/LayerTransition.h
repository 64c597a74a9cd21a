#pragma once

#include "Screen.h"

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

// Covers the window while one layer replaces another: draws pictures of both layers as the presentation
// style moves them, and takes the input meanwhile. Reports finished() once at the end.
class LayerTransition : public QWidget
{
    Q_OBJECT
public:
    // from is the layer going away, to the one coming; presenting tells which way the style runs.
    LayerTransition(const QPixmap &from, const QPixmap &to, Screen::ModalTransitionStyle style, bool presenting,
                    QWidget *window);

    void start();
    // Jumps to the end; finished() is reported.
    void finish();
    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }

    static int durationFor(Screen::ModalTransitionStyle style);

Q_SIGNALS:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFlip(QPainter &painter, qreal progress);

    QPixmap m_from;
    QPixmap m_to;
    Screen::ModalTransitionStyle m_style;
    bool m_presenting;
    bool m_done = false;
    QVariantAnimation m_animation;
};
