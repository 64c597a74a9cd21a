/*
 * Draws the simulator's own demo files with Qt: a street scene with a car, a round spoked badge
 * and a chirping WAV clip, each worked out only from a 32-bit seed, so equal seeds give equal
 * bytes. The scene and the badge paint into a QImage through QPainter and leave through encode as
 * PNG or JPEG bytes. The WAV is written by hand: the header first, then the samples. seedOf turns
 * a name into such a seed, and colourOf gives the one colour that the car and the badge share for
 * a seed.
 */
#include "DemoPictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {
// Saves the image into the returned array through a QBuffer; PNG keeps the default quality (-1),
// while JPEG is saved at quality 85.
QByteArray encode(const QImage &image, DemoPictures::Format format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool png = format == DemoPictures::Format::Png;
    image.save(&buffer, png ? "PNG" : "JPEG", png ? -1 : 85);
    return bytes;
}

// The cabin is painted first in a darker shade and the body over its base. The cabin rises 0.6 of
// the body's height above the top. The wheels are centred on the bottom edge at 22% and 78% of the
// width, with a diameter of 0.55 of the body's height; the hub radius (wheel/5) is 0.4 of the
// wheel radius (wheel/2).
void drawCar(QPainter &painter, const QRectF &body, const QColor &colour)
{
    const qreal wheel = body.height() * 0.55;
    QPainterPath cabin;
    cabin.moveTo(body.left() + body.width() * 0.22, body.top());
    cabin.lineTo(body.left() + body.width() * 0.32, body.top() - body.height() * 0.6);
    cabin.lineTo(body.left() + body.width() * 0.68, body.top() - body.height() * 0.6);
    cabin.lineTo(body.left() + body.width() * 0.80, body.top());
    cabin.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.darker(120));
    painter.drawPath(cabin);
    painter.setBrush(colour);
    painter.drawRoundedRect(body, body.height() * 0.25, body.height() * 0.25);
    painter.setBrush(QColor(40, 40, 40));
    for (const qreal x : {body.left() + body.width() * 0.22, body.left() + body.width() * 0.78})
        painter.drawEllipse(QPointF(x, body.bottom()), wheel / 2, wheel / 2);
    painter.setBrush(QColor(200, 200, 200));
    for (const qreal x : {body.left() + body.width() * 0.22, body.left() + body.width() * 0.78})
        painter.drawEllipse(QPointF(x, body.bottom()), wheel / 5, wheel / 5);
}
} // namespace

QByteArray DemoPictures::scene(quint32 seed, int width, int height, Format format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 95));   // antialiased edges blend with what lies below: never leave it undefined
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The sky takes the top 62% of the picture. Its top hue is 200 to 229, taken from seed % 30,
    // and it fades to a pale grey at the horizon.
    const qreal horizon = height * 0.62;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor::fromHsv(int(200 + seed % 30), 120, 240));
    sky.setColorAt(1, QColor(235, 240, 245));
    painter.fillRect(QRectF(0, 0, width, horizon), sky);
    painter.fillRect(QRectF(0, horizon, width, height - horizon), QColor(90, 90, 95));
    painter.setPen(QPen(QColor(240, 220, 90), qMax(2, height / 60), Qt::DashLine));
    painter.drawLine(QPointF(0, height * 0.85), QPointF(width, height * 0.85));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 210, 80));
    // seed % 7 places the sun between 0.15 and 0.75 of the width; for example, seed % 7 = 3 puts
    // it at 0.45.
    painter.drawEllipse(QPointF(width * (0.15 + (seed % 7) * 0.1), height * 0.18), height * 0.08, height * 0.08);

    const qreal carWidth = width * 0.45;
    const qreal carHeight = height * 0.16;
    // (seed >> 3) % 5 picks one of five slots from the left edge (0) to the right edge (4/4). For
    // example, width 800 gives carWidth 360, and slot 2 gives left = 440 * 2 / 4 = 220.
    const qreal left = (width - carWidth) * ((seed >> 3) % 5) / 4.0;
    drawCar(painter, QRectF(left, horizon + height * 0.05, carWidth, carHeight), colourOf(seed));
    painter.end();
    return encode(image, format);
}

