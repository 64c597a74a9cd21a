/*
 * Keeps one polyline on a map in step with a MapPath, appending only the points gained since the
 * last call when the same path grows. The line is rebuilt whole otherwise. The map is held by
 * QPointer and the path weakly.
 */
#include "TrackLine.h"

#include "MapView.h"

TrackLine::TrackLine(MapView *map)
    : m_map(map)
{
}

std::shared_ptr<MapPolyline> TrackLine::polyline() const
{
    return m_line && m_map && m_map->containsOverlay(m_line.get()) ? m_line : nullptr;
}

void TrackLine::show(const std::shared_ptr<MapPath> &path)
{
    if (!m_map)
        return;
    if (!path) {
        remove();
        return;
    }
    const std::size_t drawn = m_line ? m_line->pointCount() : 0;
    // Appending needs the same path, a line the map still holds and no shrink; a path now shorter
    // than what is drawn is redrawn whole.
    if (polyline() && m_path.lock() == path && drawn <= path->pointCount()) {
        if (const auto changed = m_line->append(path->points() + drawn, path->pointCount() - drawn))
            m_map->overlayDidGrow(m_line.get(), changed);
        return;
    }
    remove();
    m_line = MapPolyline::polylineWithPoints(path->points(), path->pointCount());
    m_path = path;
    m_map->addOverlay(m_line);
}

void TrackLine::remove()
{
    if (m_line && m_map)
        m_map->removeOverlay(m_line.get());
    m_line.reset();
    m_path.reset();
}
