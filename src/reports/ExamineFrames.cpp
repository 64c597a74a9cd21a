/*
 * Draws and caches the scan animation's frames. The disc and the car are shared by all frames, so
 * each is rendered once into a function-local static image. draw copies the disc, adds the beam
 * and spots for the frame's angle, and lays the car on top. frame maps any index into the cache's
 * range and draws a slot only on its first request. Each drawing is counted for drawnCount.
 */
#include "ExamineFrames.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace {

const QColor kBeam(27, 189, 229);
const QColor kDisc(29, 39, 51);

// Spots on the disc, in degrees clockwise from the top and in parts of the radius.
struct Spot
{
    double degrees;
    double distance;
};
constexpr Spot kSpots[] = {{38, 0.72}, {112, 0.55}, {205, 0.82}, {287, 0.63}, {332, 0.4}};

QPointF polar(const QPointF &centre, double radius, double degreesFromTop)
{
    // Subtracting 90° turns "clockwise from the top" into an angle from 3 o'clock with y growing
    // downward. Example: 90° from the top gives 0 radians, a point right of the centre.
    const double radians = (degreesFromTop - 90.0) * M_PI / 180.0;
    return {centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians)};
}

void drawDisc(QPainter &p, const QPointF &c, double r)
{
    QRadialGradient fill(c, r);
    fill.setColorAt(0, kDisc.lighter(135));
    fill.setColorAt(1, kDisc);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(c, r, r);

    QColor ring = kBeam;
    ring.setAlpha(70);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ring, 1.2));
    // Two faint inner rings, at a third and two thirds of the radius, then a crosshair through the
    // centre.
    for (double part : {0.33, 0.66})
        p.drawEllipse(c, r * part, r * part);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));

    ring.setAlpha(200);
    p.setPen(QPen(ring, 2.5));
    p.drawEllipse(c, r - 1.5, r - 1.5);
    // 72 ticks, 5° apart. Every sixth one (each 30°) starts 12 px in instead of 7 px and is twice
    // as thick.
    for (int tick = 0; tick < 72; ++tick) {
        const double inner = tick % 6 == 0 ? r - 12 : r - 7;
        p.setPen(QPen(ring, tick % 6 == 0 ? 2.0 : 1.0));
        p.drawLine(polar(c, inner, tick * 5.0), polar(c, r - 2, tick * 5.0));
    }
}

void drawBeam(QPainter &p, const QPointF &c, double r, double degrees)
{
    // QConicalGradient runs counter-clockwise from 3 o'clock; the beam's edge leads clockwise.
    QConicalGradient sweep(c, 90.0 - degrees);
    QColor edge = kBeam;
    edge.setAlpha(170);
    QColor tail = kBeam;
    tail.setAlpha(0);
    sweep.setColorAt(0, edge);
    // The colour fades to transparent over 0.17 of a turn, about 61°, close to the 62° sector
    // drawn below.
    sweep.setColorAt(0.17, tail);
    sweep.setColorAt(1, tail);
    p.setPen(Qt::NoPen);
    p.setBrush(sweep);
    // Only the trail's sector: the rest of the gradient is transparent and would cost as much to fill.
    const double inner = r - 3;
    // drawPie takes sixteenths of a degree. It starts at the beam and spans 62° counter-clockwise,
    // the side that trails a clockwise beam.
    p.drawPie(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), int((90.0 - degrees) * 16), 62 * 16);
    p.setPen(QPen(QColor(190, 240, 255), 2.0));
    p.drawLine(c, polar(c, r - 3, degrees));
}

void drawSpots(QPainter &p, const QPointF &c, double r, double beamDegrees)
{
    for (const Spot &spot : kSpots) {
        // Bright just behind the beam, fading over a third of a turn.
        const double behind = std::fmod(beamDegrees - spot.degrees + 360.0, 360.0);
        const double glow = std::max(0.0, 1.0 - behind / 120.0);
        QColor colour(120, 230, 255);
        colour.setAlphaF(float(0.15 + 0.85 * glow));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        const double size = 3.0 + 3.0 * glow;
        p.drawEllipse(polar(c, r * spot.distance, spot.degrees), size, size);
    }
}

