/*
 * Checks how the navigation screen draws a route on its map and in its scrolling strip of step
 * instructions. Small helpers build routes with known step counts, then count what the map and
 * strip hold: end markers are the MovingAnnotation annotations, step markers every other
 * annotation, and lines the polyline overlays. Each screen gets its route before it is hosted, and
 * the checks wait for the drawing to appear. Pushing and popping another screen then makes it
 * appear again, so the tests can check that the drawing is rebuilt and not added to.
 */
#include "PlacesTestSupport.h"
#include "ScreenHost.h"

#include "Annotation.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "NavigationVC.h"
#include "StepStrip.h"
#include "TestRegistry.h"

#include <QScrollArea>
#include <QTest>

using namespace PlacesTest;


namespace {

// A path of count steps, each a short stretch north from latitude.
RoutePath pathOf(int count, double latitude, const QString &prefix)
{
    RoutePath path;
    for (int i = 0; i < count; ++i) {
        // Each step starts where the previous one ended, 0.001 degrees further north. For example,
        // pathOf(2, 22.54, "a") gives step a1 from 22.5400 to 22.5410 and step a2 from 22.5410 to
        // 22.5420, each written longitude first with four decimals.
        const double from = latitude + i * 0.001;
        path.steps.append({prefix + QString::number(i + 1),
                           QStringLiteral("114.05,%1;114.05,%2").arg(from, 0, 'f', 4).arg(from + 0.001, 0, 'f', 4)});
    }
    return path;
}

Route routeOf(const QList<RoutePath> &paths)
{
    // Origin and destination are fixed, so only the paths vary between tests; an empty list gives
    // a route that has ends but no paths.
    return Route{QGeoCoordinate(22.54, 114.05), QGeoCoordinate(22.56, 114.05), paths};
}

int countOf(const MapView &map, bool moving)
{
    int count = 0;
    // Counts an annotation when its being a MovingAnnotation matches the flag, so true counts the
    // two route ends and false counts the step markers.
    for (const auto &annotation : map.annotations())
        count += (qobject_cast<MovingAnnotation *>(annotation.get()) != nullptr) == moving;
    return count;
}

int lines(const MapView &map)
{
    int count = 0;
    for (const auto &overlay : map.overlays())
        count += overlay->kind() == MapOverlay::Kind::Polyline;
    return count;
}

QStringList stripTexts(const NavigationVC &screen)
{
    const auto *strip = qobject_cast<const StepStrip *>(screen.scrollView()->widget());
    // Gives an empty list when the scroll view's widget is absent or is not a StepStrip, so the
    // comparison never dereferences null.
    return strip ? strip->texts() : QStringList();
}

} // namespace

