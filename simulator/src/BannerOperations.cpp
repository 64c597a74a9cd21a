/*
 * Draws the home screen's banner pictures and serves them. Each picture is a gradient sky, a road,
 * one icon chosen by banner number, and text drawn with a built-in bitmap font, encoded as PNG.
 * install registers getMobileImage, which lists each banner's id, title and an address built from
 * the Host header the phone sent. It also adds a route under kPath that reads the banner number
 * from the path, draws the picture on its first request and keeps the bytes in a hash shared by
 * the route's closure. picture checks the number's range before calling draw, which assumes 1 to
 * kCount.
 */
#include "BannerOperations.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <array>
#include <cstdint>
#include <memory>

namespace {
struct Banner
{
    const char *title;
    const char *subtitle;
    QRgb top;
    QRgb bottom;
};
// Indexed by banner number minus one.
const std::array<Banner, BannerOperations::kCount> kBanners{{
    {"TRACK YOUR FLEET LIVE", "EVERY VEHICLE ON ONE MAP", 0xff1b6fd1, 0xff5ab0ee},
    {"SAFE DRIVING WITH OBD", "HEALTH CHECK - MILEAGE - FUEL", 0xff1f8a4c, 0xff7fd18f},
    {"SPEED CAMERA ALERTS", "REPORT AND SHARE CAMERAS", 0xffd1521b, 0xfff0a35a},
}};

// A 5 x 7 pixel font, one byte per row (low five bits, leftmost pixel first). The pictures carry their
// text without a font database, so they draw the same under a plain core application and on every host.
struct Glyph
{
    char c;
    std::array<std::uint8_t, 7> rows;
};
// Characters not in this table are skipped when drawing.
constexpr std::array<Glyph, 40> kFont{{
    {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}}, {'B', {0x1e, 0x11, 0x11, 0x1e, 0x11, 0x11, 0x1e}},
    {'C', {0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e}}, {'D', {0x1e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1e}},
    {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}}, {'F', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10}},
    {'G', {0x0e, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0f}}, {'H', {0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
    {'I', {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0c}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}},
    {'M', {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}}, {'P', {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10}},
    {'Q', {0x0e, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0d}}, {'R', {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11}},
    {'S', {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e}}, {'T', {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0a, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0a}}, {'X', {0x11, 0x11, 0x0a, 0x04, 0x0a, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0a, 0x04, 0x04, 0x04}}, {'Z', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f}},
    {'0', {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}}, {'1', {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}}, {'3', {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e}},
    {'4', {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}}, {'5', {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e}},
    {'6', {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}}, {'7', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}}, {'9', {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}},
    {'-', {0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
}};

void drawText(QPainter &painter, const char *text, QPoint origin, int scale, const QColor &colour)
{
    // text must end with a null character.
    for (int i = 0; text[i] != '\0'; ++i) {
        const auto glyph = std::find_if(kFont.cbegin(), kFont.cend(), [&](const Glyph &g) { return g.c == text[i]; });
        if (glyph == kFont.cend())
            continue;
        // Each character takes 6 * scale pixels: five columns and a one-column gap. i also counts
        // skipped characters, so an unknown character leaves a blank cell.
        const int left = origin.x() + i * 6 * scale;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                // 0x10 >> column tests bit 4 for the leftmost column down to bit 0. For example,
                // row 1 of 'T' is 0x04, which lights only column 2.
                if (glyph->rows[row] & (0x10 >> column))
                    painter.fillRect(left + column * scale, origin.y() + row * scale, scale, scale, colour);
            }
        }
    }
}

void drawPin(QPainter &painter, QPointF tip, qreal size)
{
    QPainterPath pin;
    pin.moveTo(tip);
    // Two cubic curves run from the tip up to a point 2 * size above it and back down, which gives
    // a teardrop.
    pin.cubicTo(tip + QPointF(-size, -size), tip + QPointF(-size, -2 * size), tip + QPointF(0, -2 * size));
    pin.cubicTo(tip + QPointF(size, -2 * size), tip + QPointF(size, -size), tip);
    painter.setBrush(QColor(230, 60, 50));
    painter.drawPath(pin);
    painter.setBrush(Qt::white);
    // A white dot of radius 0.3 * size, placed 1.4 * size above the tip.
    painter.drawEllipse(tip + QPointF(0, -1.4 * size), size * 0.3, size * 0.3);
}

void drawGauge(QPainter &painter, QPointF centre, qreal radius)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::FlatCap));
    // Qt measures angles in sixteenths of a degree. The arc starts at 200 degrees and turns 220
    // degrees clockwise, ending at -20, so it spans from lower left over the top to lower right.
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 200 * 16, -220 * 16);
    painter.setPen(QPen(QColor(255, 220, 80), 6, Qt::SolidLine, Qt::RoundCap));
    // The needle points up and to the right at 45 degrees.
    painter.drawLine(centre, centre + QPointF(radius * 0.55, -radius * 0.55));
    // Puts back the pen-less state that draw set before drawing the icon.
    painter.setPen(Qt::NoPen);
}

