/*
 * Shows one picture over the window, grown out of the tapped rectangle, and closes on a tap.
 * present() creates the view, places it at the tapped rectangle mapped into the covering widget,
 * and animates it to fill that widget.
 */
#include "PictureZoomView.h"

#include "MessagesLogging.h"

#include <QPainter>
#include <QPropertyAnimation>

PictureZoomView::PictureZoomView(const QImage &picture, QWidget *parent)
    : QWidget(parent)
    , m_picture(picture)
{
    // With this set, close() on release deletes the view.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("focusViewController"));
}

PictureZoomView *PictureZoomView::present(const QImage &picture, QWidget *host, const QRect &from)
{
    // Nothing is created, and nullptr comes back, for a null picture or host.
    if (picture.isNull() || !host)
        return nullptr;
    QWidget *cover = host->window() ? host->window() : host;
    auto *view = new PictureZoomView(picture, cover);
    // from is taken in host coordinates and mapped into the cover's coordinates.
    const QRect start(host->mapTo(cover, from.topLeft()), from.size());
    view->setGeometry(start);
    view->show();
    view->raise();
    // The animation is a child of the view and deletes itself when stopped; it runs for 250 ms to
    // the cover's whole rectangle.
    auto *grow = new QPropertyAnimation(view, "geometry", view);
    grow->setDuration(250);
    grow->setStartValue(start);
    grow->setEndValue(cover->rect());
    grow->start(QAbstractAnimation::DeleteWhenStopped);
    qCDebug(lcMessages) << "focus view appeared";
    return view;
}

void PictureZoomView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // An 800x600 picture at ratio 1 in a 400x800 view draws at 400x300, centred, with 250 black
    // pixels above and below.
    const QSizeF size = m_picture.deviceIndependentSize().scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(QRectF(rect()).center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

void PictureZoomView::mouseReleaseEvent(QMouseEvent *)
{
    qCDebug(lcMessages) << "focus view disappeared";
    close();
}
