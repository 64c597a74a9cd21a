/*
 * Checks two shared singletons: NetworkActivity counts overlapping begin/end pairs and signals
 * activeChanged only when it crosses zero, and Analytics emits updateChecked once for each
 * checkUpdate call.
 */
#include "Analytics.h"
#include "NetworkActivity.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

class PlatformServicesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void networkActivityCountsOverlappingRequests()
    {
        NetworkActivity &activity = NetworkActivity::shared();
        QSignalSpy changed(&activity, &NetworkActivity::activeChanged);
        // An end() at zero leaves the count at 0 and emits nothing, as the final signal count of
        // two confirms.
        activity.end();
        QCOMPARE(activity.count(), 0);
        activity.begin();
        activity.begin();
        activity.end();
        QVERIFY2(activity.isActive(), "one request still runs");
        activity.end();
        activity.end();
        QVERIFY(!activity.isActive());
        QCOMPARE(activity.count(), 0);
        // Five calls give just two signals: true on the first begin and false on the end that
        // brings the count back to zero.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QCOMPARE(changed.at(1).at(0).toBool(), false);
    }

    void analyticsOnlyRecordsWhatItWasAsked()
    {
        Analytics &analytics = Analytics::shared();
        QSignalSpy checks(&analytics, &Analytics::updateChecked);
        analytics.start(QStringLiteral("0123456789abcdef01234567"), 0);
        analytics.checkUpdate();
        analytics.checkUpdate();
        QVERIFY(analytics.isStarted());
        QCOMPARE(analytics.reportPolicy(), 0);
        QCOMPARE(checks.size(), 2);
    }
};

VG_TEST(PlatformServicesTest)
#include "PlatformServicesTest.moc"