// The route display: ends, lines, step markers and the instruction strip by route kind.
class NavigationVCTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Turns screen animations off for the whole class, before any test hosts a screen.
    void initTestCase() { Screen::setAnimationsEnabled(false); }

    void drawsByRouteKind_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<qint64>("naviType");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("stepMarkers");
        QTest::addColumn<QStringList>("strip");
        // Walking draws one line for its single path and no step markers, but still lists every
        // step, numbered from 1 and joined to the instruction by a dot.
        QTest::newRow("walking, five steps") << routeOf({pathOf(5, 22.54, QStringLiteral("walk "))}) << qint64(2) << 1 << 0
                                             << QStringList{QStringLiteral("1.walk 1"), QStringLiteral("2.walk 2"),
                                                            QStringLiteral("3.walk 3"), QStringLiteral("4.walk 4"),
                                                            QStringLiteral("5.walk 5")};
        // Driving draws one line per path and one marker per step, 2 + 3 = 5, and the strip
        // numbers straight on across paths, so b1 becomes label 3.
        QTest::newRow("driving, paths of 2 and 3")
            << routeOf({pathOf(2, 22.54, QStringLiteral("a")), pathOf(3, 22.55, QStringLiteral("b"))}) << qint64(0) << 2 << 5
            << QStringList{QStringLiteral("1.a1"), QStringLiteral("2.a2"), QStringLiteral("3.b1"), QStringLiteral("4.b2"),
                           QStringLiteral("5.b3")};
        // Public transport draws only the two ends, with no lines, markers or strip, even though
        // its path has three steps.
        QTest::newRow("public transport: ends only") << routeOf({pathOf(3, 22.54, QStringLiteral("x"))}) << qint64(1) << 0 << 0
                                                     << QStringList{};
        // With no paths at all, only the two ends are expected.
        QTest::newRow("no paths") << routeOf({}) << qint64(0) << 0 << 0 << QStringList{};
        // A path without steps and a step without a readable point draw nothing; an empty instruction no label.
        RoutePath broken;
        broken.steps = {{QStringLiteral("lost"), QStringLiteral("nonsense")}, {QString(), QStringLiteral("114.05,22.54;114.05,22.545")}};
        // The empty path adds nothing. The broken path gives one line and one marker from its
        // readable second step, and one label from its first step, whose point is unreadable but
        // whose instruction is not.
        QTest::newRow("unreadable steps") << routeOf({RoutePath{}, broken}) << qint64(0) << 1 << 1
                                          << QStringList{QStringLiteral("1.lost")};
    }

    void drawsByRouteKind()
    {
        QFETCH(Route, route);
        QFETCH(qint64, naviType);
        QFETCH(int, lineCount);
        QFETCH(int, stepMarkers);
        QFETCH(QStringList, strip);
        // The route, ends and type are all set before HostedScreen shows the screen, so everything
        // is drawn on its first appearance.
        auto *screen = new NavigationVC;
        screen->setRoute(route);
        screen->setFromItem(MapItem{route.origin, QStringLiteral("Home")});
        screen->setToItem(MapItem{route.destination, QString()});
        screen->setNaviType(naviType);
        HostedScreen<NavigationVC> host(screen);
        // Waits until both end markers are present, which shows that drawing has happened, before
        // the exact counts are checked.
        QTRY_COMPARE(countOf(*screen->mapView(), true), 2);
        QCOMPARE(lines(*screen->mapView()), lineCount);
        QCOMPARE(countOf(*screen->mapView(), false), stepMarkers);
        QCOMPARE(stripTexts(*screen), strip);
        // The strip is visible only when it has labels, and each label takes 320 in width, so five
        // labels make it 1600 wide.
        QCOMPARE(screen->scrollView()->isVisible(), !strip.isEmpty());
        if (!strip.isEmpty())
            QCOMPARE(screen->scrollView()->widget()->width(), 320 * int(strip.size()));
        // The start marker carries the start's name, the end none.
        QStringList names;
        for (const auto &annotation : screen->mapView()->annotations()) {
            if (qobject_cast<MovingAnnotation *>(annotation.get()))
                names.append(annotation->title());
        }
        // The expected list also fixes the order: the start marker is added before the end marker.
        QCOMPARE(names, (QStringList{QStringLiteral("Home"), QString()}));
        // Coming back to the screen draws nothing twice.
        host.nav->pushViewController(new Screen, false);
        host.nav->popViewControllerAnimated(false);
        // Counts equal to those of the first appearance show that the old markers, lines and
        // labels were removed before drawing again.
        QCOMPARE(countOf(*screen->mapView(), true), 2);
        QCOMPARE(lines(*screen->mapView()), lineCount);
        QCOMPARE(stripTexts(*screen).size(), strip.size());
    }

    void everyAppearanceDrawsAnew()
    {
        auto *screen = new NavigationVC;
        // The screen is hosted with a five-step walking route, and a second route is set later
        // while it is showing; the checks after the push and pop expect the second route.
        screen->setRoute(routeOf({pathOf(5, 22.54, QStringLiteral("walk "))}));
        screen->setNaviType(NavigationVC::Walking);
        HostedScreen<NavigationVC> host(screen);
        // Five labels show that the first route has been drawn before the map is moved.
        QTRY_COMPARE(stripTexts(*screen).size(), 5);
        // The user moved the map away; on return it is back on the start, with the route as it is now.
        screen->mapView()->setRegion(CoordinateRegion::make(QGeoCoordinate(23.0, 113.0), 0.01, 0.01), false);
        screen->setRoute(routeOf({pathOf(2, 22.54, QStringLiteral("a")), pathOf(1, 22.55, QStringLiteral("b"))}));
        host.nav->pushViewController(new Screen, false);
        host.nav->popViewControllerAnimated(false);
        // Numbering runs on across the two new paths, and the five old walking labels are gone.
        QCOMPARE(stripTexts(*screen), (QStringList{QStringLiteral("1.a1"), QStringLiteral("2.a2"), QStringLiteral("3.b1")}));
        QCOMPARE(screen->stepList().size(), 3);
        QCOMPARE(lines(*screen->mapView()), 2);
        QCOMPARE(countOf(*screen->mapView(), true), 2);
        // The centre is back on the origin's latitude of 22.54, to within 1e-6 degrees.
        QVERIFY(std::abs(screen->mapView()->region().center.latitude() - 22.54) < 1e-6);
        // The strip width follows the new step count: 3 × kStepWidth.
        QCOMPARE(screen->scrollView()->widget()->width(), 3 * NavigationVC::kStepWidth);
    }

    // A long instruction keeps to two lines, the second cut with an ellipsis; a short one is one line.
    void aStepShowsAtMostTwoLines()
    {
        const QString longText = QStringLiteral("Continue along the very long Harbour Road past the old market and the ferry "
                                                "pier, then keep left at the second fork towards the bridge");
        // The StepStrip is built directly, outside any screen, using the screen's step width and
        // strip height.
        const StepStrip strip({QStringLiteral("Turn left"), longText}, NavigationVC::kStepWidth, NavigationVC::kStripHeight);
        QCOMPARE(strip.linesOf(0), QStringList{QStringLiteral("1.Turn left")});
        const QStringList lines = strip.linesOf(1);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.constFirst().startsWith(QStringLiteral("2.Continue")));
        // 0x2026 is the horizontal ellipsis character; on failure, the message shows the second
        // line.
        QVERIFY2(lines.constLast().endsWith(QChar(0x2026)), qPrintable(lines.constLast()));
        for (const QString &line : lines)
            QVERIFY(strip.fontMetrics().horizontalAdvance(line) <= NavigationVC::kStepWidth - 2 * StepStrip::kPadding);
        // The strip is as wide as its labels laid side by side and as tall as the strip height.
        QCOMPARE(strip.size(), QSize(2 * NavigationVC::kStepWidth, NavigationVC::kStripHeight));
    }

    void aStepMarkerStandsOnItsFirstPoint()
    {
        RoutePath path;
        // The polyline lists longitude before latitude, so its first point is latitude 20.25,
        // longitude 10.5.
        path.steps = {{QStringLiteral("turn"), QStringLiteral("10.5,20.25;10.6,20.3")}};
        auto *screen = new NavigationVC;
        screen->setRoute(routeOf({path}));
        screen->setNaviType(NavigationVC::Driving);
        HostedScreen<NavigationVC> host(screen);
        // One step gives exactly one annotation that is not a route end.
        QTRY_COMPARE(countOf(*screen->mapView(), false), 1);
        for (const auto &annotation : screen->mapView()->annotations()) {
            // Checks the position and title of each annotation that casts to Annotation.
            if (qobject_cast<Annotation *>(annotation.get())) {
                QCOMPARE(annotation->coordinate().latitude(), 20.25);
                QCOMPARE(annotation->coordinate().longitude(), 10.5);
                QCOMPARE(annotation->title(), QStringLiteral("turn"));
            }
        }
    }
};

VG_TEST(NavigationVCTest)
#include "NavigationVCTest.moc"
