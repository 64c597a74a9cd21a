/*
 * Checks map tiles fetched from a local ServiceSimulator. It checks that tile source templates are
 * accepted or refused, that the simulator serves decodable standard and satellite tiles, and that
 * a zoomed map asks for just its level's tiles around the centre and draws them. Other cases cover
 * a source with no tiles, scripted faults that trickle, never end or exceed the size cap, requests
 * held back while the source changes or the map is destroyed, and a map with no source at all.
 * tileOf predicts the centre tile's path, share measures how much of a grabbed picture is one
 * colour, and tilePaths lists what the simulator was asked for.
 */
#include "FaultRows.h"
#include "MapTestSupport.h"
#include "ResidentMemory.h"
#include "ServiceSimulator.h"
#include "TestRegistry.h"
#include "TileLayer.h"
#include "TileRoutes.h"

#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The tile under a coordinate, by the usual formula of XYZ tile services.
QPoint tileOf(double latitude, double longitude, int z)
{
    // Each zoom level is 2^z tiles per side; x grows linearly with longitude, and y comes from the
    // Web Mercator projection of latitude. For example, longitude 0 at zoom 1 gives x = floor(180
    // / 360 * 2) = 1.
    const double n = std::exp2(z);
    const double phi = latitude * std::numbers::pi / 180.0;
    const int x = int(std::floor((longitude + 180.0) / 360.0 * n));
    const int y = int(std::floor((1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / std::numbers::pi) / 2.0 * n));
    return {x, y};
}

// Share of the picture's pixels in a colour.
double share(const QImage &picture, const QColor &colour)
{
    int same = 0;
    int all = 0;
    // Samples every third pixel in each direction, about one in nine; QColor::rgb() forces alpha
    // to opaque, so only red, green and blue are compared.
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3) {
            ++all;
            if (picture.pixelColor(x, y).rgb() == colour.rgb())
                ++same;
        }
    }
    return double(same) / all;
}

QStringList tilePaths(const ServiceSimulator &simulator)
{
    QStringList paths;
    for (const RecordedRequest &request : simulator.requests())
        paths.append(request.path);
    return paths;
}

} // namespace

class TileLayerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sourceTemplates_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("valid");
        QTest::newRow("http") << "http://127.0.0.1:8080/tiles/{z}/{x}/{y}.png" << true;
        QTest::newRow("https with key") << "https://tiles.example/{z}/{x}/{y}.png?key=abc" << true;
        QTest::newRow("missing y") << "http://host/{z}/{x}.png" << false;
        QTest::newRow("file scheme") << "file:///tmp/{z}/{x}/{y}.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void sourceTemplates()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, valid);
        const TileSource source{pattern, {}, 0, 19};
        QCOMPARE(source.isValid(), valid);
        // tileUrl takes z, x and y in the template's order, so 3, 5 and 7 must appear in the path
        // as /3/5/7.png.
        if (valid)
            QVERIFY(source.tileUrl(3, 5, 7).toString().contains(QStringLiteral("/3/5/7.png")));
    }

    void simulatorServesTiles()
    {
        ServiceSimulator simulator;
        QVERIFY(simulator.listen());
        QNetworkAccessManager network;
        // Waits up to five seconds for each reply; deleteLater defers deletion to the event loop,
        // so the reply can still be read on the next line.
        const auto get = [&](const QString &path) {
            QNetworkReply *reply = network.get(QNetworkRequest(QUrl(simulator.root().toString() + path)));
            QSignalSpy done(reply, &QNetworkReply::finished);
            done.wait(5000);
            reply->deleteLater();
            return std::pair{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        };
        const auto [status, body] = get(QStringLiteral("tiles/3/4/2.png"));
        QCOMPARE(status, 200);
        QImage picture;
        QVERIFY(picture.loadFromData(body));
        QCOMPARE(picture.size(), QSize(256, 256));
        // Pixel (10, 10) is on the background, and the same pixel separates standard tiles from
        // satellite ones further down.
        QCOMPARE(picture.pixelColor(10, 10), TileRoutes::kStandardBackground);
        QVERIFY(share(picture, TileRoutes::kStandardBackground) < 0.99);   // the grid and the label
        const auto [satelliteStatus, satellite] = get(QStringLiteral("tiles/satellite/3/4/2.png"));
        QCOMPARE(satelliteStatus, 200);
        QVERIFY(picture.loadFromData(satellite));
        QCOMPARE(picture.pixelColor(10, 10), TileRoutes::kSatelliteBackground);
        // Zoom 3 has 2^3 = 8 columns, numbered 0 to 7, so an x of 8 names no tile; an x that is
        // not a number is refused as well.
        QCOMPARE(get(QStringLiteral("tiles/3/8/2.png")).first, 404);
        QCOMPARE(get(QStringLiteral("tiles/3/x/2.png")).first, 404);
    }

    // The map asks the server for the tiles of its view and draws them.
    void asksForTheRightTiles()
    {
        ServiceSimulator simulator;
        QVERIFY(simulator.listen());
        ShownMap shown;
        MapView &map = *shown.map;
        map.setTileSource(MapView::MapType::Standard,
                          TileSource{simulator.root().toString() + QStringLiteral("tiles/{z}/{x}/{y}.png"), {}, 0, 19});
        // The zoom is set without animation, and the grab forces a paint so that the layer
        // requests its tiles.
        map.setZoomLevel(15, false);
        map.viewport()->grab();
        // The map should be centred on this coordinate, so this tile must be among those
        // requested.
        const QPoint centre = tileOf(22.5431, 114.0579, 15);
        const QString centrePath = QStringLiteral("/tiles/15/%1/%2.png").arg(centre.x()).arg(centre.y());
        QTRY_VERIFY(tilePaths(simulator).contains(centrePath));
        // A 320 x 480 view needs 2 or 3 tiles across and 2 to 3 down, all of level 15.
        QTRY_COMPARE(map.tileLayer()->pendingCount(), 0);
        const QStringList paths = tilePaths(simulator);
        QVERIFY(paths.size() >= 4 && paths.size() <= 9);
        for (const QString &path : paths)
            QVERIFY2(path.startsWith(QStringLiteral("/tiles/15/")), qPrintable(path));
        QVERIFY(map.tileLayer()->hasTile(15, centre.x(), centre.y()));
        const QImage picture = map.viewport()->grab().toImage();
        QVERIFY(share(picture, TileRoutes::kStandardBackground) > 0.6);
        QVERIFY(!map.attributionLabel()->isHidden());
        // The attribution label shows the host part of the tile address.
        QCOMPARE(map.attributionLabel()->text(), QStringLiteral("127.0.0.1"));
    }

    void drawsTheGridWhereTilesAreMissing()
    {
        ServiceSimulator simulator;
        QVERIFY(simulator.listen());
        ShownMap shown;
        MapView &map = *shown.map;
        map.setTileSource(MapView::MapType::Standard,
                          TileSource{simulator.root().toString() + QStringLiteral("nothing/{z}/{x}/{y}.png"), {}, 0, 19});
        // The nothing/ path gives no tiles, so every request fails and the grid stays visible.
        map.setZoomLevel(14, false);
        map.viewport()->grab();
        QTRY_VERIFY(!simulator.requests().isEmpty());
        QTRY_COMPARE(map.tileLayer()->pendingCount(), 0);
        // Counted once all requests have settled; the later grab must add none, so a missing tile
        // is remembered and not asked for again.
        const qsizetype asked = simulator.requests().size();
        const QImage picture = map.viewport()->grab().toImage();
        QVERIFY(share(picture, map.tileLayer()->gridBackground()) > 0.8);
        // A tile that is not there is not asked for again.
        map.viewport()->grab();
        QCOMPARE(simulator.requests().size(), asked);
    }

    // A tile that never ends or trickles in fails within its deadline and leaves the grid; the memory (and
    // the disk cache's temporary file) stays near the size cap.
    void hostileTileAnswersEnd_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("trickle") << SimFault::trickle(kFaultTrickleMs);
        QTest::newRow("endless") << SimFault::endless();
        QTest::newRow("oversize") << SimFault::oversize(TileLayer::kMaxTileBytes + 1);
    }
    void hostileTileAnswersEnd()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's quarantine keeps freed blocks resident; the bound is measured without it");