void drawCamera(QPainter &painter, QPointF at, qreal size)
{
    painter.setBrush(QColor(40, 40, 48));
    painter.drawRoundedRect(QRectF(at.x(), at.y(), size * 1.6, size), 10, 10);
    painter.setBrush(QColor(90, 180, 255));
    painter.drawEllipse(QPointF(at.x() + size * 0.8, at.y() + size * 0.5), size * 0.32, size * 0.32);
    painter.setBrush(QColor(40, 40, 48));
    // A post under the body.
    painter.drawRect(QRectF(at.x() + size * 0.7, at.y() + size, size * 0.2, size * 0.8));
}

QByteArray draw(int number)
{
    // number must be 1 to kCount; picture checks this.
    const Banner &banner = kBanners[number - 1];
    const int w = BannerOperations::kWidth;
    const int h = BannerOperations::kHeight;
    // The gradient below fills every pixel, so the uninitialised image needs no clearing.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor::fromRgb(banner.top));
    sky.setColorAt(1, QColor::fromRgb(banner.bottom));
    painter.fillRect(image.rect(), sky);

    // A road across the bottom with its centre line.
    painter.setPen(Qt::NoPen);
    // The road is the bottom 60 pixels. Dashes at h - 33, 6 pixels high, sit near its middle.
    painter.fillRect(QRect(0, h - 60, w, 60), QColor(55, 58, 66));
    // Dashes are 40 pixels long and start every 70 pixels.
    for (int x = 10; x < w; x += 70)
        painter.fillRect(QRect(x, h - 33, 40, 6), QColor(245, 245, 245));

    // Banner 3 takes the default branch and gets the camera.
    switch (number) {
    case 1: drawPin(painter, QPointF(w - 90, h - 80), 38); break;
    case 2: drawGauge(painter, QPointF(w - 100, h - 110), 62); break;
    default: drawCamera(painter, QPointF(w - 116, 36), 60); break;
    }

    // Antialiasing is switched off so the font's squares keep sharp edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The shadow is drawn first, 3 pixels down and right in translucent black. At scale 4 each
    // character is 24 pixels wide, so the 21-character titles end at 30 + 504 = 534 pixels, inside
    // 640.
    drawText(painter, banner.title, QPoint(30 + 3, 40 + 3), 4, QColor(0, 0, 0, 90));
    drawText(painter, banner.title, QPoint(30, 40), 4, Qt::white);
    drawText(painter, banner.subtitle, QPoint(32, 100), 2, QColor(255, 255, 255, 230));
    drawText(painter, "VEHICLE GUARD", QPoint(32, 130), 2, QColor(255, 255, 255, 170));
    // The painter must be ended before the image it paints on is saved.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the image into the byte array through the buffer.
    image.save(&buffer, "PNG");
    return bytes;
}

QString baseAddress(const ServiceSimulator &simulator, const RecordedRequest &request)
{
    // The host the phone used, so the addresses work from wherever it reached the simulator.
    const QByteArray host = request.header("Host");
    // Any Host containing '/' or '@' falls back to the simulator's root, so only a plain host,
    // with or without a port, is echoed back.
    if (host.isEmpty() || host.contains('/') || host.contains('@'))
        return simulator.root().toString();
    return QStringLiteral("http://%1/").arg(QString::fromLatin1(host));
}
} // namespace

QByteArray BannerOperations::picture(int number)
{
    if (number < 1 || number > kCount)
        return {};
    return draw(number);
}

void BannerOperations::install(ServiceSimulator &simulator)
{
    simulator.addOperation(
        QStringLiteral("getMobileImage"),
        [&simulator](const ServiceSimulator::Call &call) -> QJsonValue {
            const QString base = baseAddress(simulator, call.request);
            QJsonArray boards;
            for (int n = 1; n <= kCount; ++n) {
                boards.append(QJsonObject{
                    {QStringLiteral("Id"), n},
                    {QStringLiteral("Title"), QString::fromLatin1(kBanners[n - 1].title)},
                    {QStringLiteral("url"), QStringLiteral("%1%2banner%3.png").arg(base, QLatin1String(kPath)).arg(n)},
                });
            }
            return boards;
        },
        true);

    // Drawn once per simulator, on first request.
    auto cache = std::make_shared<QHash<int, QByteArray>>();
    // The closure holds a shared pointer, so every copy of it uses the same hash.
    simulator.addRoute(QString::fromLatin1(kPath), [cache](const RecordedRequest &request) {
        // The pattern allows only one digit from 1 to 9; the range check that follows sends
        // "banner4.png" to 404.
        static const QRegularExpression name(QStringLiteral("/banner([1-9])\\.png$"));
        const QRegularExpressionMatch match = name.match(request.path);
        const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (number < 1 || number > kCount)
            return SimAnswer::text(404, "text/plain; charset=utf-8", "not found");
        // operator[] inserts an empty entry, and an empty entry means the picture has not been
        // drawn yet.
        QByteArray &bytes = (*cache)[number];
        if (bytes.isEmpty())
            bytes = picture(number);
        return SimAnswer::text(200, "image/png", bytes);
    });
}
