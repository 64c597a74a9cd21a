#include "DatePickerView.h"
#include "MovingAnnotation.h"
#include "NavigationItem.h"
#include "Popover.h"
#include "ReplayBar.h"
#include "ReplayProgressStrip.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TrackingFixture.h"

#include <QPushButton>

using namespace TrackingTest;

namespace {

constexpr int kEntries = 4;

int banners(const OnlineTrackVC &track)
{
    return int(track.findChildren<TipAnimationView *>(QStringLiteral("replayEndBanner")).size());
}

bool markerAt(const OnlineTrackVC &track, int entry)
{
    if (!track.movingObject())
        return false;
    const QGeoCoordinate at = track.movingObject()->coordinate();
    const TraceCoordinate fix = traceFix(entry);
    return std::abs(at.latitude() - fix.latitude) < 1e-7 && std::abs(at.longitude() - fix.longitude) < 1e-7;
}

// Whether a timer whose signal the fixture blocks has run out: on a busy machine the 0.05 s replay start may be
// over before the test looks, leaving no other trace.
class Expiries : public QObject
{
public:
    explicit Expiries(const QTimer &timer) { const_cast<QTimer &>(timer).installEventFilter(this); }
    bool any() const { return m_count > 0; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// The replay screen with a loaded trace of kEntries fixes, its start (0.05 s after loading) not yet run.
struct LoadedReplay
{
    LoadedReplay()
        : f(kFamilyCar, TrackingFixture::Host::Pushed, 1, true)
    {
        f.launchAndWaitForRow();
        f.track->applyTraceAnswer(Tool::readTraceAnswer(traceAnswer(kEntries)));
    }

    OnlineTrackVC &track() { return *f.track; }

    TrackingFixture f;
};

} // namespace

// Route replay: the bar, the steps and their end, leaving and coming back, the time window and the
// trace answers.
class RouteReplayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Event sequences and where they leave the replay. Events: start (the delayed start runs), tick, play
    // (the play or pause item), refresh, speed (the slider let go at 2.5), live and replay (the segment),
    // leave and return (another screen over it and back), confirm (a new trace of 2 fixes).
    void sequences_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("paused");
        QTest::addColumn<int>("banners");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("markerEntry");   // -1: no marker
        const auto row = [](const char *name, const QString &events) -> QTestData & {
            return QTest::newRow(name) << events.split(u' ', Qt::SkipEmptyParts);
        };
        row("loaded, not yet started", "") << 0 << false << false << 0 << 0 << 1 << -1;
        row("k of n ticks", "start tick tick") << 2 << true << true << 0 << 0 << 1 << 1;
        row("n ticks reach the last fix", "start tick tick tick tick") << 4 << true << true << 0 << 0 << 1 << 3;
        row("n+1 ticks end with the banner", "start tick tick tick tick tick") << 4 << false << true << 0 << 1 << 1 << 3;
        row("pause skips ticks", "start tick play tick tick") << 1 << true << true << 1 << 0 << 1 << 0;
        row("play resumes", "start tick play tick play tick") << 2 << true << true << 0 << 0 << 1 << 1;
        row("refresh starts from the first fix", "start tick tick tick refresh tick") << 1 << true << true << 0 << 0 << 1 << 0;
        row("refresh while paused plays", "start tick play refresh") << 0 << true << true << 0 << 0 << 1 << -1;
        row("speed keeps the pause", "start tick play speed tick") << 1 << true << true << 1 << 0 << 1 << 0;
        row("speed after the end ends again", "start tick tick tick tick tick speed tick") << 4 << false << true << 0 << 2 << 1 << 3;
        row("play after the end plays on", "start tick tick tick tick tick play") << 4 << true << true << 0 << 1 << 1 << 3;
        row("segment to live stops the steps", "start tick live tick tick") << 1 << false << true << 0 << 0 << 0 << -2;
        row("play after leaving by the segment", "start tick live replay play tick") << 2 << true << true << 0 << 0 << 1 << 1;
        row("leaving stops the steps", "start tick tick leave") << 2 << false << true << 0 << 0 << 1 << -1;
        row("returning redraws the last fix", "start tick tick leave return") << 2 << false << true << 0 << 0 << 1 << 1;
        row("play after returning plays on", "start tick tick leave return play tick") << 3 << true << true << 0 << 0 << 1 << 2;
        row("leaving within 0.05 s", "leave return") << 0 << false << false << 0 << 0 << 1 << -1;
        row("done returns to live", "start tick done") << 0 << false << false << 0 << 0 << 0 << -2;
        row("a new confirm starts from its first fix", "start tick tick tick confirm start tick") << 1 << true << true << 0 << 0 << 1 << 0;
    }

