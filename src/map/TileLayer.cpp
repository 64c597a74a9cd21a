/*
 * Paints the map background from raster tiles and fetches the tiles it lacks. paint draws a grid
 * first, then draws each visible tile from the memory cache, or else a cropped coarser tile, and
 * calls request for each tile that is missing. finished stores the image or records the failure,
 * then emits tilesChanged. m_pending maps each tile key to its live reply and m_failed records
 * failure times. Both are cleared with the memory cache when the source changes.
 */
#include "TileLayer.h"

#include "AppPaths.h"
#include "MapLogging.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr qint64 kDiskCacheBytes = 100 * 1024 * 1024;
// How many levels coarser drawStandIn searches for a tile it can crop.
constexpr int kStandInLevels = 4;

struct GridColours
{
    QColor background;
    QColor major;
    QColor minor;
};

GridColours gridColours(TileLayer::GridStyle style)
{
    if (style == TileLayer::GridStyle::Satellite)
        return {QColor(44, 56, 50), QColor(86, 102, 92), QColor(62, 76, 68)};
    return {QColor(238, 234, 226), QColor(208, 202, 190), QColor(226, 221, 211)};
}

int tileCount(int z)
{
    return 1 << z;
}

} // namespace

TileLayer::TileLayer(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
}

TileLayer::~TileLayer()
{
    abortPending();
}

void TileLayer::abortPending()
{
    // abort() emits finished() at once, whose handler looks the reply up in m_pending: take the list out first.
    const auto pending = std::exchange(m_pending, {});
    for (const QPointer<QNetworkReply> &reply : pending) {
        if (reply)
            reply->abort();
    }
}

void TileLayer::setSource(const TileSource &source)
{
    // A source that differs only in other fields, such as attribution, keeps the loaded tiles, the
    // failure marks and the downloads in progress, and emits nothing.
    if (source.urlTemplate == m_source.urlTemplate && source.maxZoom == m_source.maxZoom
        && source.minZoom == m_source.minZoom) {
        m_source = source;
        return;
    }
    abortPending();
    m_failed.clear();
    m_memory.clear();
    m_source = source;
    Q_EMIT tilesChanged();
}

void TileLayer::setGridStyle(GridStyle style)
{
    if (style == m_gridStyle)
        return;
    m_gridStyle = style;
    Q_EMIT tilesChanged();
}

QColor TileLayer::gridBackground() const
{
    return gridColours(m_gridStyle).background;
}

int TileLayer::tileZoom(double zoom) const
{
    // lround rounds halves away from zero, so zoom 3.5 draws level 4. Without a source, the level
    // only spaces the grid.
    const int level = int(std::lround(zoom));
    if (!hasSource())
        return std::clamp(level, 0, 22);
    return std::clamp(level, m_source.minZoom, m_source.maxZoom);
}

quint64 TileLayer::key(int z, int x, int y)
{
    // Packs the three fields into one 64-bit key: y in the low 29 bits, x in the next 29 and z in
    // the top 6.
    return (quint64(z) << 58) | (quint64(x) << 29) | quint64(y);
}

bool TileLayer::hasTile(int z, int x, int y) const
{
    return m_memory.contains(key(z, x, y));
}

