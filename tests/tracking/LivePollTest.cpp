#include "TestRegistry.h"
#include "TrackingFixture.h"
#include "ValueKinds.h"

#include <QSignalSpy>

using namespace TrackingTest;

// The live poll alone: no screen, no map; "shown" is a flag the test sets.
class LivePollTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A row is handed on before it is counted, and the next poll is armed only while shown. An answer
    // without a row, or one that cannot be read, ends the chain; a failed exchange is tried again.
    void answers_data()
    {
        QTest::addColumn<QString>("serialNumber");
        QTest::addColumn<std::optional<SimFault>>("fault");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("row");
        QTest::addColumn<bool>("rearmed");
        const std::optional<SimFault> none;
        QTest::newRow("row, shown") << kFamilyCar << none << true << true << true;
        QTest::newRow("row, hidden") << kFamilyCar << none << false << true << false;
        QTest::newRow("empty page") << QStringLiteral("999999999999999") << none << true << false << false;
        QTest::newRow("unreadable") << kFamilyCar << std::optional(SimFault::html()) << true << false << false;
        QTest::newRow("status 500") << kFamilyCar << std::optional(SimFault::status(500)) << true << false << true;
        QTest::newRow("dropped") << kFamilyCar << std::optional(SimFault::drop()) << true << false << true;
        QTest::newRow("failed, hidden") << kFamilyCar << std::optional(SimFault::status(500)) << false << false << false;
    }

    void answers()
    {
        QFETCH(QString, serialNumber);
        QFETCH(std::optional<SimFault>, fault);
        QFETCH(bool, shown);
        QFETCH(bool, row);
        QFETCH(bool, rearmed);
        DeviceScreensSession session;
        Singleton::shared().setLastSerialnumber(serialNumber);
        if (fault)
            session.sim().scriptFault(QStringLiteral("GetDeviceList"), *fault);
        LivePoll poll([shown] { return shown; });
        QList<int> countsSeen;
        QString serialSeen;
        connect(&poll, &LivePoll::rowArrived, this, [&](const MobileDeviceAndLocation &arrived) {
            countsSeen.append(poll.fetchCount());
            serialSeen = ValueKinds::display(arrived.Serialnumber);
        });
        poll.load();
        QTRY_VERIFY(!session.sim().requestsFor(QStringLiteral("GetDeviceList")).isEmpty());
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(countsSeen, row ? QList<int>{0} : QList<int>{});
        QCOMPARE(poll.fetchCount(), row ? 1 : 0);
        QCOMPARE(poll.deviceInfo().has_value(), row);
        if (row)
            QCOMPARE(serialSeen, serialNumber);
        QCOMPARE(poll.timer().isActive(), rearmed);
        if (rearmed)
            QCOMPARE(poll.timer().interval(), LivePoll::kPollIntervalMs);
    }

    // A blank device asks nothing; stop() drops the answer under way and the next poll.
    void blankDeviceAndStop()
    {
        DeviceScreensSession session;
        LivePoll poll([] { return true; });
        QSignalSpy noDevice(&poll, &LivePoll::noDevice);
        QSignalSpy rows(&poll, &LivePoll::rowArrived);
        Singleton::shared().setLastSerialnumber(QString());
        poll.load();
        QCOMPARE(noDevice.size(), 1);
        QVERIFY(session.sim().requestsFor(QStringLiteral("GetDeviceList")).isEmpty());

        Singleton::shared().setLastSerialnumber(kFamilyCar);
        poll.load();
        poll.stop();
        QTRY_COMPARE(session.sim().requestsFor(QStringLiteral("GetDeviceList")).size(), 1);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(rows.isEmpty());
        QVERIFY(!poll.deviceInfo());
        QVERIFY(!poll.timer().isActive());
    }
};

VG_TEST(LivePollTest)
#include "LivePollTest.moc"
