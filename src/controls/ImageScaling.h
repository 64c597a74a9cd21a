#pragma once

#include <QImage>
#include <QSize>

class QWidget;

// Pictures of views and resized pictures, all at scale 1 (one image pixel per point).
namespace ImageScaling {

// The view drawn into an image of its own size; a hidden view is drawn as if shown and stays hidden.
QImage imageFromView(QWidget *view);
// The same, then resized to size unless the view already has that size.
QImage imageFromView(QWidget *view, const QSize &size);
// The image drawn into the whole of a new image of size (the aspect ratio is not kept).
QImage imageWithImage(const QImage &image, const QSize &size);

} // namespace ImageScaling
