#pragma once

#include "DownloadGuard.h"
#include "MapCamera.h"
#include "TileSource.h"

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>

class QNetworkAccessManager;
class QNetworkReply;
class QPainter;

// The map's background: XYZ raster tiles of a source, kept in memory and in a disk cache, drawn in
// device pixels for a camera. Where no source is configured, or a tile is missing (404) or not here yet,
// a plain grid shows through; a tile on its way is stood in for by a coarser one already in memory.
class TileLayer : public QObject
{
    Q_OBJECT
public:
    enum class GridStyle { Standard, Satellite };

    static constexpr int kMemoryTiles = 256;
    static constexpr int kTransferTimeoutMs = 15000;   // without a byte
    static constexpr int kTileDeadlineMs = 30000;      // for the whole tile
    static constexpr qint64 kMaxTileBytes = 2 * 1024 * 1024;
    static constexpr qint64 kRetryAfterMs = 30000;   // after a failure other than "not found"

    explicit TileLayer(QObject *parent = nullptr);
    ~TileLayer() override;

    void setSource(const TileSource &source);
    const TileSource &source() const { return m_source; }
    bool hasSource() const { return m_source.isValid(); }
    void setGridStyle(GridStyle style);
    GridStyle gridStyle() const { return m_gridStyle; }
    QColor gridBackground() const;

    // Draws the camera's view in its viewport coordinates (the caller maps them to the device) and asks
    // for the tiles it lacks; only tiles that meet viewClip are drawn.
    void paint(QPainter &painter, const MapCamera &camera, const QRectF &viewClip = {});
    // The tile level drawn at a zoom.
    int tileZoom(double zoom) const;

    // The total deadline and size cap of each tile download (tests shorten the deadline).
    void setDownloadLimits(const DownloadGuard::Limits &limits) { m_limits = limits; }
    const DownloadGuard::Limits &downloadLimits() const { return m_limits; }

    bool hasTile(int z, int x, int y) const;
    int pendingCount() const { return int(m_pending.size()); }

Q_SIGNALS:
    // A tile arrived or failed: the map repaints.
    void tilesChanged();

private:
    static quint64 key(int z, int x, int y);
    void drawGrid(QPainter &painter, const MapCamera &camera, int z, const QRectF &clip) const;
    bool drawStandIn(QPainter &painter, int z, int x, int y, const QRectF &target) const;
    void request(int z, int x, int y);
    void abortPending();
    void finished(QNetworkReply *reply, DownloadGuard *guard, quint64 tileKey);
    QNetworkAccessManager *network();

    TileSource m_source;
    GridStyle m_gridStyle = GridStyle::Standard;
    QNetworkAccessManager *m_network = nullptr;
    DownloadGuard::Limits m_limits{kMaxTileBytes, kTileDeadlineMs};
    QCache<quint64, QImage> m_memory{kMemoryTiles};
    QHash<quint64, QPointer<QNetworkReply>> m_pending;
    QHash<quint64, qint64> m_failed;   // tile -> clock time of the failure; -1: never ask again
    QElapsedTimer m_clock;
};
