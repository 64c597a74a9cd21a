/*
 * Keeps a content size for the list that never falls below the frame by area. It is recomputed
 * from contentsSize() after each geometry update and each resize.
 */
#include "MyTableView.h"

MyTableView::MyTableView(QWidget *parent)
    : QListView(parent)
{
}

QSize MyTableView::contentSizeFor(const QSize &size, const QSize &frame)
{
    // qint64 keeps the products from overflowing int. For example, content of 320x100 in a 320x480
    // frame yields the frame.
    const qint64 area = qint64(size.width()) * size.height();
    const qint64 frameArea = qint64(frame.width()) * frame.height();
    return area < frameArea ? frame : size;
}

void MyTableView::setContentSize(const QSize &size)
{
    m_contentSize = contentSizeFor(size, this->size());
}

void MyTableView::updateGeometries()
{
    QListView::updateGeometries();
    setContentSize(contentsSize());
}

void MyTableView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    setContentSize(contentsSize());
}
