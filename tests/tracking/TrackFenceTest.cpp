#include "TestRegistry.h"
#include "TrackingFixture.h"

#include <QSignalSpy>

using namespace TrackingTest;

namespace {

const QString kDetail = QStringLiteral("GetDeviceDetial");

} // namespace

// The fence alone: no screen, no map; what it reports is what the map would draw.
class TrackFenceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The stored fence is due once the answer's handler has returned; a newer load or an invalidation
    // drops an older answer and the circle it queued.
    void onlyTheNewestLoadReports()
    {
        DeviceScreensSession session;
        Singleton::shared().setLastSerialnumber(kFamilyCar);
        TrackFence fence;
        QSignalSpy started(&fence, &TrackFence::circlesGone);
        QSignalSpy due(&fence, &TrackFence::circleDue);
        fence.load();
        QCOMPARE(started.size(), 1);
        QVERIFY(due.wait());
        QCOMPARE(due.size(), 1);
        QCOMPARE(due.first().at(2).toDouble(), 300.0);
        QVERIFY(fence.deviceDetail());

        session.sim().scriptFault(kDetail, SimFault::delay(200), 1);
        fence.load();
        fence.load();
        QTRY_COMPARE(due.size(), 2);
        fence.load();
        fence.invalidate();
        QTRY_COMPARE(session.sim().requestsFor(kDetail).size(), 4);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCoreApplication::processEvents();
        QCOMPARE(due.size(), 2);
    }

    // No device: nothing asked. A failed load says so and reports no circle.
    void noDeviceAndFailure()
    {
        DeviceScreensSession session;
        TrackFence fence;
        QSignalSpy noDevice(&fence, &TrackFence::noDevice);
        QSignalSpy failed(&fence, &TrackFence::loadFailed);
        QSignalSpy due(&fence, &TrackFence::circleDue);
        fence.load();
        QCOMPARE(noDevice.size(), 1);
        Singleton::shared().setLastSerialnumber(kFamilyCar);
        session.sim().scriptFault(kDetail, SimFault::status(500));
        fence.load();
        QVERIFY(failed.wait());
        QCoreApplication::processEvents();
        QVERIFY(due.isEmpty());
        QCOMPARE(session.sim().requestsFor(kDetail).size(), 1);
    }

    // A failed load keeps the record of the one before and reports no circle; a "d" without a record is a
    // device without a stored fence, not a failure.
    void aLaterLoad_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<bool>("failed");
        QTest::newRow("500") << SimFault::status(500) << true;
        QTest::newRow("html page") << SimFault::html() << true;
        QTest::newRow("no d") << SimFault::status(200, R"({"Message":"error"})") << true;
        QTest::newRow("d null") << SimFault::nullD() << false;
    }

    void aLaterLoad()
    {
        QFETCH(SimFault, fault);
        QFETCH(bool, failed);
        DeviceScreensSession session;
        Singleton::shared().setLastSerialnumber(kFamilyCar);
        TrackFence fence;
        QSignalSpy due(&fence, &TrackFence::circleDue);
        fence.load();
        QVERIFY(due.wait());
        const std::shared_ptr<Device> held = fence.deviceDetail();
        QVERIFY(held);

        QSignalSpy failures(&fence, &TrackFence::loadFailed);
        session.sim().scriptFault(kDetail, fault, 1);
        fence.load();
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCoreApplication::processEvents();
        QCOMPARE(failures.size(), failed ? 1 : 0);
        QCOMPARE(due.size(), 1);
        QCOMPARE(fence.deviceDetail(), failed ? held : nullptr);
    }

    // Arming reports a 500 m circle at the row's display pair, disarming that the circles go; without a row
    // nothing is sent.
    void armAndDisarm()
    {
        DeviceScreensSession session;
        Singleton::shared().setLastSerialnumber(kFamilyCar);
        TrackFence fence;
        QSignalSpy due(&fence, &TrackFence::circleDue);
        QSignalSpy gone(&fence, &TrackFence::circlesGone);
        fence.arm(std::nullopt);
        fence.disarm(std::nullopt);
        MobileDeviceAndLocation row;
        row.Serialnumber = kFamilyCar;
        row.OffsetLat = 22.5031;
        row.OffsetLng = 114.0052;
        fence.arm(row);
        QVERIFY(due.wait());
        QCOMPARE(due.first(), (QVariantList{22.5031, 114.0052, double(TrackFence::kArmRadius)}));
        closeAlerts();
        fence.disarm(row);
        QVERIFY(gone.wait());
        closeAlerts();
        QCOMPARE(session.sim().requestsFor(QStringLiteral("SheFang")).size(), 1);
        QCOMPARE(session.sim().requestsFor(QStringLiteral("CheFang")).size(), 1);
    }
};

VG_TEST(TrackFenceTest)
#include "TrackFenceTest.moc"