void TileLayer::paint(QPainter &painter, const MapCamera &camera, const QRectF &viewClip)
{
    const int z = tileZoom(camera.zoom());
    const QRectF viewRect(QPointF(0, 0), camera.viewportSize());
    const QRectF clip = viewClip.isEmpty() ? viewRect : (viewClip & viewRect);
    painter.save();
    drawGrid(painter, camera, z, clip);
    if (!hasSource()) {
        painter.restore();
        return;
    }

    const int n = tileCount(z);
    const double span = MapProjection::worldSize / n;
    const QRectF visible = camera.visibleMapRect();
    // Visible map coordinates become tile columns and rows clamped to the world. With n equal to
    // 4, a left edge before 0 still starts at column 0.
    const int x0 = std::clamp(int(std::floor(visible.left() / span)), 0, n - 1);
    const int x1 = std::clamp(int(std::floor(visible.right() / span)), 0, n - 1);
    const int y0 = std::clamp(int(std::floor(visible.top() / span)), 0, n - 1);
    const int y1 = std::clamp(int(std::floor(visible.bottom() / span)), 0, n - 1);

    struct Wanted
    {
        int x, y;
        double distance;
    };
    std::vector<Wanted> wanted;
    const auto centre = camera.center();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5) * span - centre.x;
            const double dy = (y + 0.5) * span - centre.y;
            wanted.push_back({x, y, dx * dx + dy * dy});
        }
    }
    // The middle of the view first: its tiles are asked for first.
    std::sort(wanted.begin(), wanted.end(), [](const Wanted &a, const Wanted &b) { return a.distance < b.distance; });

    // At a whole-number zoom the tiles are drawn without smoothing. Between levels they are
    // scaled, so smoothing is turned on.
    const bool exact = std::abs(camera.zoom() - z) < 1e-9;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    QSet<quint64> keep;
    for (const Wanted &tile : wanted) {
        // Whole pixels at both edges, so neighbouring tiles meet without a seam.
        const QPointF topLeft = camera.toView({tile.x * span, tile.y * span});
        const QPointF bottomRight = camera.toView({(tile.x + 1) * span, (tile.y + 1) * span});
        const QRectF target(QPointF(std::round(topLeft.x()), std::round(topLeft.y())),
                            QPointF(std::round(bottomRight.x()), std::round(bottomRight.y())));
        const quint64 tileKey = key(z, tile.x, tile.y);
        keep.insert(tileKey);
        // Tiles inside the visible rectangle but outside the clip are requested but not drawn.
        // They still go into keep, so their downloads survive the pruning below.
        if (!target.intersects(clip)) {
            if (!m_memory.contains(tileKey))
                request(z, tile.x, tile.y);
            continue;
        }
        if (const QImage *image = m_memory.object(tileKey)) {
            painter.drawImage(target, *image);
            continue;
        }
        // When no coarser tile is in memory, nothing is drawn here and the grid painted earlier
        // shows through.
        drawStandIn(painter, z, tile.x, tile.y, target);
        request(z, tile.x, tile.y);
    }
    painter.restore();

    // Tiles that left the view are no longer worth the wait.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!keep.contains(it.key())) {
            QPointer<QNetworkReply> reply = it.value();
            // The entry is erased before abort, which runs finished at once. finished then finds
            // no entry and only frees the reply.
            it = m_pending.erase(it);
            if (reply)
                reply->abort();
        } else {
            ++it;
        }
    }
}

void TileLayer::drawGrid(QPainter &painter, const MapCamera &camera, int z, const QRectF &clip) const
{
    const GridColours colours = gridColours(m_gridStyle);
    const QSizeF size = camera.viewportSize();
    painter.fillRect(clip, colours.background);

    // Lines at the tile edges of the level drawn and, lighter, at their quarters.
    const double span = MapProjection::worldSize / tileCount(z) / 4.0;
    const QRectF visible = camera.visibleMapRect();
    const auto lines = [&](bool vertical) {
        const double from = vertical ? visible.left() : visible.top();
        const double to = vertical ? visible.right() : visible.bottom();
        const double end = std::min(to, MapProjection::worldSize);
        // Lines are drawn only across the world's extent: from 0 or the view's first edge,
        // whichever is later, up to worldSize or the view's last edge, whichever is earlier.
        for (qint64 i = qint64(std::floor(std::max(0.0, from) / span)); double(i) * span <= end; ++i) {
            const double at = double(i) * span;
            const QPointF p = camera.toView(vertical ? MapProjection::MapPoint{at, 0} : MapProjection::MapPoint{0, at});
            painter.setPen(QPen(i % 4 == 0 ? colours.major : colours.minor, 1));
            if (vertical)
                painter.drawLine(QPointF(std::round(p.x()) + 0.5, 0), QPointF(std::round(p.x()) + 0.5, size.height()));
            else
                painter.drawLine(QPointF(0, std::round(p.y()) + 0.5), QPointF(size.width(), std::round(p.y()) + 0.5));
        }
    };
    lines(true);
    lines(false);
}

