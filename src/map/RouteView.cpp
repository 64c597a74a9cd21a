/*
 * Sets up a label the size of the frame that paints no background and receives no mouse input.
 */
#include "RouteView.h"

RouteView::RouteView(const QRect &frame, QWidget *parent)
    : QLabel(parent)
{
    setGeometry(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}
