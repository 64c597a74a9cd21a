/*
 * Tests SetKVD913DOpt, which stores vehicle options for a device found by its serial number; they
 * are read back from the KVD913Device_Config object in detail(serial). Accepted sets change only
 * the members sent. Refused sets yield false and store nothing. Malformed bodies yield 500 and
 * also store nothing. The serial constants are devices of the types their comments give: types 13
 * and 21 accept options, while types 2 and 18 refuse them.
 */
#include "SimulatorTest.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

namespace {
const QString kFamilyCar = QStringLiteral("860000000020001");   // type 2
const QString kFamilySuv = QStringLiteral("860000000130001");   // type 13
const QString kTaxi = QStringLiteral("860000000180001");        // type 18
const QString kPickup = QStringLiteral("860000000210001");      // type 21
const QString kConfig = QStringLiteral("KVD913Device_Config");
const QString kOperation = QStringLiteral("SetKVD913DOpt");

// Parses a local MM/dd/yyyy HH:mm:ss time and returns it in the stored "/Date(<milliseconds>)/"
// form. Because the parsed time is local, the number depends on the machine's time zone.
QString serviceDate(const QString &local)
{
    const QDateTime time = QLocale::c().toDateTime(local, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    return QStringLiteral("/Date(%1)/").arg(time.toMSecsSinceEpoch());
}
} // namespace

// The vehicle options of the OBD devices: what is stored, what is refused, what is malformed.
class VehicleOptionOperationsTest : public SimulatorTest
{
    Q_OBJECT

private:
    QJsonValue send(const QJsonObject &body, const QByteArray &cookie = {}) { return d(kOperation, body, cookie); }

    // Yields an empty object when the device has no config, which storesOnlyTheMembersSent treats
    // as a failure.
    QJsonObject config(const QString &serial) { return detail(serial).value(kConfig).toObject(); }

private Q_SLOTS:
    // Each row sends opt; the members listed in changed are then read back, all others keep their value.
    void storesOnlyTheMembersSent_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QJsonObject>("opt");
        QTest::addColumn<QJsonObject>("changed");
        // All nine members in the form sent. In the stored form BuyTime becomes a /Date()/ string
        // and the "True"/"False" texts become booleans, while the rest stay as sent.
        const QJsonObject all{{"CartTId", "m-0042"}, {"Mil", 12345.5}, {"CarCode", "B-77"},
                              {"CarBodyCode", "VIN0001"}, {"BuyTime", "03/15/2024 08:30:00"}, {"AlV1", "False"},
                              {"AlV2", "True"}, {"AlV3", "False"}, {"AlV4", "True"}};
        QJsonObject allStored = all;
        allStored["BuyTime"] = serviceDate(QStringLiteral("03/15/2024 08:30:00"));
        allStored["AlV1"] = false;
        allStored["AlV2"] = true;
        allStored["AlV3"] = false;
        allStored["AlV4"] = true;
        QTest::newRow("all nine, type 21") << kPickup << all << allStored;
        QTest::newRow("all nine, type 13") << kFamilySuv << all << allStored;
        QTest::newRow("one switch") << kPickup << QJsonObject{{"AlV2", "True"}} << QJsonObject{{"AlV2", true}};
        QTest::newRow("empty opt") << kPickup << QJsonObject{} << QJsonObject{};
        // CartTId is accepted as a number and stored as a number.
        QTest::newRow("car type id a number") << kPickup << QJsonObject{{"CartTId", 77}} << QJsonObject{{"CartTId", 77}};
        QTest::newRow("nulls store null")
            << kPickup << QJsonObject{{"CartTId", QJsonValue::Null}, {"BuyTime", QJsonValue::Null}, {"AlV1", QJsonValue::Null}}
            << QJsonObject{{"CartTId", QJsonValue::Null}, {"BuyTime", QJsonValue::Null}, {"AlV1", QJsonValue::Null}};
        QJsonObject allNull;
        for (auto it = all.constBegin(); it != all.constEnd(); ++it)
            allNull.insert(it.key(), QJsonValue::Null);
        QTest::newRow("every member null") << kFamilySuv << allNull << allNull;
        // The unknown member is dropped without refusing the set, and Mil is still stored.
        QTest::newRow("unknown member ignored") << kPickup << QJsonObject{{"Colour", "red"}, {"Mil", 9}}
                                                << QJsonObject{{"Mil", 9}};
    }

