/*
 * Takes the tour's pictures and judges whether a screen drew anything. grab lays each open
 * dialog's own grab over the window's grab at its offset from the window. isBlank and isPainted
 * both come down to oneColour, which compares every pixel of a clipped area with its top-left one.
 */
#include "TourPicture.h"

#include "TourUi.h"

#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr int kTopBars = 72;      // status and navigation bar, and the bar's shadow
constexpr int kBottomBar = 49;    // tab bar

// The area is first clipped to the image, and an empty result counts as one colour. The callers
// convert to Format_RGB32, so each scan line can be read as QRgb values.
bool oneColour(const QImage &image, const QRect &area)
{
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty())
        return true;
    const QRgb first = image.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}

} // namespace

namespace TourPicture {

QImage grab(QWidget *window)
{
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    for (QDialog *dialog : TourUi::openDialogs())
        painter.drawPixmap(dialog->geometry().topLeft() - window->geometry().topLeft(), dialog->grab());
    painter.end();
    return picture.toImage();
}

bool isBlank(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // For a 375x667 image the band is rows 72 to 617 (height 667-72-49=546). An image of 121 rows
    // or fewer gives an empty band, which counts as one colour, so it is judged blank.
    const QRect between(0, kTopBars, image.width(), image.height() - kTopBars - kBottomBar);
    return oneColour(image, image.rect()) || oneColour(image, between);
}

bool isPainted(QWidget *widget)
{
    if (!widget)
        return false;
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !oneColour(image, image.rect());
}

} // namespace TourPicture
