/*
 * Drives a shown MapView with synthetic mouse and touch events and checks it through signal spies.
 * It covers animated region changes and how a press stops them, selecting and deselecting pins by
 * clicks, and telling taps from drags. It also covers the callout bubble and its accessory button,
 * reuse of removed annotation views, the user location staying while annotations go, a touch
 * observer that only watches, and a route view that lets touches through. Pins come from place,
 * and clicks reach them through pinPoint.
 */
#include "Annotation.h"
#include "AnnotationView.h"
#include "CalloutBubble.h"
#include "FakeLocationSource.h"
#include "LocationService.h"
#include "MapTestSupport.h"
#include "PinAnnotationView.h"
#include "RouteView.h"
#include "TestRegistry.h"
#include "TouchObserverRecognizer.h"

#include <QSignalSpy>

namespace {

// Each test pin has a title and a subtitle holding markup.
std::shared_ptr<Annotation> place(double latitude, double longitude, const QString &title)
{
    auto annotation = Annotation::initWithCoordinate2D(QGeoCoordinate(latitude, longitude));
    annotation->setTitle(title);
    annotation->setSubtitle(QStringLiteral("<b>not bold</b>"));
    return annotation;
}

// Where a pin's body is on screen: a little above the coordinate its tip stands on.
QPoint pinPoint(const MapView &map, const MapAnnotation &annotation)
{
    // convertCoordinate gives the tip in view coordinates. The offset is negative because view y
    // grows downward.
    return (map.convertCoordinate(annotation.coordinate()) + QPointF(0, -20)).toPoint();
}

} // namespace

class MapInteractionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void annotationKeepsItsCoordinateAndTexts()
    {
        auto annotation = Annotation::initWithCoordinate2D(QGeoCoordinate(10.5, 20.25));
        annotation->setTitle(QStringLiteral("one"));
        // Setting the title twice: the later value replaces the earlier one.
        annotation->setTitle(QStringLiteral("two"));
        annotation->setSubtitle(QStringLiteral("sub"));
        QCOMPARE(annotation->coordinate().latitude(), 10.5);
        QCOMPARE(annotation->coordinate().longitude(), 20.25);
        QCOMPARE(annotation->title(), QStringLiteral("two"));
        QCOMPARE(annotation->subtitle(), QStringLiteral("sub"));
    }

    // The zoom buttons' step: half the span, the same centre; animated, the map gets there in its time.
    void regionChangesAnimated()
    {
        ShownMap shown;
        MapView &map = *shown.map;
        // Animations are on only for this test, which turns them off again before returning.
        Screen::setAnimationsEnabled(true);
        const CoordinateRegion before = map.region();
        CoordinateRegion half = before;
        half.span.latitudeDelta *= 0.5;
        half.span.longitudeDelta *= 0.5;
        QSignalSpy changed(&map, &MapView::regionDidChange);
        map.setRegion(half, true);
        // Right after setRegion the animation has begun but not finished; QTRY_VERIFY then polls
        // the event loop until it ends.
        QVERIFY(map.isAnimatingRegion());
        QTRY_VERIFY(!map.isAnimatingRegion());
        // One regionDidChange comes for the whole animation, and its first argument reports that
        // it was animated.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        const CoordinateRegion after = map.region();
        QVERIFY(std::abs(after.span.latitudeDelta / before.span.latitudeDelta - 0.5) < 1e-6);
        QVERIFY(std::abs(after.span.longitudeDelta / before.span.longitudeDelta - 0.5) < 1e-6);
        QVERIFY(std::abs(after.center.latitude() - before.center.latitude()) < 1e-9);

        // A drag stops an animation where it is.
        map.setCenterCoordinate(QGeoCoordinate(22.60, 114.10), true);
        // The press alone, before any move, ends the animation begun on the line above.
        QTest::mousePress(shown.surface(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!map.isAnimatingRegion());
        QTest::mouseRelease(shown.surface(), Qt::LeftButton, {}, QPoint(100, 100));
        Screen::setAnimationsEnabled(false);
    }

    void clicksSelectAndDeselect()
    {
        ShownMap shown;
        MapView &map = *shown.map;
        const auto west = place(22.5431, 114.0550, QStringLiteral("West"));
        const auto east = place(22.5431, 114.0610, QStringLiteral("East"));
        map.addAnnotations({west, east});
        QSignalSpy selected(&map, &MapView::didSelectAnnotationView);
        QSignalSpy deselected(&map, &MapView::didDeselectAnnotationView);
        QSignalSpy tapped(&map, &MapView::mapTapped);

        QTest::mouseClick(shown.surface(), Qt::LeftButton, {}, pinPoint(map, *west));
        // Selecting a pin opens the callout bubble and is not reported as a map tap.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(map.selectedAnnotations(), QList<MapAnnotation *>{west.get()});
        QVERIFY(map.calloutBubble());
        QCOMPARE(tapped.size(), 0);

        // Another pin: the first is deselected before the second is selected.
        QTest::mouseClick(shown.surface(), Qt::LeftButton, {}, pinPoint(map, *east));
        // Switching pins gives one deselect, for west's view, before east is selected.
        QCOMPARE(deselected.size(), 1);
        QCOMPARE(deselected.at(0).at(0).value<AnnotationView *>(), map.viewForAnnotation(west.get()));
        QCOMPARE(map.selectedAnnotations(), QList<MapAnnotation *>{east.get()});

        // The map itself: deselects and reports the tap with its coordinate.
        QTest::mouseClick(shown.surface(), Qt::LeftButton, {}, QPoint(160, 400));
        // The click at (160, 400), away from both pins, deselects east and closes the bubble. Per
        // the checks, x 160 lands on longitude 114.0579, and a point lower in the view gives a
        // latitude south of the pins.
        QCOMPARE(deselected.size(), 2);
        QVERIFY(map.selectedAnnotations().isEmpty());
        QVERIFY(!map.calloutBubble());
        QCOMPARE(tapped.size(), 1);
        const QGeoCoordinate where = tapped.at(0).at(0).value<QGeoCoordinate>();
        QVERIFY(std::abs(where.longitude() - 114.0579) < 1e-4);
        QVERIFY(where.latitude() < 22.5431);
    }

    void noTapAfterADrag()
    {
        ShownMap shown;
        MapView &map = *shown.map;
        const auto pin = place(22.5431, 114.0579, QStringLiteral("Here"));
        map.addAnnotation(pin);
        QSignalSpy tapped(&map, &MapView::mapTapped);
        QSignalSpy selected(&map, &MapView::didSelectAnnotationView);
        const QGeoCoordinate before = map.centerCoordinate();

        // Starting on the pin and dragging: the map moves, nothing is selected, no tap.
        const QPoint start = pinPoint(map, *pin);
        // The first move, 15 px, already counts as a drag, so the press on the pin never selects
        // it.
        QTest::mousePress(shown.surface(), Qt::LeftButton, {}, start);
        QTest::mouseMove(shown.surface(), start + QPoint(15, 0));
        QTest::mouseMove(shown.surface(), start + QPoint(60, 30));
        QTest::mouseRelease(shown.surface(), Qt::LeftButton, {}, start + QPoint(60, 30));
        QCOMPARE(tapped.size(), 0);
        QCOMPARE(selected.size(), 0);
        // The content moved right, so the centre is now further west.
        QVERIFY(map.centerCoordinate().longitude() < before.longitude());
        // The content followed the finger.
        const QPointF moved = map.convertCoordinate(pin->coordinate());
        // The pin's coordinate sat at view (160, 240) before the drag; moved by (60, 30), it is
        // now at (220, 270).
        QVERIFY(std::abs(moved.x() - 220) < 0.5 && std::abs(moved.y() - 270) < 0.5);

        // A small wobble is still a tap.
        QTest::mousePress(shown.surface(), Qt::LeftButton, {}, QPoint(40, 400));
        // A move of (2, 1) stays under the drag threshold, so the release still gives a tap.
        QTest::mouseMove(shown.surface(), QPoint(42, 401));
        QTest::mouseRelease(shown.surface(), Qt::LeftButton, {}, QPoint(42, 401));
        QCOMPARE(tapped.size(), 1);
    }

    void calloutShowsTextsAndItsDetailButton()
    {
        ShownMap shown;
        MapView &map = *shown.map;
        const auto pin = place(22.5431, 114.0579, QStringLiteral("Shop"));
        map.addAnnotation(pin);
        // The accessory is set before selecting, so the bubble is built with an accessory area.
        map.viewForAnnotation(pin.get())->setRightCalloutAccessory(AnnotationView::Accessory::DetailDisclosure);
        QSignalSpy accessory(&map, &MapView::calloutAccessoryControlTapped);
        map.selectAnnotation(pin.get(), false);
        CalloutBubble *bubble = map.calloutBubble();
        QVERIFY(bubble);
        QVERIFY(!bubble->accessoryRect().isEmpty());

        // The bubble's position is a map point. Converted to view coordinates, it anchors bodyRect
        // and accessoryRect, which are relative to it.
        const QPointF anchor = map.pointForMapPoint({bubble->pos().x(), bubble->pos().y()});
        // The body is not the button: nothing happens and the selection stays.
        QTest::mouseClick(shown.surface(), Qt::LeftButton, {}, (anchor + bubble->bodyRect().topLeft() + QPointF(8, 8)).toPoint());
        QCOMPARE(accessory.size(), 0);
        QCOMPARE(map.selectedAnnotations().size(), 1);
        // Only a click inside accessoryRect emits calloutAccessoryControlTapped, with the pin's
        // annotation view as its argument.
        QTest::mouseClick(shown.surface(), Qt::LeftButton, {}, (anchor + bubble->accessoryRect().center()).toPoint());
        QCOMPARE(accessory.size(), 1);
        QCOMPARE(accessory.at(0).at(0).value<AnnotationView *>(), map.viewForAnnotation(pin.get()));
    }

    void removedViewsAreReusedAndSelectionEnds()
    {
        ShownMap shown;
        MapView &map = *shown.map;
        const auto first = place(22.5431, 114.0579, QStringLiteral("First"));
        map.addAnnotation(first);
        AnnotationView *view = map.viewForAnnotation(first.get());
        map.selectAnnotation(first.get(), false);
        QSignalSpy deselected(&map, &MapView::didDeselectAnnotationView);
        // Removing the selected annotation deselects it first, with one signal, and closes its
        // bubble.
        map.removeAnnotation(first.get());
        QCOMPARE(deselected.size(), 1);
        QVERIFY(!map.calloutBubble());
        QVERIFY(!map.containsAnnotation(first.get()));

        const auto second = place(22.5440, 114.0590, QStringLiteral("Second"));
        map.addAnnotation(second);
        // The removed view was kept for reuse: the next added annotation gets the same object, now
        // bound to second.
        QCOMPARE(map.viewForAnnotation(second.get()), view);
        QCOMPARE(view->annotation(), second.get());
    }

    void userLocationStaysWhenAnnotationsGo()
    {
        // The service is parented to the map below, so it is deleted with it.
        auto *source = new FakeLocationSource;
        auto *service = new LocationService(source);
        ShownMap shown;
        MapView &map = *shown.map;
        service->setParent(&map);
        map.setLocationService(service);
        // Before any fix, the user location reads 0, 0.
        QCOMPARE(map.userLocationCoordinate(), QGeoCoordinate(0, 0));
        map.setShowsUserLocation(true);
        // Showing the user location starts the source, and turning it off later stops it again.
        QVERIFY(source->isStarted());
        QSignalSpy updated(&map, &MapView::didUpdateUserLocation);
        // A position from the source reaches the map at once, as one didUpdateUserLocation.
        source->setPosition(QGeoCoordinate(22.5431, 114.0579));
        QCOMPARE(updated.size(), 1);
        QVERIFY(map.isUserLocationVisible());

        map.addAnnotation(place(22.5440, 114.0590, QStringLiteral("Pin")));
        // removeAllAnnotations clears the annotation list but leaves the user location and its
        // last coordinate.
        map.removeAllAnnotations();
        QVERIFY(map.annotations().isEmpty());
        QVERIFY(map.isUserLocationVisible());
        QCOMPARE(map.userLocationCoordinate(), QGeoCoordinate(22.5431, 114.0579));

        map.setShowsUserLocation(false);
        QVERIFY(!source->isStarted());
        QVERIFY(!map.isUserLocationVisible());
    }

    void touchObserverWatchesWithoutTakingPart()
    {
        ShownMap shown;
        MapView &map = *shown.map;
        TouchObserverRecognizer observer;
        int began = 0;
        int ended = 0;
        // The observer sees touches but takes none, so the map's own handling runs as before.
        map.addTouchObserver(&observer);
        // Without callbacks it does nothing, and the map still pans.
        const QGeoCoordinate before = map.centerCoordinate();
        QTest::mousePress(shown.surface(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(shown.surface(), QPoint(150, 100));
        QTest::mouseRelease(shown.surface(), Qt::LeftButton, {}, QPoint(150, 100));
        // Dragging right moves the content east, so the centre's longitude falls.
        QVERIFY(map.centerCoordinate().longitude() < before.longitude());

        observer.setTouchesBeganCallback([&](const QList<QEventPoint> &, QEvent *) { ++began; });
        observer.setTouchesEndCallback([&](const QList<QEventPoint> &, QEvent *) { ++ended; });
        QSignalSpy tapped(&map, &MapView::mapTapped);
        // The press runs the began callback at once and the 1 px move runs none. The release then
        // runs the end callback, and the map still reports its tap.
        QTest::mousePress(shown.surface(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(began, 1);
        QCOMPARE(ended, 0);
        QTest::mouseMove(shown.surface(), QPoint(101, 100));
        QCOMPARE(began + ended, 1);   // moves run nothing
        QTest::mouseRelease(shown.surface(), Qt::LeftButton, {}, QPoint(101, 100));
        QCOMPARE(ended, 1);
        QCOMPARE(tapped.size(), 1);   // the map still saw its tap

        // A cancelled touch ends like a lifted one.
        QTouchEvent cancel(QEvent::TouchCancel);
        // The TouchCancel sent straight to the surface is counted by the end callback as a second
        // end.
        QCoreApplication::sendEvent(shown.surface(), &cancel);
        QCOMPARE(ended, 2);
    }

    void routeViewTakesNoTouches()
    {
        ShownMap shown;
        MapView &map = *shown.map;
        // The route view covers the viewport's rect and is added over the map.
        auto *route = new RouteView(map.viewport()->rect());
        map.addSubview(route);
        // addSubview places it on the viewport, not on the map widget itself.
        QCOMPARE(route->parentWidget(), map.viewport());
        // It lets mouse events through to the map, and starts with a null pixmap.
        QVERIFY(route->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(route->pixmap().isNull());
        route->hide();
        // Hiding it does not clear the attribute.
        QVERIFY(route->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
};

VG_TEST(MapInteractionTest)
#include "MapInteractionTest.moc"
