#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// Files the simulator draws itself: message pictures, brand logos and a voice clip. The same seed always
// gives the same bytes, so tests can compare what they fetched.
class DemoPictures
{
public:
    enum class Format { Png, Jpeg };

    // A street scene with a car, width x height pixels.
    static QByteArray scene(quint32 seed, int width, int height, Format format);
    // A round badge in the brand's colour on a transparent square (PNG).
    static QByteArray brandLogo(quint32 seed, int size = 96);
    // A mono 16-bit PCM WAV of a few chirps, durationMs long, 8 kHz.
    static QByteArray voiceWav(quint32 seed, int durationMs = 1200);

    // A stable hash of a text (FNV-1a over its UTF-8), for seeds taken from names.
    static quint32 seedOf(const QString &text);
    static QColor colourOf(quint32 seed);
};
