/*
 * Checks how a MovingAnnotation walks a MapPath: where it starts, what setting its location
 * announces, a one-point path, a timed walk with a second run, and points added or stop called
 * mid-walk. A Log records the annotation's notifications from the default NotificationCenter as a
 * string of letters. The tests compare that string, the current location and the distance
 * travelled. Walks run on timers, so the order of events is awaited with QTRY_COMPARE.
 */
#include "MovingAnnotation.h"
#include "NotificationCenter.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Observers are matched by name, so these strings must equal the names the annotation posts.
const QString kMoved = QStringLiteral("Object Moved Notification");
const QString kEnd = QStringLiteral("Object Reached End of Path Notification");

// The notifications one annotation posts, in order: "M" for a move, "E" for the end.
struct Log : QObject
{
    explicit Log(const MovingAnnotation *annotation)
    {
        for (const QString &name : {kMoved, kEnd}) {
            // One observer per name. The sender check drops posts from any other annotation.
            NotificationCenter::defaultCenter().addObserver(name, this, [this, annotation](const Notification &n) {
                if (n.sender == annotation)
                    word += n.name == kMoved ? u'M' : u'E';
            });
        }
    }
    QString word;
};

// A path along a meridian, 100 m between points.
std::shared_ptr<MapPath> path(int points)
{
    auto track = MapPath::initWithCoordinate(22.5, 114.0);
    for (int i = 1; i < points; ++i)
        track->addCoordinate(22.5 + i * 100.0 / 111195.0, 114.0);
    return track;
}

} // namespace

class MovingAnnotationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void standsOnThePathsFirstPoint()
    {
        MovingAnnotation annotation(path(3));
        QCOMPARE(annotation.currentLocation(), annotation.path()->points()[0]);
        // The coordinate comes back from the projected point, so it is compared within a
        // tolerance, not exactly.
        QVERIFY(std::abs(annotation.coordinate().latitude() - 22.5) < 1e-9);
        QVERIFY(std::abs(annotation.coordinate().longitude() - 114.0) < 1e-9);
        QVERIFY(!annotation.isMoving());
        QCOMPARE(annotation.distanceTravelled(), 0.0);

        annotation.setDeviceName(QStringLiteral("Car"), QStringLiteral("Road 1"));
        // A second call replaces both title and subtitle.
        annotation.setDeviceName(QStringLiteral("Van"), QStringLiteral("Road 2"));
        QCOMPARE(annotation.title(), QStringLiteral("Van"));
        QCOMPARE(annotation.subtitle(), QStringLiteral("Road 2"));
    }

    void settingTheLocationAnnouncesNothing()
    {
        MovingAnnotation annotation;
        Log log(&annotation);
        QSignalSpy changed(&annotation, &MapAnnotation::coordinateChanged);
        annotation.setCurrentLocation(MapProjection::fromCoordinate(10, 20));
        QCOMPARE(log.word, QString());
        // The coordinate signal fires once, yet no move notification is posted.
        QCOMPARE(changed.size(), 1);
    }

    void onePointPathEndsAtOnce()
    {
        MovingAnnotation annotation(path(1));
        Log log(&annotation);
        annotation.start();
        // With no next point the end is posted at once. The annotation then counts as moving but
        // not walking.
        QCOMPARE(log.word, QStringLiteral("E"));
        QVERIFY(annotation.isMoving());
        QVERIFY(!annotation.isWalking());
    }

    // n points: n - 1 moves one step apart, then the end; a second walk starts again at the second point
    // and adds its distance to the first one's.
    void walksThePathOnTheMainThread()
    {
        MovingAnnotation annotation(path(4));
        // Steps 20 ms apart keep the awaited walk short.
        annotation.setStepInterval(20);
        Log log(&annotation);
        annotation.startTracking();
        // The first step happens synchronously inside startTracking; the rest follow on the timer.
        QCOMPARE(log.word, QStringLiteral("M"));   // the first step at once
        QCOMPARE(annotation.currentLocation(), annotation.path()->points()[1]);
        QTRY_COMPARE(log.word, QStringLiteral("MMME"));
        QCOMPARE(annotation.currentLocation(), annotation.path()->points()[3]);
        // Three 100 m steps, with half a metre of tolerance.
        QVERIFY(std::abs(annotation.distanceTravelled() - 300.0) < 0.5);
        QVERIFY(annotation.isMoving());

        annotation.start();
        // Restarting moves straight to the second point again; the distance keeps growing to 600 m
        // rather than resetting.
        QCOMPARE(annotation.currentLocation(), annotation.path()->points()[1]);
        QTRY_COMPARE(log.word, QStringLiteral("MMMEMMME"));
        QVERIFY(std::abs(annotation.distanceTravelled() - 600.0) < 1.0);
    }

    void walksPointsAddedOnTheWayAndStopDoesNotInterrupt()
    {
        auto track = path(2);
        MovingAnnotation annotation(track);
        annotation.setStepInterval(20);
        Log log(&annotation);
        annotation.start();
        // Added after start, so a point appended to a shared path is still walked: two moves, then
        // the end.
        track->addCoordinate(22.51, 114.0);
        // stop clears isMoving at once but lets the walk finish, and the flag stays false
        // afterwards.
        annotation.stop();
        QVERIFY(!annotation.isMoving());
        QTRY_COMPARE(log.word, QStringLiteral("MME"));
        QCOMPARE(annotation.currentLocation(), track->points()[2]);
        QVERIFY(!annotation.isMoving());
    }
};

VG_TEST(MovingAnnotationTest)
#include "MovingAnnotationTest.moc"