    void sequences()
    {
        QFETCH(QStringList, events);
        QFETCH(int, index);
        QFETCH(bool, running);
        QFETCH(bool, held);
        QFETCH(int, paused);
        QFETCH(int, banners);
        QFETCH(int, model);
        QFETCH(int, markerEntry);
        LoadedReplay replay;
        OnlineTrackVC &track = replay.track();
        QVERIFY(track.player().replayStartTimer().isActive());
        for (const QString &event : std::as_const(events)) {
            if (event == u"start") {
                QVERIFY2(track.player().replayStartTimer().isActive(), "the start is pending");
                track.replayPlay();
            } else if (event == u"tick") {
                track.updateTimer();
            } else if (event == u"play") {
                track.replayPlay();
            } else if (event == u"refresh") {
                track.replayRefresh();
            } else if (event == u"speed") {
                track.didChangeSpeed(250);
            } else if (event == u"live") {
                track.doTapGestureForSegment(50);
            } else if (event == u"replay") {
                track.doTapGestureForSegment(250);
            } else if (event == u"leave") {
                replay.f.host.cover();
            } else if (event == u"return") {
                replay.f.host.uncover();
            } else if (event == u"done") {
                track.replayStop();
            } else if (event == u"confirm") {
                track.applyTraceAnswer(Tool::readTraceAnswer(traceAnswer(2)));
                QCOMPARE(track.player().replayTimeIndex(), 0);
                QVERIFY(!track.player().trackPath());
            }
        }
        QCOMPARE(track.player().replayTimeIndex(), index);
        QCOMPARE(track.player().timerReplay().isActive(), running);
        QCOMPARE(track.player().hasReplayTimer(), held);
        QCOMPARE(track.player().CurrentReplayMode(), paused);
        QCOMPARE(::banners(track), banners);
        QCOMPARE(track.CurrentModel(), model);
        if (markerEntry == -1)
            QVERIFY(!track.movingObject() || !track.player().trackPath());
        else if (markerEntry >= 0)
            QVERIFY(markerAt(track, markerEntry));
        if (held)
            QCOMPARE(track.toolBar()->showsPauseItem(), paused == 0);
        if (track.player().trackList() && index > 0)
            QCOMPARE(track.progressBGView()->progress(), float(index) / float(track.player().trackList()->size()));
    }

    // The step interval follows the speed: (6 - speed) x 0.24 s, the slider holding speed x 100.
    void speedSetsTheInterval_data()
    {
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("2.5") << 250 << 840;
        QTest::newRow("5") << 500 << 240;
        QTest::newRow("1") << 100 << 1200;
    }

    void speedSetsTheInterval()
    {
        QFETCH(int, slider);
        QFETCH(int, intervalMs);
        LoadedReplay replay;
        replay.track().replayPlay();
        QCOMPARE(replay.track().player().timerReplay().interval(), 720);
        replay.track().didChangeSpeed(slider);
        QCOMPARE(replay.track().player().timerReplay().interval(), intervalMs);
        QCOMPARE(Singleton::shared().playerSpeed(), slider / 100.0);
    }

    // Each tick appends to the one line on the map; a fix within 5 m of the last adds no point.
    void ticksAppendToOneLine()
    {
        LoadedReplay replay;
        OnlineTrackVC &track = replay.track();
        track.replayPlay();
        track.updateTimer();
        const std::shared_ptr<MapPolyline> line = track.trackLine();
        QVERIFY(line);
        track.updateTimer();
        track.updateTimer();
        QCOMPARE(track.trackLine(), line);
        QCOMPARE(line->pointCount(), std::size_t(3));
        QCOMPARE(lineCount(*track.mapView()), 1);
        // The first fix sets a region of 0.01 degrees.
        const CoordinateRegion region = track.mapView()->region();
        QVERIFY(std::abs(std::min(region.span.latitudeDelta, region.span.longitudeDelta) - 0.01) < 1e-5);
    }

