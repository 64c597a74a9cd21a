/*
 * Checks the pulsing location marker on a live map and through its static timing function. A small
 * delegate hands out reusable markers for moving annotations only, and tints each newly made one
 * dark red. Most tests add an annotation to a shown map, fetch the marker the map made through
 * that delegate, and then drive that marker. The timing cases call pulseFrame with explicit
 * seconds. The live cases set the marker's pulse clock directly, so that the ring, the pause and
 * the repaint interval are predictable. Moves are announced through the default notification
 * center under the name in kMoved.
 */
#include "MapTestSupport.h"
#include "MapViewDelegate.h"
#include "MovingAnnotation.h"
#include "NotificationCenter.h"
#include "PulsingAnnotationView.h"
#include "TestRegistry.h"

#include <QImage>
#include <QPainter>

namespace {

// Name under which an annotation's move is posted; a marker is expected to react only to posts
// whose object is its own annotation.
const QString kMoved = QStringLiteral("Object Moved Notification");
// Colour the delegate gives each new marker; renderedDotShowsItsColour compares the drawn dot
// against it.
const QColor kDarkRed = QColor::fromRgbF(0.678431f, 0.0f, 0.0f, 1.0f);

// Makes pulsing markers as the tracking screen does.
struct PulsingDelegate : MapViewDelegate
{
    AnnotationView *viewForAnnotation(MapView *map, MapAnnotation *annotation) override
    {
        // Anything but a MovingAnnotation gets nullptr here, so only moving annotations receive a
        // pulsing marker from this delegate.
        if (!qobject_cast<MovingAnnotation *>(annotation))
            return nullptr;
        // A marker the map has released under the "currentLocation" identifier is reused before a
        // new one is made; the static_cast assumes everything queued under that identifier is a
        // PulsingAnnotationView.
        auto *view = static_cast<PulsingAnnotationView *>(map->dequeueReusableAnnotationView(QStringLiteral("currentLocation")));
        if (!view) {
            view = new PulsingAnnotationView(annotation, QStringLiteral("currentLocation"));
            // Only a newly made marker is tinted, so a reused one keeps whatever colour it was
            // last given; reusedMarkerKeepsItsColour depends on this.
            view->setAnnotationColor(kDarkRed);
        }
        // Runs for both new and reused markers, so a marker taken from the queue is tied to the
        // map now asking for it.
        view->setMapView(map);
        return view;
    }
};

// The tests keep this pointer to move the annotation and to look up its view, and they also pass
// it to addAnnotation.
std::shared_ptr<MovingAnnotation> movingAt(double latitude, double longitude)
{
    return std::make_shared<MovingAnnotation>(MapPath::initWithCoordinate(latitude, longitude));
}

// Compares red, green and blue, each within the tolerance, and ignores alpha, so a grabbed pixel
// may differ a little from the exact colour; with a tolerance of 50, a red of 173 accepts anything
// from 123 to 223.
bool close(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class PulsingAnnotationViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Defaults of a marker made with no annotation, how it stores a colour, and the layers that
    // appear only once a map places it.
    void coloursAndLayers()
    {
        PulsingAnnotationView view(nullptr, QStringLiteral("currentLocation"));
        QCOMPARE(view.annotationColor(), QColor::fromRgbF(0.0f, 0.98f, 0.24f, 1.0f));
        QCOMPARE(view.size(), QSizeF(23, 23));
        QCOMPARE(view.calloutOffset(), QPointF(0, 4));
        QCOMPARE(view.pulseAnimationDuration(), 1.0);
        QCOMPARE(view.delayBetweenPulseCycles(), 1.0);

        // A grey is kept as red, green and blue alike.
        view.setAnnotationColor(QColor::fromHsvF(0.0f, 0.0f, 0.5f, 1.0f));
        // QColor equality also compares the colour model, so this holds only if the setter
        // converted the HSV colour to RGB.
        QCOMPARE(view.annotationColor(), view.annotationColor().toRgb());   // kept in the RGB model
        // An HSV colour with zero saturation and value 0.5 gives 0.5 in every RGB channel; the
        // tolerance allows for QColor's 16-bit channel storage.
        QVERIFY(std::abs(view.annotationColor().redF() - 0.5) < 1e-3);
        QCOMPARE(view.annotationColor().redF(), view.annotationColor().blueF());
        // Off the map nothing is drawn yet.
        QVERIFY(!view.hasLayers());

        ShownMap shown;
        PulsingDelegate delegate;
        shown.map->setDelegate(&delegate);
        const auto device = movingAt(22.5431, 114.0579);
        shown.map->addAnnotation(device);
        auto *marker = static_cast<PulsingAnnotationView *>(shown.map->viewForAnnotation(device.get()));
        QVERIFY(marker->hasLayers());
        // Three ring pictures, one for each ring index pulseFrame can report: 0, 1 or 2.
        QCOMPARE(marker->haloImages().size(), 3);
        // Ring pictures: a side of 2 (r + r / 6) points.
        QCOMPARE(marker->haloImages().at(0).deviceIndependentSize().toSize(), QSize(47, 47));
        QCOMPARE(marker->haloImages().at(2).deviceIndependentSize().toSize(), QSize(117, 117));
    }

    // Two 2-second cycles: the three rings a third of the first second each, growing and fading, then
    // nothing for a second.
    void pulseLoopTiming_data()
    {
        // Each row gives a time in seconds, whether a ring shows then, and which ring, for a
        // 1-second pulse followed by a 1-second pause.
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("ring");
        QTest::newRow("start") << 0.0 << true << 0;
        // 0.4 s divided by a third of a second per ring gives 1.2, so ring 1.
        QTest::newRow("second ring") << 0.4 << true << 1;
        QTest::newRow("third ring") << 0.9 << true << 2;
        // 1.5 s lies after the 1-second pulse and before the cycle ends at 2 s, so nothing shows
        // and the ring is -1.
        QTest::newRow("pause") << 1.5 << false << -1;
        QTest::newRow("next cycle") << 2.1 << true << 0;
        // 3600.7 s modulo the 2-second cycle leaves 0.7 s, and 0.7 divided by a third of a second
        // gives 2.1, so ring 2.
        QTest::newRow("much later") << 3600.7 << true << 2;
    }
    void pulseLoopTiming()
    {
        QFETCH(double, seconds);
        QFETCH(bool, visible);
        QFETCH(int, ring);
        // Besides the elapsed seconds, it is given two 1-second timings that match the defaults
        // checked in coloursAndLayers.
        const auto frame = PulsingAnnotationView::pulseFrame(seconds, 1.0, 1.0);
        QCOMPARE(frame.visible, visible);
        QCOMPARE(frame.ring, ring);
    }

    void pulseGrowsAndFades()
    {
        // 0.1 s is 0.3 of the way through ring 0, and 0.9 s is 0.7 of the way through ring 2, so
        // the later sample is further into its own ring and must be larger and fainter.
        const auto early = PulsingAnnotationView::pulseFrame(0.1, 1.0, 1.0);
        const auto late = PulsingAnnotationView::pulseFrame(0.9, 1.0, 1.0);
        QVERIFY(early.scale < late.scale && late.scale <= 1.0);
        QVERIFY(early.opacity > late.opacity && late.opacity >= 0.0);
        // At the start of a ring, the ring has zero size and full opacity.
        QCOMPARE(PulsingAnnotationView::pulseFrame(0.0, 1.0, 1.0).scale, 0.0);
        QCOMPARE(PulsingAnnotationView::pulseFrame(0.0, 1.0, 1.0).opacity, 1.0);
    }

    // While the ring shows the marker repaints about thirty times a second; in the pause it waits for the
    // next cycle; on a hidden map it stops.
    void pulseRunsOnlyWhileTheMapShows()
    {
        ShownMap shown;
        PulsingDelegate delegate;
        shown.map->setDelegate(&delegate);
        const auto device = movingAt(22.5431, 114.0579);
        shown.map->addAnnotation(device);
        auto *marker = static_cast<PulsingAnnotationView *>(shown.map->viewForAnnotation(device.get()));
        QVERIFY(marker->isPulsing());
        // 0.2 s falls inside ring 0, so the next repaint is one frame away.
        marker->setPulseClockForTest(0.2);
        QCOMPARE(marker->nextPulseTickMs(), PulsingAnnotationView::kFrameMs);
        // 1.25 s falls in the pause, which ends at 2 s, so the next tick should be about 750 ms
        // away, give or take 20 ms.
        marker->setPulseClockForTest(1.25);
        QVERIFY(std::abs(marker->nextPulseTickMs() - 750) <= 20);

        // Hiding the map stops the pulse and showing it again restarts it; removing the annotation
        // also stops it.
        shown.map->hide();
        QVERIFY(!marker->isPulsing());
        shown.map->show();
        QVERIFY(marker->isPulsing());
        shown.map->removeAnnotation(device.get());
        QVERIFY(!marker->isPulsing());
    }

    // Only its own annotation's moves; a slide only to a point in view, a jump otherwise.
    void followsOnlyItsOwnAnnotation()
    {
        ShownMap shown;
        // Animations are switched on so that a move within view makes a slide that isSliding can
        // observe; they are switched off again at the end.
        Screen::setAnimationsEnabled(true);
        PulsingDelegate delegate;
        shown.map->setDelegate(&delegate);
        const auto mine = movingAt(22.5431, 114.0579);
        const auto other = movingAt(22.5431, 114.0579);
        shown.map->addAnnotation(mine);
        shown.map->addAnnotation(other);
        auto *marker = static_cast<PulsingAnnotationView *>(shown.map->viewForAnnotation(mine.get()));
        const QPointF start = marker->pos();

        // Both annotations start at the same point, so any movement of this marker could only come
        // from the other annotation's announced move.
        other->setCurrentLocation(MapProjection::fromCoordinate(22.5440, 114.0590));
        NotificationCenter::defaultCenter().post(kMoved, other.get());
        QCOMPARE(marker->pos(), start);

        const auto inView = MapProjection::fromCoordinate(22.5440, 114.0590);
        mine->setCurrentLocation(inView);
        QCOMPARE(marker->pos(), start);   // no announcement, no move
        NotificationCenter::defaultCenter().post(kMoved, mine.get());
        // The announced location is recorded at once, before the slide has finished.
        QCOMPARE(marker->lastReportedLocation(), inView);
        QVERIFY(marker->isSliding());
        // QTRY_VERIFY spins the event loop until the slide ends; after that the marker must sit
        // exactly on the projected point.
        QTRY_VERIFY(!marker->isSliding());
        QCOMPARE(marker->pos(), QPointF(inView.x, inView.y));

        // A point far outside the current view is reached by an immediate jump, and no slide is
        // started.
        const auto farAway = MapProjection::fromCoordinate(30.0, 120.0);
        mine->setCurrentLocation(farAway);
        NotificationCenter::defaultCenter().post(kMoved, mine.get());
        QVERIFY(!marker->isSliding());
        QCOMPARE(marker->pos(), QPointF(farAway.x, farAway.y));
        Screen::setAnimationsEnabled(false);
    }

    // A visible rectangle 1000 map units wide in a view 250 wide, starting at the world's corner: the
    // point (4000, 8000) shows at (1000, 2000), outside the view, so the marker jumps there.
    void placesOnTheMapsOwnPixels()
    {
        ShownMap shown;
        shown.map->resize(250, 400);
        // The 400-pixel height at scale 0.25 spans 1600 map units, so a camera centred on (500,
        // 800) puts the top edge at 0, as the width does for the left edge.
        MapCamera camera(MapProjection::MapPoint{500, 800}, MapCamera::zoomForScale(0.25), QSizeF(250, 400));
        shown.map->setCamera(camera, false);
        QCOMPARE(shown.map->visibleMapRect().topLeft(), QPointF(0, 0));
        QVERIFY(std::abs(shown.map->visibleMapRect().width() - 1000) < 1e-6);
        PulsingDelegate delegate;
        shown.map->setDelegate(&delegate);
        const auto device = std::make_shared<MovingAnnotation>();
        shown.map->addAnnotation(device);
        auto *marker = static_cast<PulsingAnnotationView *>(shown.map->viewForAnnotation(device.get()));
        // setPosition is handed a map point directly, with no notification, and should take the
        // jump path.
        marker->setPosition({4000, 8000});
        QVERIFY(!marker->isSliding());
        // Converting the stored position back through the camera confirms it is kept in map units,
        // not view pixels.
        QCOMPARE(shown.map->pointForMapPoint({marker->pos().x(), marker->pos().y()}), QPointF(1000, 2000));
    }

    void reusedMarkerKeepsItsColour()
    {
        ShownMap shown;
        PulsingDelegate delegate;
        shown.map->setDelegate(&delegate);
        const auto first = movingAt(22.5431, 114.0579);
        shown.map->addAnnotation(first);
        auto *marker = static_cast<PulsingAnnotationView *>(shown.map->viewForAnnotation(first.get()));
        marker->setAnnotationColor(Qt::blue);
        // Removing the annotation returns its marker to the reuse queue, so the next moving
        // annotation should get the same object back.
        shown.map->removeAnnotation(first.get());
        const auto second = movingAt(22.5431, 114.0579);
        shown.map->addAnnotation(second);
        QCOMPARE(shown.map->viewForAnnotation(second.get()), marker);
        // The colour set after creation survives reuse because the delegate tints only new
        // markers; the layers survive too.
        QCOMPARE(marker->annotationColor(), QColor(Qt::blue));
        QVERIFY(marker->hasLayers());
    }

    // The glossy dot's highlights lighten it, but near its centre it shows its own colour.
    void renderedDotShowsItsColour()
    {
        ShownMap shown;
        PulsingDelegate delegate;
        shown.map->setDelegate(&delegate);
        const auto device = movingAt(22.5431, 114.0579);
        shown.map->addAnnotation(device);
        auto *marker = static_cast<PulsingAnnotationView *>(shown.map->viewForAnnotation(device.get()));
        marker->setPulseClockForTest(1.5);   // in the pause: no ring over the dot
        const QImage picture = shown.map->viewport()->grab().toImage();
        const QPoint centre = shown.map->convertCoordinate(device->coordinate()).toPoint();
        const QColor seen = picture.pixelColor(centre + QPoint(1, 1));
        // The sample must be within 50 per channel of dark red, and its red must be over three
        // times the stronger of green and blue, so a washed-out or pale dot fails.
        QVERIFY2(close(seen, kDarkRed, 50), qPrintable(seen.name()));
        QVERIFY(seen.red() > 3 * std::max(seen.green(), seen.blue()));
    }
};

VG_TEST(PulsingAnnotationViewTest)
#include "PulsingAnnotationViewTest.moc"
