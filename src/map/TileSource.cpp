/*
 * Validates a tile address template and fills in its placeholders.
 */
#include "TileSource.h"

bool TileSource::isValid() const
{
    if (!urlTemplate.contains(QLatin1String("{z}")) || !urlTemplate.contains(QLatin1String("{x}"))
        || !urlTemplate.contains(QLatin1String("{y}")))
        return false;
    // The template is checked by filling it for tile 0/0/0 and parsing the result, which must be
    // http or https with a host. The zoom bounds must also run upward from zero.
    const QUrl url = tileUrl(0, 0, 0);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty() && minZoom >= 0 && maxZoom >= minZoom;
}

QUrl TileSource::tileUrl(int z, int x, int y) const
{
    QString text = urlTemplate;
    // replace changes every occurrence of each field.
    text.replace(QLatin1String("{z}"), QString::number(z));
    text.replace(QLatin1String("{x}"), QString::number(x));
    text.replace(QLatin1String("{y}"), QString::number(y));
    return QUrl(text);
}

QString TileSource::attributionText() const
{
    return attribution.isEmpty() ? QUrl(urlTemplate).host() : attribution;
}
