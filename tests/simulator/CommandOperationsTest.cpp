/*
 * Drives the device command operations through a SimulatorTest fixture that logs in both the demo
 * and the dealer accounts. Each command is posted with a Serialnumber, and the test checks the
 * boolean under "d". familiesServed pairs each command with devices whose type it serves and
 * devices it refuses. Other slots check that malformed members fail with 500 whatever the device,
 * that accepted GPS and power changes show in the next device detail, and that the device password
 * comes from the demo data.
 */
#include "CommandOperations.h"
#include "DemoData.h"
#include "DemoDevices.h"
#include "SimulatorTest.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QTest>

namespace {
// One demo device of each type the command tables need.
const QString kFamilyCar = QStringLiteral("860000000020001");      // type 2
const QString kDeliveryVan = QStringLiteral("860000000030001");    // type 3
const QString kSchoolBag = QStringLiteral("860000000040001");      // type 4
const QString kCompanySedan = QStringLiteral("860000000070001");   // type 7
const QString kFamilySuv = QStringLiteral("860000000130001");      // type 13
const QString kScooter = QStringLiteral("860000000160001");        // type 16
const QString kTaxi = QStringLiteral("860000000180001");           // type 18
const QString kPickup = QStringLiteral("860000000210001");         // type 21
const QString kSpareTracker = QStringLiteral("860000000200001");   // type 20
// The demo devices' command password, as the demo data holds it.
QString devicePassword()
{
    return DemoDevices::builtInDevicePassword();
}
} // namespace

