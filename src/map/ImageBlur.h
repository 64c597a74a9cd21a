#pragma once

class QImage;

// A Gaussian-like blur (three box passes) for the soft shadows and glows the markers and callouts draw.
namespace ImageBlur {

// Blurs an ARGB32 premultiplied image in place; sigma in pixels.
void blur(QImage &image, double sigma);

} // namespace ImageBlur
