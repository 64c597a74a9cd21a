#include "MessageOperations.h"
#include "ServiceDates.h"
#include "SimulatorTest.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTest>

namespace {
const QString kSchoolBag = QStringLiteral("860000000040001");   // parked at home
const QString kMotorbike = QStringLiteral("860000000060001");   // offline for the last 30 hours

qint64 serviceMs(const QJsonValue &date)
{
    const std::optional<QDateTime> read = Tool::getDateFromStringSince1970(date.toString());
    return read ? read->toMSecsSinceEpoch() : -1;
}

QJsonObject cameraSearch()
{
    return QJsonObject{{QStringLiteral("Opt"), QJsonObject{{QStringLiteral("Loginname"), QStringLiteral("demo")},
                                                           {QStringLiteral("PageIndex"), 1},
                                                           {QStringLiteral("PageSize"), 100}}}};
}
} // namespace

// What the simulator dates follows its present: the moment a test fixed, else the wall clock. The OBD past,
// the alarms and the bills: ReportOperationsTest.
class SimulatorClockTest : public SimulatorTest
{
    Q_OBJECT
private Q_SLOTS:
    void aFixedPresentDatesTheAnswers()
    {
        // Years before the machine's clock, before the paid service of any demo device ended.
        const QDateTime at(QDate(2021, 7, 1), QTime(9, 30));
        const qint64 atMs = at.toMSecsSinceEpoch();
        simulator().setNow(at);

        QCOMPARE(serviceMs(detail(kSchoolBag).value(QLatin1String("ActivityTime"))), atMs);
        QCOMPARE(serviceMs(detail(kMotorbike).value(QLatin1String("ActivityTime"))), atMs - 30 * 3600000LL);

        // A message queued without a time is dated at the present, the waiting ones before it.
        const QString id = MessageOperations::queueMessage(simulator(), QStringLiteral("demo"), QStringLiteral("dealer"), 3,
                                                           QStringLiteral("now"));
        const QJsonArray messages = d(QStringLiteral("PopManyQueryMessage"), {})[QLatin1String("rows")].toArray();
        QVERIFY(messages.size() > 1);
        for (const QJsonValue &message : messages) {
            const qint64 created = serviceMs(message[QLatin1String("CreateTime")]);
            if (message[QLatin1String("_id")].toString() == id)
                QCOMPARE(created, atMs);
            else
                QVERIFY(created > atMs - 7 * 86400000LL && created < atMs);
        }

        const QJsonArray cameras = d(QStringLiteral("SearchEDOGData"), cameraSearch())[QLatin1String("rows")].toArray();
        QVERIFY(!cameras.isEmpty());
        for (const QJsonValue &camera : cameras) {
            const qint64 created = serviceMs(camera[QLatin1String("CreteTime")]);
            QVERIFY(created > atMs - 30 * 86400000LL && created < atMs);
        }

        const QJsonValue info = d(QStringLiteral("GetUserInfo"), {{QStringLiteral("LoginName"), QString()}});
        QCOMPARE(info[QLatin1String("OverDateDevice")].toInt(-1), 0);
    }

    void withoutAFixedPresentTheWallClock()
    {
        simulator().setNow(QDateTime(QDate(2021, 7, 1), QTime(9, 30)));
        simulator().setNow(QDateTime());
        const qint64 before = QDateTime::currentMSecsSinceEpoch() / 60000 * 60000;
        const qint64 activity = serviceMs(detail(kSchoolBag).value(QLatin1String("ActivityTime")));
        QVERIFY(activity >= before && activity <= QDateTime::currentMSecsSinceEpoch());
    }
};

VG_TEST(SimulatorClockTest)
#include "SimulatorClockTest.moc"
