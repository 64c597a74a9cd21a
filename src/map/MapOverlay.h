#pragma once

#include <QColor>
#include <QRectF>

// A shape the map draws under its annotations, in the order overlays were added. The look is the
// overlay's own; its defaults are the look the tracking screens give circles and lines.
class MapOverlay
{
public:
    enum class Kind { Circle, Polyline };

    struct Style
    {
        QColor fill;
        QColor stroke;
        double lineWidth = 1.0;   // pixels, whatever the zoom
    };

    virtual ~MapOverlay() = default;

    virtual Kind kind() const = 0;
    // The overlay's extent in map points.
    virtual QRectF boundingMapRect() const = 0;

    const Style &style() const { return m_style; }
    void setStyle(const Style &style) { m_style = style; }

protected:
    explicit MapOverlay(const Style &style) : m_style(style) {}

private:
    Style m_style;
};