#endif
        QFETCH(SimFault, fault);
        // Half the default deadline: only a download that ignores the short one takes that long. A trickle that
        // ran to its end would leave its tile.
        constexpr int kEndsWithinMs = TileLayer::kTileDeadlineMs / 2;
        ServiceSimulator simulator;
        QVERIFY(simulator.listen());
        simulator.scriptFault(QStringLiteral("tiles/"), fault);
        ShownMap shown;
        MapView &map = *shown.map;
        // The byte cap stays at its default while the deadline is the short fault one, so each
        // faulty download should be cut off well before kEndsWithinMs.
        map.tileLayer()->setDownloadLimits({TileLayer::kMaxTileBytes, kFaultDeadlineMs});
        map.setTileSource(MapView::MapType::Standard,
                          TileSource{simulator.root().toString() + QStringLiteral("tiles/{z}/{x}/{y}.png"), {}, 0, 19});
        map.setZoomLevel(15, false);
        // Memory is sampled before the first paint, so the growth measured below covers just these
        // downloads.
        const qint64 before = residentBytes();
        map.viewport()->grab();
        QTRY_VERIFY(!simulator.requests().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(map.tileLayer()->pendingCount(), 0, kEndsWithinMs);
        const QPoint centre = tileOf(22.5431, 114.0579, 15);
        QVERIFY(!map.tileLayer()->hasTile(15, centre.x(), centre.y()));
        // Up to six tiles at once, each stopped at its cap.
        const qint64 grown = residentBytes() - before;
        // 48LL << 20 is 48 MiB of headroom over six capped tiles, and grown >> 20 reports the
        // growth in whole MiB.
        QVERIFY2(grown < 6 * TileLayer::kMaxTileBytes + (48LL << 20), qPrintable(QString::number(grown >> 20) + QStringLiteral(" MB more")));
        QVERIFY(share(map.viewport()->grab().toImage(), map.tileLayer()->gridBackground()) > 0.8);
    }

    // Aborting a held-back tile answers it at once; neither a source change nor the layer's end may trip over that.
    void heldBackTilesEndWithTheirSource()
    {
        ServiceSimulator simulator;
        QVERIFY(simulator.listen());
        simulator.scriptFault(QStringLiteral("tiles/"), SimFault::delay(5000));
        auto shown = std::make_unique<ShownMap>();
        MapView &map = *shown->map;
        const QString tiles = simulator.root().toString() + QStringLiteral("tiles/{z}/{x}/{y}.png");
        map.setTileSource(MapView::MapType::Standard, TileSource{tiles, {}, 0, 19});
        map.setZoomLevel(15, false);
        map.viewport()->grab();
        // More than one request must be held back by the 5-second delay before the source is
        // changed.
        QTRY_VERIFY(map.tileLayer()->pendingCount() > 1);

        map.setTileSource(MapView::MapType::Standard,
                          TileSource{simulator.root().toString() + QStringLiteral("tiles/satellite/{z}/{x}/{y}.png"), {}, 0, 19});
        // Changing the source drops every pending request at once, without waiting for the event
        // loop.
        QCOMPARE(map.tileLayer()->pendingCount(), 0);
        map.viewport()->grab();
        QTRY_VERIFY(map.tileLayer()->pendingCount() > 1);
        // Destroying the map while the new source's requests are still held back must end them
        // without touching the deleted layer.
        shown.reset();
    }

    void plainGridWithoutAnAddress()
    {
        ShownMap shown;
        MapView &map = *shown.map;
        // With no source there is no attribution, and the grid alone fills the view.
        QVERIFY(!map.tileLayer()->hasSource());
        QVERIFY(map.attributionLabel()->isHidden());
        QImage picture = map.viewport()->grab().toImage();
        QVERIFY(share(picture, map.tileLayer()->gridBackground()) > 0.8);
        map.setMapType(MapView::MapType::Satellite);
        // Switching the map type changes the grid style, so the next measurement uses the
        // satellite grid's background.
        QCOMPARE(map.tileLayer()->gridStyle(), TileLayer::GridStyle::Satellite);
        picture = map.viewport()->grab().toImage();
        QVERIFY(share(picture, map.tileLayer()->gridBackground()) > 0.8);
    }
};

VG_TEST(TileLayerTest)
#include "TileLayerTest.moc"