bool TileLayer::drawStandIn(QPainter &painter, int z, int x, int y, const QRectF &target) const
{
    for (int up = 1; up <= kStandInLevels && z - up >= 0; ++up) {
        const QImage *image = m_memory.object(key(z - up, x >> up, y >> up));
        if (!image)
            continue;
        const int parts = 1 << up;
        const double side = double(image->width()) / parts;
        // A parent at level z - up has 2^up tiles per side. For z 5, x 13 and up 2, the parent is
        // column 3, and the crop starts at column 13 % 4 = 1, which is one quarter of its width
        // across.
        const QRectF source((x % parts) * side, (y % parts) * side, side, side);
        painter.drawImage(target, *image, source);
        return true;
    }
    return false;
}

void TileLayer::request(int z, int x, int y)
{
    const quint64 tileKey = key(z, x, y);
    if (m_pending.contains(tileKey))
        return;
    const auto failed = m_failed.constFind(tileKey);
    // A tile marked -1 is never asked for again. A tile with any other recorded failure is retried
    // once kRetryAfterMs has passed on m_clock.
    if (failed != m_failed.cend() && (failed.value() < 0 || m_clock.elapsed() - failed.value() < kRetryAfterMs))
        return;

    QNetworkRequest request(m_source.tileUrl(z, x, y));
    request.setTransferTimeout(kTransferTimeoutMs);
    // PreferCache lets the disk cache answer without going to the network when it already holds
    // the tile.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
    QNetworkReply *reply = network()->get(request);
    // An endless tile would grow the memory and the cache's temporary file, a trickle would hold it for ever.
    DownloadGuard *guard = DownloadGuard::attach(reply, m_limits);
    m_pending.insert(tileKey, reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard, tileKey] { finished(reply, guard, tileKey); });
}

void TileLayer::finished(QNetworkReply *reply, DownloadGuard *guard, quint64 tileKey)
{
    reply->deleteLater();
    const auto pending = m_pending.constFind(tileKey);
    if (pending == m_pending.cend() || pending.value() != reply)
        return;   // aborted because it left the view, or the source changed
    m_pending.erase(pending);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const std::optional<QByteArray> body = guard->take();
    // The guard's abort reasons are checked first. An oversized tile is never asked for again,
    // while one that missed its deadline may be retried after kRetryAfterMs.
    if (guard->abortReason() == ServiceCall::Failure::TooLarge) {
        qCWarning(lcMap) << "tile too large:" << reply->url().path();
        m_failed.insert(tileKey, -1);
    } else if (guard->abortReason() == ServiceCall::Failure::Deadline) {
        qCDebug(lcMap) << "tile not in time:" << reply->url().path();
        m_failed.insert(tileKey, m_clock.elapsed());
    } else if (reply->error() == QNetworkReply::NoError) {
        QImage image;
        if (body && image.loadFromData(*body)) {
            m_failed.remove(tileKey);
            // QCache takes ownership of the new image. With the default cost of one per image,
            // kMemoryTiles limits how many tiles are kept.
            m_memory.insert(tileKey, new QImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
        } else {
            qCWarning(lcMap) << "tile is not a picture:" << reply->url().path();
            m_failed.insert(tileKey, -1);
        }
    } else if (status == 404 || reply->error() == QNetworkReply::ContentNotFoundError) {
        m_failed.insert(tileKey, -1);
    } else {
        qCDebug(lcMap) << "tile failed:" << reply->url().path() << reply->error();
        m_failed.insert(tileKey, m_clock.elapsed());
    }
    Q_EMIT tilesChanged();
}

QNetworkAccessManager *TileLayer::network()
{
    if (m_network)
        return m_network;
    m_network = new QNetworkAccessManager(this);
    auto *cache = new QNetworkDiskCache(m_network);
    // The disk cache lives under the app's cache folder with a 100 MiB limit. If that folder
    // cannot be used, the manager works without a disk cache.
    if (AppPaths::useCacheFolder(*cache, AppPaths::cacheDir() + QStringLiteral("/tiles"))) {
        cache->setMaximumCacheSize(kDiskCacheBytes);
        m_network->setCache(cache);
    } else {
        delete cache;
    }
    return m_network;
}
