/*
 * Blurs an image in place with three rounds of horizontal and vertical box averages, which
 * together approximate a Gaussian. The image is brought to premultiplied ARGB32, unpacked into a
 * float buffer of four channels per pixel (alpha, red, green, blue), blurred there by boxPass, and
 * rounded back into the same scanlines.
 */
#include "ImageBlur.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box pass of radius r along rows (or columns, transposed), on 4 channels.
void boxPass(std::vector<float> &data, int width, int height, int radius, bool vertical)
{
    if (radius < 1)
        return;
    const int length = vertical ? height : width;
    const int lines = vertical ? width : height;
    std::vector<float> line(std::size_t(length) * 4);
    const float norm = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> std::size_t {
            return vertical ? (std::size_t(i) * width + l) * 4 : (std::size_t(l) * width + i) * 4;
        };
        // Each line is copied out first, because data is overwritten while the window slides and
        // the sums must read unblurred values.
        for (int i = 0; i < length; ++i)
            std::copy_n(&data[at(i)], 4, &line[std::size_t(i) * 4]);
        // The window for pixel 0 covers pixels 0..radius and its missing left half adds zero. With
        // radius 2 the sum starts as pixels 0, 1 and 2 and is always divided by 5, so the edges
        // fade.
        float sum[4] = {0, 0, 0, 0};
        // Pixels beyond the edges count as transparent.
        for (int i = 0; i <= std::min(radius, length - 1); ++i)
            for (int c = 0; c < 4; ++c)
                sum[c] += line[std::size_t(i) * 4 + c];
        for (int i = 0; i < length; ++i) {
            for (int c = 0; c < 4; ++c)
                data[at(i) + c] = sum[c] * norm;
            // Once pixel i is written the window moves on: pixel i+radius+1 enters and pixel
            // i-radius leaves, each only when it lies inside the line.
            const int add = i + radius + 1;
            const int drop = i - radius;
            for (int c = 0; c < 4; ++c) {
                if (add < length)
                    sum[c] += line[std::size_t(add) * 4 + c];
                if (drop >= 0)
                    sum[c] -= line[std::size_t(drop) * 4 + c];
            }
        }
    }
}

} // namespace

namespace ImageBlur {

void blur(QImage &image, double sigma)
{
    // A NaN or non-positive sigma, or a null image, leaves the image as it is.
    if (!(sigma > 0.0) || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    std::vector<float> data(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            float *p = &data[(std::size_t(y) * width + x) * 4];
            p[0] = float(qAlpha(row[x]));
            p[1] = float(qRed(row[x]));
            p[2] = float(qGreen(row[x]));
            p[3] = float(qBlue(row[x]));
        }
    }
    // Three boxes of this radius approximate a Gaussian of sigma.
    const int radius = std::max(1, int(std::lround(std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2));
    // For example, sigma 3 gives sqrt(37) - 1 ≈ 5.08, which rounds to 5 and halves by integer
    // division to a radius of 2. Sigma 1 gives 0, which is raised to 1.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(data, width, height, radius, false);
        boxPass(data, width, height, radius, true);
    }
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float *p = &data[(std::size_t(y) * width + x) * 4];
            // Each colour channel is clamped to 0..255 and to at most alpha, which keeps the
            // premultiplied rule after rounding.
            const auto channel = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const int a = channel(p[0]);
            row[x] = qRgba(std::min(channel(p[1]), a), std::min(channel(p[2]), a), std::min(channel(p[3]), a), a);
        }
    }
}

} // namespace ImageBlur
