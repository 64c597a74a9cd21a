#pragma once

#include <QString>
#include <QUrl>

// An XYZ raster tile service: an address template with "{z}", "{x}" and "{y}" (as
// "https://host/tiles/{z}/{x}/{y}.png"), 256-pixel tiles from minZoom to maxZoom.
struct TileSource
{
    QString urlTemplate;
    QString attribution;   // shown over the map; the host when empty
    int minZoom = 0;
    int maxZoom = 19;

    // Only http and https templates with all three fields serve tiles.
    bool isValid() const;
    QUrl tileUrl(int z, int x, int y) const;
    QString attributionText() const;
};