// The device commands of the menu and its popups: who is served, what is stored, what is malformed.
class CommandOperationsTest : public SimulatorTest
{
    Q_OBJECT
public:
    CommandOperationsTest()
        : SimulatorTest(Logins::DemoAndDealer)
    {
    }

private Q_SLOTS:
    void familiesServed_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QStringList>("refused");
        const QJsonObject none;
        // For each command, accepted devices must answer d true and refused ones d false, both
        // with status 200. members holds the command's other required members, valid for that
        // command.
        QTest::newRow("locate") << "KVD007RequestOneSingleLocationReport" << none
                                << QStringList{kFamilyCar, kCompanySedan, kFamilySuv, kTaxi, kPickup}
                                << QStringList{kDeliveryVan, kSchoolBag, kScooter, kSpareTracker};
        // QuenloCall serves only the type 4 device among those tried.
        QTest::newRow("locate 006") << "QuenloCall" << none << QStringList{kSchoolBag}
                                    << QStringList{kFamilyCar, kFamilySuv};
        QTest::newRow("road") << "KVD606SendLuKuang" << none << QStringList{kFamilySuv, kTaxi}
                              << QStringList{kPickup, kFamilyCar};
        QTest::newRow("balance") << "KVD606SendBalance" << none << QStringList{kFamilySuv, kTaxi}
                                 << QStringList{kPickup};
        QTest::newRow("update") << "KVD606UpdateData" << none << QStringList{kFamilySuv} << QStringList{kTaxi};
        // GPS takes IsOpen as lowercase text, radar takes Isopen as "True", and power commands
        // need the device password.
        QTest::newRow("gps") << "KVD007SetGPSOpen" << QJsonObject{{"IsOpen", "false"}}
                             << QStringList{kScooter, kSpareTracker} << QStringList{kFamilyCar, kFamilySuv};
        QTest::newRow("power cut") << "KVD008ElectricClose" << QJsonObject{{"Password", devicePassword()}}
                                   << QStringList{kDeliveryVan} << QStringList{kFamilyCar, kSchoolBag};
        QTest::newRow("radar") << "KVD606Rada" << QJsonObject{{"Isopen", "True"}} << QStringList{kFamilySuv, kTaxi}
                               << QStringList{kPickup, kFamilyCar};
        QTest::newRow("sound") << "KVD007SendSoundCommand" << QJsonObject{{"CommandText", "hello"}}
                               << QStringList{kFamilyCar, kFamilySuv, kTaxi, kSpareTracker}
                               << QStringList{kDeliveryVan, kCompanySedan};
    }

    void familiesServed()
    {
        QFETCH(QString, operation);
        QFETCH(QJsonObject, members);
        QFETCH(QStringList, accepted);
        QFETCH(QStringList, refused);
        // Adds the serial to the row's members and posts. A non-200 answer becomes its status
        // number, so it can never compare equal to true or false.
        const auto send = [&](const QString &serial, const QByteArray &cookie = {}) {
            QJsonObject body = members;
            body.insert(QStringLiteral("Serialnumber"), serial);
            const TestAnswer answer = post(operation, body, cookie);
            return answer.status == 200 ? answer.object().value(QLatin1String("d")) : QJsonValue(answer.status);
        };
        for (const QString &serial : accepted)
            QCOMPARE(send(serial), QJsonValue(true));
        for (const QString &serial : refused)
            QCOMPARE(send(serial), QJsonValue(false));
        // A serial that matches no device is refused the same way, with d false.
        QCOMPARE(send(QStringLiteral("000000000000000")), QJsonValue(false));
        // The dealer is above the demo account, the demo account is not above the dealer.
        QCOMPARE(send(accepted.first(), m_dealer), QJsonValue(true));
    }

    void deviceTheSessionMayNotRead()
    {
        QString dealerOwn;
        // Looks for a type 2 device owned directly by the dealer; the demo account is below the
        // dealer, so it may not command that device.
        for (const DemoDevice &device : DemoDevices::of(simulator()).all()) {
            if (device.LoginName == QLatin1String("dealer") && device.DeviceTypeID == 2) {
                dealerOwn = device.Serialnumber;
                break;
            }
        }
        QVERIFY(!dealerOwn.isEmpty());
        const TestAnswer answer = post(QStringLiteral("KVD007SendSoundCommand"),
                                       {{"Serialnumber", dealerOwn}, {"CommandText", "hello"}});
        // The refusal comes as d false rather than as an error status.
        QCOMPARE(answer.object().value(QLatin1String("d")), QJsonValue(false));
    }

    void malformedBodies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QJsonObject>("body");
        // Each body has a member missing, of the wrong JSON type or with the wrong text. The
        // answer must be a 500 whose Message mentions an invalid value.
        QTest::newRow("no serial") << "KVD007RequestOneSingleLocationReport" << QJsonObject{};
        // A serial sent as a JSON number fails, even with digits that match a device.
        QTest::newRow("serial a number") << "QuenloCall" << QJsonObject{{"Serialnumber", 860000000040001.0}};
        QTest::newRow("gps boolean") << "KVD007SetGPSOpen" << QJsonObject{{"Serialnumber", kScooter}, {"IsOpen", true}};
        QTest::newRow("gps capitalised") << "KVD007SetGPSOpen"
                                         << QJsonObject{{"Serialnumber", kScooter}, {"IsOpen", "True"}};
        QTest::newRow("gps missing") << "KVD007SetGPSOpen" << QJsonObject{{"Serialnumber", kScooter}};
        // The two flags are strict in opposite ways: IsOpen accepts only lowercase "true" or
        // "false", while Isopen rejects "true" and takes "True".
        QTest::newRow("radar lower case") << "KVD606Rada" << QJsonObject{{"Serialnumber", kTaxi}, {"Isopen", "true"}};
        QTest::newRow("radar boolean") << "KVD606Rada" << QJsonObject{{"Serialnumber", kTaxi}, {"Isopen", false}};
        QTest::newRow("power without password") << "KVD008ElectricOpen" << QJsonObject{{"Serialnumber", kDeliveryVan}};
        QTest::newRow("power password number") << "KVD008ElectricOpen"
                                               << QJsonObject{{"Serialnumber", kDeliveryVan}, {"Password", 123456}};
        QTest::newRow("sound without text") << "KVD007SendSoundCommand" << QJsonObject{{"Serialnumber", kFamilyCar}};
        // A body that binds is judged even for a device of another family: the member check comes first.
        QTest::newRow("other family, bad member") << "KVD606Rada"
                                                  << QJsonObject{{"Serialnumber", kFamilyCar}, {"Isopen", 1}};
    }

    void malformedBodies()
    {
        QFETCH(QString, operation);
        QFETCH(QJsonObject, body);
        const TestAnswer answer = post(operation, body);
        QCOMPARE(answer.status, 500);
        QVERIFY(answer.object().value(QLatin1String("Message")).toString().contains(QLatin1String("invalid value")));
    }

    void gpsAcceptedShowsInTheNextDetail()
    {
        const auto gpsState = [&] {
            return detail(kScooter).value(QLatin1String("KVD007Device_Config")).toObject().value(QLatin1String("GPSState"));
        };
        // The scooter's GPS starts off. An accepted IsOpen "true" shows as GPSState 1 in the next
        // detail, and "false" returns it to 0.
        QCOMPARE(gpsState(), QJsonValue(0));
        QCOMPARE(post(QStringLiteral("KVD007SetGPSOpen"), {{"Serialnumber", kScooter}, {"IsOpen", "true"}})
                     .object().value(QLatin1String("d")),
                 QJsonValue(true));
        QCOMPARE(gpsState(), QJsonValue(1));
        post(QStringLiteral("KVD007SetGPSOpen"), {{"Serialnumber", kScooter}, {"IsOpen", "false"}});
        QCOMPARE(gpsState(), QJsonValue(0));
        // A malformed change stores nothing.
        post(QStringLiteral("KVD007SetGPSOpen"), {{"Serialnumber", kScooter}, {"IsOpen", "on"}});
        QCOMPARE(gpsState(), QJsonValue(0));
    }

    void powerNeedsTheDevicePassword()
    {
        const auto isEleOpen = [&] {
            return detail(kDeliveryVan).value(QLatin1String("KVD008_DeviceConfig")).toObject().value(QLatin1String("IsEleOpen"));
        };
        // The van starts with its power on (IsEleOpen 1).
        QCOMPARE(isEleOpen(), QJsonValue(1));
        const auto send = [&](const QString &operation, const QString &password) {
            return post(operation, {{"Serialnumber", kDeliveryVan}, {"Password", password}})
                .object().value(QLatin1String("d"));
        };
        // A wrong or empty password answers d false without an error status and leaves IsEleOpen
        // unchanged.
        QCOMPARE(send(QStringLiteral("KVD008ElectricClose"), QStringLiteral("wrong")), QJsonValue(false));
        QCOMPARE(send(QStringLiteral("KVD008ElectricClose"), QString()), QJsonValue(false));
        QCOMPARE(isEleOpen(), QJsonValue(1));
        // Only the demo data's password closes the power, and opening needs it too.
        QCOMPARE(send(QStringLiteral("KVD008ElectricClose"), devicePassword()), QJsonValue(true));
        QCOMPARE(isEleOpen(), QJsonValue(0));
        QCOMPARE(send(QStringLiteral("KVD008ElectricOpen"), devicePassword()), QJsonValue(true));
        QCOMPARE(isEleOpen(), QJsonValue(1));
    }

    // The password is the demo data's; a data file without one takes the built-in devices' one, and an
    // empty one lets no command through.
    void devicePasswordOfTheDemoData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("tried");
        QTest::addColumn<bool>("accepted");
        // Each row loads its own demo data, with no accounts. Without DevicePassword the built-in
        // one applies. A DevicePassword member replaces it, so the built-in text then stops
        // working.
        QTest::newRow("built in") << QByteArray(R"({"Accounts":[]})") << devicePassword() << true;
        QTest::newRow("built in, other text") << QByteArray(R"({"Accounts":[]})") << "654321" << false;
        QTest::newRow("own") << QByteArray(R"({"Accounts":[],"DevicePassword":"9999"})") << "9999" << true;
        QTest::newRow("own, built-in text") << QByteArray(R"({"Accounts":[],"DevicePassword":"9999"})")
                                            << devicePassword() << false;
        QTest::newRow("empty") << QByteArray(R"({"Accounts":[],"DevicePassword":""})") << QString() << false;
    }

    void devicePasswordOfTheDemoData()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, tried);
        QFETCH(bool, accepted);
        QVERIFY(!devicePassword().isEmpty());
        DemoData demo;
        QVERIFY(demo.loadJson(data));
        // DemoDevices is built straight from the loaded data and the current time, outside any
        // simulator, so only isDevicePassword is exercised.
        DemoDevices devices(demo, QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(devices.isDevicePassword(tried), accepted);
    }

    void commandsNeedASession()
    {
        // Posting through client() with an empty cookie sends no session, and the command is
        // rejected with status 500.
        const TestAnswer answer = client().post(QStringLiteral("KVD606Rada"),
                                                 {{"Serialnumber", kTaxi}, {"Isopen", "True"}}, QByteArray());
        QCOMPARE(answer.status, 500);
    }
};

VG_TEST(CommandOperationsTest)
#include "CommandOperationsTest.moc"
