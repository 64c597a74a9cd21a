/*
 * Draws and serves synthetic PNG map tiles. install registers a "tiles/" route whose handler
 * parses the path with a regular expression, looks the tile up in a cache shared by every request
 * through the captured pointer, and on a miss calls tile(). tile() checks z/x/y, then paints the
 * background, grid, border and a z/x/y label; the label is built from hand-drawn stroke glyphs and
 * centred by writeCentred, and the image is encoded as PNG. The cache is emptied wholesale once it
 * holds kCacheTiles entries.
 */
#include "TileRoutes.h"

#include "RecordedRequest.h"
#include "ServiceSimulator.h"
#include "SimAnswer.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <memory>

namespace {

// When the cache reaches this many tiles the whole cache is dropped, not a single entry.
constexpr int kCacheTiles = 512;

// Strokes of the characters written on a tile, on a grid 4 wide and 6 high: the simulator may run
// without a GUI application, so no font is at hand.
QPainterPath glyph(QChar c)
{
    // Each stroke is a polyline in grid units. The label only ever holds digits and '/', and any
    // other character gets an empty list from value(), so it draws nothing.
    static const QHash<QChar, QList<QList<QPointF>>> strokes = {
        {u'0', {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}, {{4, 0}, {0, 6}}}},
        {u'1', {{{1, 1}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}}},
        {u'2', {{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 6}, {4, 6}}}},
        {u'3', {{{0, 0}, {4, 0}, {4, 6}, {0, 6}}, {{1, 3}, {4, 3}}}},
        {u'4', {{{0, 0}, {0, 3}, {4, 3}}, {{4, 0}, {4, 6}}}},
        {u'5', {{{4, 0}, {0, 0}, {0, 3}, {4, 3}, {4, 6}, {0, 6}}}},
        {u'6', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}, {4, 3}, {0, 3}}}},
        {u'7', {{{0, 0}, {4, 0}, {2, 6}}}},
        {u'8', {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}, {{0, 3}, {4, 3}}}},
        {u'9', {{{4, 3}, {0, 3}, {0, 0}, {4, 0}, {4, 6}, {0, 6}}}},
        {u'/', {{{0, 6}, {4, 0}}}},
    };
    QPainterPath path;
    // moveTo starts a new subpath for each stroke, so separate strokes of one character are not
    // joined by a line.
    for (const QList<QPointF> &stroke : strokes.value(c)) {
        path.moveTo(stroke.first());
        for (qsizetype i = 1; i < stroke.size(); ++i)
            path.lineTo(stroke.at(i));
    }
    return path;
}

void writeCentred(QPainter &painter, const QString &text, QPointF centre, double height, const QColor &colour)
{
    // A glyph is 6 units high and 4 wide; the advance of 6 units leaves a 2-unit gap. The width
    // drops the gap after the last character, so with height 22 and 5 characters the block is 5 ×
    // 22 − 7.33 = 102.67 px wide.
    const double unit = height / 6.0;
    const double advance = 6.0 * unit;
    const double width = text.size() * advance - 2.0 * unit;
    QPainterPath path;
    for (qsizetype i = 0; i < text.size(); ++i)
        path.addPath(glyph(text.at(i)).translated(i * 6.0, 0));
    // translate followed by scale makes points scale first and move afterwards, so the scaled
    // block's top-left corner lands at centre minus half its size.
    QTransform place;
    place.translate(centre.x() - width / 2.0, centre.y() - height / 2.0);
    place.scale(unit, unit);
    painter.setBrush(Qt::NoBrush);
    // The stroke is 0.8 of a unit but never thinner than 1.5 px, so small labels stay legible.
    painter.setPen(QPen(colour, std::max(1.5, unit * 0.8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(place.map(path));
}

} // namespace

namespace TileRoutes {

QByteArray tile(int z, int x, int y, bool satellite)
{
    // At zoom z there are 2^z tiles per axis, so at z = 2 only x and y in 0..3 exist. Capping z at
    // kMaxZoom keeps 1 << z within int.
    if (z < 0 || z > kMaxZoom || x < 0 || y < 0 || x >= (1 << z) || y >= (1 << z))
        return {};
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    image.fill(satellite ? kSatelliteBackground : kStandardBackground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor minor = satellite ? QColor(66, 96, 78) : QColor(222, 215, 200);
    const QColor major = satellite ? QColor(120, 150, 130) : QColor(190, 180, 160);
    painter.setPen(QPen(minor, 1));
    // Grid lines fall every 32 px (seven each way on a 256 tile); the 0.5 offset centres a 1-px
    // line on a pixel column.
    for (int at = 32; at < kTileSize; at += 32) {
        painter.drawLine(QPointF(at + 0.5, 0), QPointF(at + 0.5, kTileSize));
        painter.drawLine(QPointF(0, at + 0.5), QPointF(kTileSize, at + 0.5));
    }
    painter.setPen(QPen(major, 2));
    painter.drawRect(QRectF(1, 1, kTileSize - 2, kTileSize - 2));
    const QString label = QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y);
    // Each character is as wide as the text is high, so the label fits with 20 pixels to spare each side.
    const double height = std::min(22.0, (kTileSize - 40.0) / label.size());
    writeCentred(painter, label, QPointF(kTileSize / 2.0, kTileSize / 2.0), height,
                 satellite ? QColor(220, 235, 225) : QColor(120, 110, 95));
    // Painting must end before the image is encoded.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void install(ServiceSimulator &simulator)
{
    auto cache = std::make_shared<QHash<QString, QByteArray>>();
    simulator.addRoute(QStringLiteral("tiles/"), [cache](const RecordedRequest &request) {
        // Leading slashes are tolerated and anchors reject any extra text. Seven digits cover 2^20
        // = 1048576 tiles per axis and keep toInt from overflowing.
        static const QRegularExpression pattern(QStringLiteral("^/*tiles/(satellite/)?(\\d{1,2})/(\\d{1,7})/(\\d{1,7})\\.png$"));
        const QRegularExpressionMatch match = pattern.match(request.path);
        if (!match.hasMatch())
            return SimAnswer::text(404, "text/plain; charset=utf-8", "not found");
        // The whole match is the key, so standard and satellite tiles are cached apart, and paths
        // differing only in leading slashes are cached separately.
        const QString key = match.captured(0);
        QByteArray bytes = cache->value(key);
        if (bytes.isEmpty()) {
            bytes = tile(match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt(),
                         match.capturedLength(1) > 0);
            // Out-of-world tiles are never cached.
            if (bytes.isEmpty())
                return SimAnswer::text(404, "text/plain; charset=utf-8", "no such tile");
            if (cache->size() >= kCacheTiles)
                cache->clear();
            cache->insert(key, bytes);
        }
        SimAnswer answer = SimAnswer::text(200, "image/png", bytes);
        // A tile depends only on its path, so clients may keep it for a day.
        answer.headers.append({QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("max-age=86400")});
        return answer;
    });
}

} // namespace TileRoutes
