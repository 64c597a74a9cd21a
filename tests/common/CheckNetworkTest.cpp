/*
 * Tests the network check with a faked reachability probe. The cases cover what the check records
 * in the shared session object, when an error notice or alert appears, and how the real probe and
 * its configured host behave. init() installs a fresh fake and records 0. cleanup() records 0
 * again, drops the probe and removes any alert presenter, so no case sees another's state.
 */
#include "AppConfig.h"
#include "CheckNetwork.h"
#include "FakeReachability.h"
#include "HelperViews.h"
#include "NetworkReachability.h"
#include "NoticeOverlay.h"
#include "Singleton.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The probe is faked; the kind a check records is the session object's.
class CheckNetworkTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_probe = std::make_unique<FakeReachability>();
        CheckNetwork::setReachability(m_probe.get());
        setRecorded(0);
    }
    void cleanup()
    {
        setRecorded(0);
        m_probe.reset();
        CheckNetwork::setAlertPresenter({});
    }

    // The answer is the last known state, given at once; a refresh starts behind it.
    void isExistenceNetwork_data()
    {
        QTest::addColumn<Reachability::Kind>("kind");
        QTest::addColumn<bool>("answer");
        QTest::newRow("flight mode") << Reachability::None << false;
        QTest::newRow("mobile data") << Reachability::MobileData << true;
        QTest::newRow("wifi") << Reachability::WiFi << true;
    }
    void isExistenceNetwork()
    {
        QFETCH(Reachability::Kind, kind);
        QFETCH(bool, answer);
        // 7 is set first, so the later comparison shows that the check wrote the probe's kind over
        // it.
        setRecorded(7);
        m_probe->setKind(kind);
        QCOMPARE(CheckNetwork::isExistenceNetwork(), answer);
        QCOMPARE(recorded(), int(kind));
        QCOMPARE(CheckNetwork::recordedKind(), int(kind));
        // The immediate answer still starts exactly one refresh of the probe.
        QCOMPARE(m_probe->refreshCount(), 1);
    }

    void isWIFIRecordsNothing_data() { isExistenceNetwork_data(); }
    void isWIFIRecordsNothing()
    {
        QFETCH(Reachability::Kind, kind);
        setRecorded(7);
        m_probe->setKind(kind);
        QCOMPARE(CheckNetwork::isWIFI(), kind == Reachability::WiFi);
        // isWIFI answers from the probe but leaves the recorded kind untouched.
        QCOMPARE(recorded(), 7);
    }

    // The waiting form answers with the refreshed state, and not at all once its context is gone.
    void answerAfterRefresh()
    {
        m_probe->setKind(Reachability::WiFi);
        // Held refreshes keep both waiting calls pending until finishRefresh() is called by hand.
        m_probe->setHoldRefreshes(true);
        std::optional<bool> answer;
        auto gone = std::make_unique<QObject>();
        bool goneAnswered = false;
        QObject context;
        CheckNetwork::isExistenceNetwork(&context, [&answer](bool reachable) { answer = reachable; });
        CheckNetwork::isExistenceNetwork(gone.get(), [&goneAnswered](bool) { goneAnswered = true; });
        QVERIFY(!answer);
        // The second call's context is deleted before the refresh ends, so its callback must not
        // run.
        gone.reset();

        m_probe->finishRefresh(Reachability::None);
        // The answer follows the refreshed state, None, rather than the WiFi the probe held when
        // asked, and 0 is recorded.
        QCOMPARE(answer, std::optional<bool>(false));
        QCOMPARE(recorded(), 0);
        QVERIFY(!goneAnswered);

        // One answer per call: a later refresh does not call it again.
        answer.reset();
        m_probe->refresh();
        m_probe->finishRefresh(Reachability::MobileData);
        // Each waiting call is answered once and then dropped.
        QVERIFY(!answer);
    }

    void showNetworkError_data()
    {
        QTest::addColumn<int>("recorded");
        QTest::addColumn<Reachability::Kind>("now");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("refreshes");
        // Recorded 2 with no network now shows the notice. Recorded 0 means the loss is already
        // known, so there is no notice and not even a probe refresh.
        QTest::newRow("network lost") << 2 << Reachability::None << true << 1;
        QTest::newRow("still there") << 1 << Reachability::WiFi << false << 1;
        QTest::newRow("already known to be gone: no probe") << 0 << Reachability::None << false << 0;
    }
    void showNetworkError()
    {
        QFETCH(int, recorded);
        QFETCH(Reachability::Kind, now);
        QFETCH(bool, shown);
        QFETCH(int, refreshes);
        QWidget window;
        window.resize(320, 568);
        window.show();
        setRecorded(recorded);
        m_probe->setKind(now);
        Helper::showNetworkError();
        // The notice is looked for among the children of the shown window.
        const QList<NoticeOverlay *> notices = window.findChildren<NoticeOverlay *>();
        QCOMPARE(notices.size(), shown ? 1 : 0);
        if (shown)
            QCOMPARE(notices.first()->text(), Texts::text(QStringLiteral("bad_netword")));
        QCOMPARE(m_probe->refreshCount(), refreshes);
    }

    // Flight mode: the check records 0, so the next error notice stays away.
    void flightModeThenNetworkError()
    {
        QWidget window;
        window.show();
        setRecorded(2);
        m_probe->setKind(Reachability::None);
        // This check records 0, so the following error notice is skipped, as in the already-known
        // case.
        QVERIFY(!CheckNetwork::isExistenceNetwork());
        Helper::showNetworkError();
        QVERIFY(window.findChildren<NoticeOverlay *>().isEmpty());
    }

    // The alert goes through the presenter the application hands in; the session has no window.
    void reachabilityChanged()
    {
        QList<QStringList> alerts;
        CheckNetwork::setAlertPresenter([&alerts](const QString &title, const QString &message, const QString &button) {
            alerts << QStringList{title, message, button};
        });
        m_probe->setKind(Reachability::MobileData);
        // A change reported by the installed probe records its kind, 1 for mobile data, and a
        // reachable kind raises no alert.
        CheckNetwork::reachabilityChanged(m_probe.get());
        QCOMPARE(recorded(), 1);
        QVERIFY(alerts.isEmpty());

        QObject stranger;
        // A sender that is not a probe, and a null sender, change nothing and raise no alert.
        CheckNetwork::reachabilityChanged(&stranger);
        CheckNetwork::reachabilityChanged(nullptr);
        QVERIFY(alerts.isEmpty());

        FakeReachability lost(Reachability::None);
        // A lost network reported by another probe raises one alert with the error_tip,
        // bad_netword and ok texts, but the recorded kind stays at 1.
        CheckNetwork::reachabilityChanged(&lost);
        const QStringList expected{Texts::text(QStringLiteral("error_tip")), Texts::text(QStringLiteral("bad_netword")),
                                   Texts::text(QStringLiteral("ok"))};
        QCOMPARE(alerts, QList<QStringList>{expected});
        QCOMPARE(recorded(), 1);

        // Without a presenter the lost network is only logged.
        CheckNetwork::setAlertPresenter({});
        CheckNetwork::reachabilityChanged(&lost);
        QCOMPARE(alerts.size(), 1);
    }

    // The real probe against hosts that need no outside network.
    void realProbe_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<Reachability::Kind>("kind");
        QTest::newRow("loopback name") << QStringLiteral("localhost") << Reachability::WiFi;
        QTest::newRow("loopback address") << QStringLiteral("127.0.0.1") << Reachability::WiFi;
        QTest::newRow("no host") << QString() << Reachability::None;
    }
    void realProbe()
    {
        QFETCH(QString, host);
        QFETCH(Reachability::Kind, kind);
        NetworkReachability probe(host);
        QSignalSpy refreshed(&probe, &Reachability::refreshed);
        // The real probe refreshes on its own after construction, and the test allows up to 5
        // seconds for it.
        QVERIFY(refreshed.wait(5000));
        QCOMPARE(probe.kind(), kind);

        // Asking again answers once more, later, with the same verdict.
        probe.refresh();
        probe.refresh();
        QVERIFY(refreshed.wait(5000));
        // Two refresh calls before the wait leave exactly two signals in the spy once it returns,
        // the last carrying the same kind.
        QCOMPARE(refreshed.size(), 2);
        QCOMPARE(refreshed.last().first().value<Reachability::Kind>(), kind);
    }

    void configuredHost_data()
    {
        QTest::addColumn<QString>("probeHost");
        QTest::addColumn<QString>("serviceRoot");
        QTest::addColumn<QString>("host");
        // An explicit probe host wins; otherwise the service root's host is used, and with neither
        // the host is empty.
        QTest::newRow("probe host") << QStringLiteral("probe.example") << QStringLiteral("http://127.0.0.1:8080/")
                                    << QStringLiteral("probe.example");
        QTest::newRow("service host") << QString() << QStringLiteral("http://127.0.0.1:8080/") << QStringLiteral("127.0.0.1");
        QTest::newRow("nothing configured") << QString() << QString() << QString();
    }
    void configuredHost()
    {
        QFETCH(QString, probeHost);
        QFETCH(QString, serviceRoot);
        QFETCH(QString, host);
        // The runtime config is shared by the whole program, so it is saved here and put back
        // after the comparison.
        const RuntimeConfig saved = AppConfig::runtime();
        RuntimeConfig config = saved;
        config.probeHost = probeHost;
        config.serviceRoot = serviceRoot;
        AppConfig::setRuntime(config);
        QCOMPARE(NetworkReachability::configuredHost(), host);
        AppConfig::setRuntime(saved);
    }

    void defaultProbeUsesTheConfiguredHost()
    {
        // With null installed, reachability() builds a default NetworkReachability on the
        // configured host and returns that same object on later calls.
        CheckNetwork::setReachability(nullptr);
        auto *probe = qobject_cast<NetworkReachability *>(&CheckNetwork::reachability());
        QVERIFY(probe);
        QCOMPARE(probe->host(), NetworkReachability::configuredHost());
        QCOMPARE(&CheckNetwork::reachability(), probe);
    }

private:
    // Reads and writes the kind the checks record in the shared Singleton.
    static int recorded() { return Singleton::shared().CurrentNetworkContional(); }
    static void setRecorded(int kind) { Singleton::shared().setCurrentNetworkContional(kind); }

    std::unique_ptr<FakeReachability> m_probe;
};

VG_TEST(CheckNetworkTest)
#include "CheckNetworkTest.moc"
