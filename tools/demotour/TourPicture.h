#pragma once

#include <QImage>

class QWidget;

namespace TourPicture {

// The window as it shows, with the alerts and dialogs that stand over it drawn in where they stand.
QImage grab(QWidget *window);

// A picture of one colour, or whose part between the bars (the top 72 and the bottom 49 rows) is of one
// colour: a screen that drew nothing.
bool isBlank(const QImage &picture);
// Whether widget's own picture shows more than one colour: a web page painted, not the empty view before it.
bool isPainted(QWidget *widget);

} // namespace TourPicture
