#pragma once

#include <QImage>
#include <QWidget>

// A picture shown whole over the window on black, grown out of the rectangle it was tapped in; a tap
// closes it.
class PictureZoomView : public QWidget
{
    Q_OBJECT
public:
    // Covers host (its window when it has one); deletes itself when closed.
    static PictureZoomView *present(const QImage &picture, QWidget *host, const QRect &from);

    QImage picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    PictureZoomView(const QImage &picture, QWidget *parent);

    QImage m_picture;
};