QByteArray DemoPictures::brandLogo(quint32 seed, int size)
{
    // Premultiplied ARGB filled transparent, so the corners outside the circle stay clear; this is
    // why the badge is always encoded as PNG.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = colourOf(seed);
    const QRectF outer(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
    painter.setPen(QPen(colour.darker(150), size * 0.05));
    painter.setBrush(colour);
    painter.drawEllipse(outer);

    // A few spokes, their number taken from the seed, so every brand looks different.
    const int spokes = 3 + int(seed % 4);
    painter.setPen(QPen(Qt::white, size * 0.07, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = outer.center();
    for (int i = 0; i < spokes; ++i) {
        // Every spoke is turned by the same extra angle of seed % 90 degrees, so two brands with
        // equal spoke counts still differ.
        const double angle = 2 * std::numbers::pi * i / spokes + (seed % 90) * std::numbers::pi / 180;
        painter.drawLine(centre, centre + QPointF(std::cos(angle), std::sin(angle)) * size * 0.32);
    }
    painter.end();
    return encode(image, Format::Png);
}

QByteArray DemoPictures::voiceWav(quint32 seed, int durationMs)
{
    constexpr int kRate = 8000;
    // At least one sample, so a duration of 0 or less still gives a valid file. For example, 1200
    // ms gives 9600 samples and 19200 data bytes.
    const int samples = qMax(1, kRate * durationMs / 1000);
    const quint32 dataBytes = quint32(samples) * 2;

    // The 44-byte RIFF/WAVE header is followed directly by the samples; every byte is written
    // below, so the uninitialised buffer is fully filled.
    QByteArray wav(44 + int(dataBytes), Qt::Uninitialized);
    char *out = wav.data();
    auto put32 = [&out](quint32 v) { qToLittleEndian(v, out); out += 4; };
    auto put16 = [&out](quint16 v) { qToLittleEndian(v, out); out += 2; };
    auto tag = [&out](const char *four) { memcpy(out, four, 4); out += 4; };
    tag("RIFF");
    // The RIFF chunk size is the file size minus 8: the 36 remaining header bytes plus the data.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);           // PCM
    put16(1);           // mono
    put32(kRate);
    put32(kRate * 2);   // byte rate
    put16(2);           // block align
    put16(16);          // bits per sample
    tag("data");
    put32(dataBytes);

    // The base pitch runs from 330 to 610 Hz in 40 Hz steps.
    const double base = 330.0 + (seed % 8) * 40.0;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / kRate;
        // Chirps of 0.2 s with short pauses, like syllables.
        const double phase = std::fmod(t, 0.25);
        // Each 0.25 s cycle is a half-sine swell of 0.2 s followed by 0.05 s of silence. The pitch
        // rises with the phase, by at most 1 + 0.3 * 0.2 = 6%.
        const double envelope = phase < 0.2 ? std::sin(std::numbers::pi * phase / 0.2) : 0.0;
        const double frequency = base * (1.0 + 0.3 * phase);
        const double value = 0.5 * envelope * std::sin(2 * std::numbers::pi * frequency * t);
        // The 0.5 amplitude peaks at about ±16383. Going through qint16 keeps the two's-complement
        // bits of negative samples in the unsigned value that put16 writes.
        put16(quint16(qint16(std::lround(value * 32767))));
    }
    return wav;
}

quint32 DemoPictures::seedOf(const QString &text)
{
    // FNV-1a starts at its offset basis and, per byte, XORs and then multiplies by the prime; the
    // empty text returns the basis.
    quint32 hash = 2166136261u;
    for (const char c : text.toUtf8()) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

QColor DemoPictures::colourOf(quint32 seed)
{
    // Hue is seed % 360, saturation 170 to 229 and value 160 to 229, each from a different bit
    // range of the seed.
    return QColor::fromHsv(int(seed % 360), 170 + int((seed >> 9) % 60), 160 + int((seed >> 17) % 70));
}