void drawCar(QPainter &p, const QPointF &c)
{
    const QRectF body(c.x() - 30, c.y() - 62, 60, 124);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 34));
    // Four wheels: one pair near the front and one near the back, on both sides of the body.
    for (double dy : {-38.0, 30.0}) {
        p.drawRoundedRect(QRectF(body.left() - 4, c.y() + dy, 8, 20), 3, 3);
        p.drawRoundedRect(QRectF(body.right() - 4, c.y() + dy, 8, 20), 3, 3);
    }
    QLinearGradient paint(body.topLeft(), body.topRight());
    paint.setColorAt(0, QColor(200, 208, 216));
    paint.setColorAt(0.5, QColor(240, 244, 247));
    paint.setColorAt(1, QColor(200, 208, 216));
    p.setBrush(paint);
    p.drawRoundedRect(body, 22, 26);

    p.setBrush(QColor(45, 62, 80));
    QPainterPath windscreen;
    windscreen.moveTo(c.x() - 24, c.y() - 22);
    windscreen.lineTo(c.x() + 24, c.y() - 22);
    windscreen.lineTo(c.x() + 19, c.y() - 4);
    windscreen.lineTo(c.x() - 19, c.y() - 4);
    windscreen.closeSubpath();
    p.drawPath(windscreen);
    QPainterPath rear;
    rear.moveTo(c.x() - 20, c.y() + 34);
    rear.lineTo(c.x() + 20, c.y() + 34);
    rear.lineTo(c.x() + 23, c.y() + 46);
    rear.lineTo(c.x() - 23, c.y() + 46);
    rear.closeSubpath();
    p.drawPath(rear);

    p.setBrush(QColor(255, 236, 150));
    p.drawEllipse(QPointF(c.x() - 18, body.top() + 6), 5, 3);
    p.drawEllipse(QPointF(c.x() + 18, body.top() + 6), 5, 3);
    p.setBrush(QColor(230, 60, 60));
    p.drawRoundedRect(QRectF(c.x() - 24, body.bottom() - 6, 10, 4), 2, 2);
    p.drawRoundedRect(QRectF(c.x() + 14, body.bottom() - 6, 10, 4), 2, 2);
}

QImage blank()
{
    QImage image(ExamineFrames::kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPointF centreOf(const QImage &image)
{
    return {image.width() / 2.0, image.height() / 2.0};
}

double radiusOf(const QImage &image)
{
    // A 4 px margin, so a 300 px image gives a radius of 146.
    return image.width() / 2.0 - 4;
}

// What every frame shares, drawn once: the disc below the beam and the car above it.
const QImage &disc()
{
    static const QImage image = [] {
        QImage drawn = blank();
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        drawDisc(p, centreOf(drawn), radiusOf(drawn));
        return drawn;
    }();
    return image;
}

const QImage &car()
{
    static const QImage image = [] {
        QImage drawn = blank();
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        drawCar(p, centreOf(drawn));
        return drawn;
    }();
    return image;
}

QImage draw(int index)
{
    // Painting on a copy leaves the shared disc image untouched.
    QImage image = disc().copy();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Example: frame 15 of 60 puts the beam at 90°.
    const double beam = index * 360.0 / ExamineFrames::kCount;
    drawBeam(p, centreOf(image), radiusOf(image), beam);
    drawSpots(p, centreOf(image), radiusOf(image), beam);
    p.drawImage(0, 0, car());
    return image;
}

std::array<QImage, ExamineFrames::kCount> &cache()
{
    static std::array<QImage, ExamineFrames::kCount> frames;
    return frames;
}

int &drawn()
{
    static int count = 0;
    return count;
}

} // namespace

namespace ExamineFrames {

QImage frame(int index)
{
    // Negative and large indices wrap. Example: -1 gives ((-1 % 60) + 60) % 60 = 59, and 125 gives
    // 5.
    const auto slot = std::size_t(((index % kCount) + kCount) % kCount);
    QImage &kept = cache()[slot];
    // A null image marks a slot not yet drawn; once drawn it stays for the rest of the process.
    if (kept.isNull()) {
        kept = draw(int(slot));
        ++drawn();
    }
    return kept;
}

int drawnCount()
{
    return drawn();
}

} // namespace ExamineFrames