    void storesOnlyTheMembersSent()
    {
        QFETCH(QString, serial);
        QFETCH(QJsonObject, opt);
        QFETCH(QJsonObject, changed);
        // The expected config is the current one with the changed members laid over it, so
        // comparing whole objects also proves that every member not sent kept its value.
        QJsonObject expected = config(serial);
        QVERIFY(!expected.isEmpty());
        for (auto it = changed.constBegin(); it != changed.constEnd(); ++it)
            expected.insert(it.key(), it.value());
        QCOMPARE(send({{"Serialnumber", serial}, {"opt", opt}}), QJsonValue(true));
        QCOMPARE(config(serial), expected);
    }

    // Refused: {"d": false}, and nothing of the set is stored, not even its valid members.
    void refusals_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QJsonObject>("opt");
        // These members are valid in themselves, so a refusal in these rows can only come from the
        // serial or the device type.
        const QJsonObject fine{{"AlV1", "False"}, {"Mil", 1}};
        QTest::newRow("type 2") << kFamilyCar << fine;
        QTest::newRow("type 18") << kTaxi << fine;
        QTest::newRow("unknown serial") << "000000000000000" << fine;
        // Switches must be exactly "True" or "False", and BuyTime must match the pattern and name
        // a real date; Mil 1 shows that valid members in the same set are not stored either.
        QTest::newRow("switch lower case") << kPickup << QJsonObject{{"AlV1", "true"}, {"Mil", 1}};
        QTest::newRow("switch other text") << kPickup << QJsonObject{{"AlV3", "on"}, {"Mil", 1}};
        QTest::newRow("date other pattern") << kPickup << QJsonObject{{"BuyTime", "2024-03-15 08:30:00"}, {"Mil", 1}};
        QTest::newRow("date impossible") << kPickup << QJsonObject{{"BuyTime", "13/45/2024 08:30:00"}, {"Mil", 1}};
    }

    void refusals()
    {
        QFETCH(QString, serial);
        QFETCH(QJsonObject, opt);
        // The pickup's config is checked even for rows that send another serial, so nothing may
        // reach it from those sends.
        const QJsonObject before = config(kPickup);
        QCOMPARE(send({{"Serialnumber", serial}, {"opt", opt}}), QJsonValue(false));
        QCOMPARE(config(kPickup), before);
    }

    void malformed_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("no opt") << QJsonObject{{"Serialnumber", kPickup}};
        QTest::newRow("opt null") << QJsonObject{{"Serialnumber", kPickup}, {"opt", QJsonValue::Null}};
        QTest::newRow("opt a text") << QJsonObject{{"Serialnumber", kPickup}, {"opt", "{}"}};
        QTest::newRow("no serial") << QJsonObject{{"opt", QJsonObject{}}};
        QTest::newRow("mileage a text") << QJsonObject{{"Serialnumber", kPickup}, {"opt", QJsonObject{{"Mil", "12"}}}};
        QTest::newRow("switch a boolean") << QJsonObject{{"Serialnumber", kPickup}, {"opt", QJsonObject{{"AlV1", true}}}};
        QTest::newRow("car code a number") << QJsonObject{{"Serialnumber", kPickup}, {"opt", QJsonObject{{"CarCode", 5}}}};
        QTest::newRow("car type id a list")
            << QJsonObject{{"Serialnumber", kPickup}, {"opt", QJsonObject{{"CartTId", QJsonArray{1}}}}};
        // A type-2 device, which refuses valid options with false, gives 500 here, so a badly
        // typed member is detected before the device type is checked.
        QTest::newRow("other family, bad member")
            << QJsonObject{{"Serialnumber", kFamilyCar}, {"opt", QJsonObject{{"Mil", "12"}}}};
    }

    void malformed()
    {
        QFETCH(QJsonObject, body);
        const QJsonObject before = config(kPickup);
        // Malformed bodies yield the value 500, where refusals yield false.
        QCOMPARE(send(body), QJsonValue(500));
        QCOMPARE(config(kPickup), before);
    }

    void needsASession()
    {
        // Posts through client() with an explicitly empty cookie, so the request arrives with no
        // session cookie.
        const TestAnswer answer = client().post(kOperation, {{"Serialnumber", kPickup}, {"opt", QJsonObject{}}},
                                                 QByteArray());
        QCOMPARE(answer.status, 500);
    }
};

VG_TEST(VehicleOptionOperationsTest)
#include "VehicleOptionOperationsTest.moc"
