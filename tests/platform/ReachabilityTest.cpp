#include "FakeReachability.h"
#include "NotificationCenter.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class ReachabilityTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Changes are posted, with the probe as sender, only while the notifier runs.
    void notifierPostsChanges()
    {
        FakeReachability probe(Reachability::WiFi);
        QObject observer;
        QList<Notification> seen;
        NotificationCenter::defaultCenter().addObserver(Reachability::changedNotification, &observer,
                                                        [&seen](const Notification &n) { seen << n; });
        probe.setKind(Reachability::None);
        QVERIFY(seen.isEmpty());

        probe.startNotifier();
        probe.startNotifier();
        probe.setKind(Reachability::MobileData);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().sender.data(), &probe);
        probe.setKind(Reachability::MobileData);
        QCOMPARE(seen.size(), 1);

        probe.stopNotifier();
        probe.setKind(Reachability::WiFi);
        QCOMPARE(seen.size(), 1);
    }

    // The fake answers like the real probe: later, and once for refreshes that overlap.
    void fakeRefreshes()
    {
        FakeReachability probe(Reachability::WiFi);
        QSignalSpy refreshed(&probe, &Reachability::refreshed);
        probe.refresh();
        probe.refresh();
        QCOMPARE(refreshed.size(), 0);
        QVERIFY(refreshed.wait());
        QCOMPARE(refreshed.size(), 1);
        QCOMPARE(refreshed.first().first().value<Reachability::Kind>(), Reachability::WiFi);
        QCOMPARE(probe.refreshCount(), 2);

        probe.setHoldRefreshes(true);
        probe.refresh();
        // Past the turn of the event loop on which a refresh not held answers.
        bool turned = false;
        QTimer::singleShot(0, &probe, [&turned] { turned = true; });
        QTRY_VERIFY(turned);
        QCOMPARE(refreshed.size(), 1);
        QVERIFY(probe.isRefreshing());
        QSignalSpy changed(&probe, &Reachability::kindChanged);
        probe.finishRefresh(Reachability::None);
        QCOMPARE(refreshed.size(), 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(probe.kind(), Reachability::None);
    }
};

VG_TEST(ReachabilityTest)
#include "ReachabilityTest.moc"