    // An entry without a coordinate takes its step without moving the marker.
    void unreadableEntriesTakeAStep()
    {
        TrackingFixture f(kFamilyCar, TrackingFixture::Host::Pushed, 1, true);
        f.launchAndWaitForRow();
        const TraceCoordinate fix = traceFix(0);
        const QByteArray entry = "2024-01-10 10:00:10,35.0," + QByteArray::number(fix.latitude, 'f', 6) + ",114.057900,0";
        f.track->applyTraceAnswer(Tool::readTraceAnswer("{\"d\":\"" + entry + ";broken;" + entry + ";\"}"));
        f.track->replayPlay();
        f.track->updateTimer();
        f.track->updateTimer();
        QCOMPARE(f.track->player().replayTimeIndex(), 2);
        QVERIFY(markerAt(*f.track, 0));
        QCOMPARE(f.track->progressBGView()->progress(), 2.0f / 3.0f);
    }

    // The window is checked before anything is sent: an end before the start, or equal to it, is refused
    // with an alert and the panel stays; a valid one is fetched and the panel goes a second later.
    void window_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("alert");
        QTest::newRow("equal") << QStringLiteral("03/01/2024 10:00:00") << QStringLiteral("03/01/2024 10:00:00")
                               << QStringLiteral("end_time_not_equal_start_time");
        QTest::newRow("end earlier") << QStringLiteral("03/01/2024 10:00:00") << QStringLiteral("03/01/2024 09:59:00")
                                     << QStringLiteral("end_time_not_earlier_than_start_time");
        QTest::newRow("valid") << QStringLiteral("03/01/2024 10:00:00") << QStringLiteral("03/01/2024 10:01:00") << QString();
    }

    void window()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, alert);
        TrackingFixture f(kFamilyCar, TrackingFixture::Host::Pushed, 1, true);
        f.launchAndWaitForRow();
        QVERIFY(f.track->replayPopover());
        Helper::saveSettingValue(start, SettingsKeys::startTimeKey(kFamilyCar));
        Helper::saveSettingValue(end, SettingsKeys::endTimeKey(kFamilyCar));
        f.session.sim().scriptFault(QStringLiteral("GetDeviceTraceDataStr"), SimFault::status(200, traceAnswer(3)));
        f.session.sim().clearRequests();
        f.track->datePickerView()->btnConfirm()->click();
        if (!alert.isEmpty()) {
            QCOMPARE(alertMessages(), QStringList{Texts::text(alert)});
            QVERIFY(!f.track->hasBeginToGetTrack());
            QVERIFY(f.requests(QStringLiteral("GetDeviceTraceDataStr")).isEmpty());
            QVERIFY(f.track->replayPopover());
            return;
        }
        QVERIFY(alertMessages().isEmpty());
        QVERIFY(f.track->hasBeginToGetTrack());
        QTRY_COMPARE(f.requests(QStringLiteral("GetDeviceTraceDataStr")).size(), 1);
        QTRY_VERIFY(!f.track->replayPopover());
    }

    // What the screen makes of the trace answers the simulator can send.
    void traceAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");   // empty: the simulator's own trace
        QTest::addColumn<int>("fault");         // -1: the body with status 200
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("loaded");
        const QString none = QStringLiteral("car_no_run_this_time");
        const QString bad = QStringLiteral("bad_netword");
        QTest::newRow("the simulator's trace") << QByteArray() << -1 << QString() << true;
        QTest::newRow("empty text") << QByteArray(R"({"d": ""})") << -1 << none << false;
        QTest::newRow("null") << QByteArray(R"({"d":null})") << -1 << none << false;
        QTest::newRow("blank text") << QByteArray(R"({"d":"  ;"})") << -1 << none << false;
        QTest::newRow("malformed entries only") << QByteArray(R"({"d":"a,b;c;1,2,x,y;"})") << -1 << none << false;
        QTest::newRow("html") << QByteArray() << int(SimFault::Kind::Html) << bad << false;
        QTest::newRow("no d") << QByteArray(R"({"e":"1,2,3,4;"})") << -1 << bad << false;
        QTest::newRow("status 500") << QByteArray() << int(SimFault::Kind::Status) << QString() << false;
        QTest::newRow("dropped") << QByteArray() << int(SimFault::Kind::Drop) << QString() << false;
    }

    void traceAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, fault);
        QFETCH(QString, notice);
        QFETCH(bool, loaded);
        TrackingFixture f(kFamilyCar, TrackingFixture::Host::Pushed, 1, true);
        f.launchAndWaitForRow();
        const QString trace = QStringLiteral("GetDeviceTraceDataStr");
        if (!body.isEmpty())
            f.session.sim().scriptFault(trace, SimFault::status(200, body));
        else if (fault == int(SimFault::Kind::Html))
            f.session.sim().scriptFault(trace, SimFault::html());
        else if (fault == int(SimFault::Kind::Status))
            f.session.sim().scriptFault(trace, SimFault::status(500));
        else if (fault == int(SimFault::Kind::Drop))
            f.session.sim().scriptFault(trace, SimFault::drop());
        // The panel closed after a confirm, as when the trace is asked for.
        f.track->setHasBeginToGetTrack(true);
        QPointer<Popover> panel = f.track->replayPopover();
        panel->dismiss(false);
        QTRY_VERIFY(!panel);
        const Expiries started(f.track->player().replayStartTimer());
        f.track->loadTrackStr();
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.track->player().trackList().has_value(), loaded);
        QCOMPARE(f.track->player().replayStartTimer().isActive() || started.any(), loaded);
        QCOMPARE(f.track->CurrentModel(), 1);
        QCOMPARE(notices(f.track), notice.isEmpty() ? QStringList() : QStringList{Texts::text(notice)});
        // After "did not move" the panel is asked for again once the notice is over; nothing else opens it.
        if (notice == QStringLiteral("car_no_run_this_time"))
            QTRY_VERIFY(f.track->replayPopover());
        else
            QVERIFY(!f.track->replayPopover());
    }

    // Only the newest trace request is applied.
    void onlyTheNewestTraceApplies()
    {
        TrackingFixture f(kFamilyCar, TrackingFixture::Host::Pushed, 1, true);
        f.launchAndWaitForRow();
        const QString trace = QStringLiteral("GetDeviceTraceDataStr");
        // The first answer (the simulator's long trace) comes late, after the second one.
        f.session.sim().scriptFault(trace, SimFault::delay(400), 1);
        f.track->loadTrackStr();
        QTRY_COMPARE(f.requests(trace).size(), 1);
        f.session.sim().scriptFault(trace, SimFault::status(200, traceAnswer(3)), 1);
        f.track->loadTrackStr();
        QTRY_COMPARE(f.requests(trace).size(), 2);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.track->player().trackList()->size(), 3);
    }

    // Closing the panel before any confirm goes back to live; after a confirm the mode stays.
    void closingThePanel()
    {
        TrackingFixture f(kFamilyCar, TrackingFixture::Host::Pushed, 1, true);
        f.launchAndWaitForRow();
        f.track->replayPopover()->dismiss(false);
        QCOMPARE(f.track->CurrentModel(), 0);
        QCOMPARE(f.track->navigationItem()->rightBarButtonItem(), f.track->itemTrackReplay());

        f.track->doTapGestureForSegment(250);
        f.track->setHasBeginToGetTrack(true);
        f.track->replayPopover()->dismiss(false);
        QCOMPARE(f.track->CurrentModel(), 1);
    }

    // While a loaded replay shows, live answers extend the live track but leave the marker and line.
    void liveRowsDuringAReplay()
    {
        LoadedReplay replay;
        OnlineTrackVC &track = replay.track();
        track.replayPlay();
        track.updateTimer();
        track.updateTimer();
        const std::shared_ptr<MapPolyline> line = track.trackLine();
        MobileDeviceAndLocation row = *track.poll().deviceInfo();
        row.OffsetLat = 23.0;
        row.OffsetLng = 114.5;
        track.setOnlineLocation(row);
        QVERIFY(markerAt(track, 1));
        QCOMPARE(track.trackLine(), line);
        QCOMPARE(line->pointCount(), std::size_t(2));
        QVERIFY(OnlineTrackVC::path());
    }
};

VG_TEST(RouteReplayTest)
#include "RouteReplayTest.moc"
