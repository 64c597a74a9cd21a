/*
 * Renders the whole map offscreen against a local service simulator and checks the picture pixel
 * by pixel. The test gives the delegate a device record and points the Standard tile source at the
 * simulator. It adds a three-point track as both a polyline overlay and a moving annotation,
 * freezes the marker's pulse, and adds a callout at the device's position. The viewport is grabbed
 * once so that tiles are requested, and grabbed again only after no tile is pending. The second
 * picture is then probed at the tiles, the dot, the line and the bubble.
 */
#include "DeviceMapDelegate.h"
#include "MapPolyline.h"
#include "MapTestSupport.h"
#include "ServiceSimulator.h"
#include "TestRegistry.h"
#include "TileLayer.h"
#include "TileRoutes.h"

#include <QImage>
#include <QLabel>

namespace {

// Compares the red, green and blue channels separately and ignores alpha; each must differ by at
// most tolerance, so (100,0,0) against (140,10,0) passes at 50 but fails at 30.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// The whole map as a run shows it: the simulator's tiles, a device line, a pulsing device marker and its
// callout, drawn offscreen.
class MapRenderingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deviceOnTheSimulatorsMap()
    {
        ServiceSimulator simulator;
        QVERIFY(simulator.listen());
        ShownMap shown;
        MapView &map = *shown.map;
        DeviceMapDelegate delegate;
        delegate.device.Serialnumber = QStringLiteral("8800123");
        delegate.device.GpsTime = QStringLiteral("2024-03-01 10:20:30");
        delegate.device.Address = QStringLiteral("1 Harbour Road");
        map.setDelegate(&delegate);
        map.setTileSource(MapView::MapType::Standard,
                          TileSource{simulator.root().toString() + QStringLiteral("tiles/{z}/{x}/{y}.png"), {}, 0, 19});
        map.setRegion(CoordinateRegion::make(QGeoCoordinate(22.5431, 114.0579), 0.008, 0.008), false);

        auto track = MapPath::initWithCoordinate(22.5400, 114.0540);
        track->addCoordinate(22.5415, 114.0560);
        track->addCoordinate(22.5431, 114.0579);
        map.addOverlay(MapPolyline::polylineWithPoints(track->points(), track->pointCount()));
        auto device = std::make_shared<MovingAnnotation>(track);
        device->setCurrentLocation(track->points()[2]);
        map.addAnnotation(device);
        AnnotationView *marker = map.viewForAnnotation(device.get());
        auto *pulsing = static_cast<PulsingAnnotationView *>(marker);
        QVERIFY(pulsing->isPulsing());
        // A fixed pulse clock makes the picture the same on every run instead of depending on when
        // the grab happens.
        pulsing->setPulseClockForTest(0.5);   // mid-pulse: the ring shows around the dot

        delegate.selected = marker;
        const QGeoCoordinate at = device->coordinate();
        // Placed at the device's own coordinate, so the bubble is drawn over the marker it belongs
        // to.
        auto callout = std::make_shared<DeviceCalloutAnnotation>(at.latitude(), at.longitude());
        map.addAnnotation(callout);
        auto *bubble = static_cast<DeviceCalloutView *>(map.viewForAnnotation(callout.get()));

        // This first grab paints once and so starts the tile downloads; its picture is thrown
        // away.
        map.viewport()->grab();
        QTRY_COMPARE(map.tileLayer()->pendingCount(), 0);
        // Shows that the tiles in the picture came from the simulator.
        QVERIFY(!simulator.requests().isEmpty());
        const QImage picture = map.viewport()->grab().toImage();
        // Setting the variable to a file path saves the rendered picture for inspection.
        if (qEnvironmentVariableIsSet("VG_KEEP_RENDERING"))
            picture.save(qEnvironmentVariable("VG_KEEP_RENDERING"));

        // Tiles under everything, away from the marker and the bubble.
        QCOMPARE(picture.pixelColor(20, 470), TileRoutes::kStandardBackground);
        // The device's dot in its dark red.
        const QPoint dot = map.convertCoordinate(at).toPoint() + QPoint(1, 1);
        // The projected coordinate is nudged one pixel right and down. The failure message prints
        // the colour actually found.
        QVERIFY2(near(picture.pixelColor(dot), QColor::fromRgbF(0.678431f, 0, 0), 50), qPrintable(picture.pixelColor(dot).name()));
        // The line, in its orange red, half-way along its first segment.
        const QPointF lineMiddle = (map.convertCoordinate(QGeoCoordinate(22.5400, 114.0540))
                                    + map.convertCoordinate(QGeoCoordinate(22.5415, 114.0560))) / 2.0;
        // The midpoint of the first segment's two projected ends lies on the drawn line however
        // thick it is.
        QVERIFY(near(picture.pixelColor(lineMiddle.toPoint()), QColor::fromRgbF(1.0f, 0.14f, 0.0f), 30));
        // The bubble's whitish body, with its serial number written on it.
        const QRectF frame = bubble->frameInMap();
        // A point 60 px right and 90 px down from the bubble's corner is expected to be inside its
        // body; lightness runs 0 to 255.
        const QColor body = picture.pixelColor((frame.topLeft() + QPointF(60, 90)).toPoint());
        QVERIFY2(body.lightness() > 200, qPrintable(body.name()));
        QCOMPARE(bubble->serialNumberLabel()->text(), QStringLiteral("8800123"));
        int blue = 0;
        // Scans a 120 by 25 pixel block starting at (54, 8) from the bubble's corner and counts
        // strongly blue, low-red pixels as rendered text. The block holds 3000 pixels, and more
        // than 20 must match.
        for (int x = 0; x < 120; ++x) {
            for (int y = 5; y < 30; ++y) {
                const QColor c = picture.pixelColor((frame.topLeft() + QPointF(54 + x, 3 + y)).toPoint());
                if (c.blue() > 200 && c.red() < 140)
                    ++blue;
            }
        }
        QVERIFY2(blue > 20, qPrintable(QString::number(blue)));
    }
};

VG_TEST(MapRenderingTest)
#include "MapRenderingTest.moc"
