/*
 * Sends setting operations to the simulator through one wrapper and checks three things: the
 * answer each operation and body gets, the settings a demo device keeps when no answer shows them,
 * and the values the next device detail reports after an accepted set. Table rows pair an
 * operation name and a JSON body with an expected true, false or 500. This covers the wrong device
 * type, refused values, and missing or mistyped members side by side. Serial constants pick demo
 * devices, and the two family keys name the detail sections that stored() reads.
 */
#include "DemoDevices.h"
#include "SimulatorTest.h"
#include "TestRegistry.h"

#include <QTest>

namespace {
// Each serial picks one demo device. A row chooses the serial to decide which device type an
// operation meets, so the same operation can be accepted on one constant and refused on another.
const QString kFamilyCar = QStringLiteral("860000000020001");      // type 2
const QString kDeliveryVan = QStringLiteral("860000000030001");    // type 3
const QString kSchoolBag = QStringLiteral("860000000040001");      // type 4
const QString kMotorbike = QStringLiteral("860000000060001");      // type 6
const QString kFamilySuv = QStringLiteral("860000000130001");      // type 13
const QString kTaxi = QStringLiteral("860000000180001");           // type 18
const QString kPickup = QStringLiteral("860000000210001");         // type 21
const QString kMinibus = QStringLiteral("860000000330001");        // type 33
const QString kTrailer = QStringLiteral("860000000350001");        // type 35
// The demo devices' command password, as the demo data holds it.
QString devicePassword()
{
    // Rows that need a valid password take it from the demo data rather than a literal. A change
    // to the built-in password therefore cannot break the accepted rows; only the deliberately
    // wrong value in the wrong-password row differs from it.
    return DemoDevices::builtInDevicePassword();
}
// Section keys inside a device detail. The 007-style settings are read under the first key and the
// 008-style settings under the second; the two strings differ in more than their digits, so each
// must be used exactly as written.
const QString k007 = QStringLiteral("KVD007Device_Config");
const QString k008 = QStringLiteral("KVD008_DeviceConfig");
} // namespace

// The number and interval settings: who is served, which values are refused, what the next detail shows.
class SettingOperationsTest : public SimulatorTest
{
    Q_OBJECT

private:
    // Every request in this test goes through this wrapper. The table rows compare its result
    // directly against true, false or 500.
    QJsonValue send(const QString &operation, const QJsonObject &body) { return d(operation, body); }

    // Walks detail, then the family section, then the member. If the section is absent, toObject()
    // yields an empty object, and value() then returns an undefined QJsonValue. That never equals
    // an expected string, so a missing section fails the comparison instead of passing silently.
    QJsonValue stored(const QString &serial, const QString &family, const QString &key)
    {
        return detail(serial).value(family).toObject().value(key);
    }

    // Builds a full phone-number body that is accepted on the right device. Tel2 is empty and Tel3
    // carries a leading plus, so one accepted call shows that both forms pass. Rows copy this body
    // and change one member (Password, Opt, Tel4) or remove Tel3 to isolate a single refusal.
    static QJsonObject phoneNumbers(const QString &serial, const QString &tel4)
    {
        return {{"Serialnumber", serial}, {"Password", devicePassword()}, {"Opt", "A"}, {"Tel1", "13800138000"},
                {"Tel2", ""}, {"Tel3", "+8613800138003"}, {"Tel4", tel4}};
    }

private Q_SLOTS:
    // Each row is independent: operation name, request body, expected answer. A false row carries
    // a well-formed body whose value or device type is refused. A 500 row has a member missing,
    // misnamed or of the wrong JSON type, for example ConTimeSpan as the text "30" or Interval as
    // 1.5.
    void answers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QJsonValue>("answer");
        // An empty CenterNum is accepted on type 35 and clears the centre. A comma, a trailing
        // line break or type 2 is refused.
        QTest::newRow("centre 33") << "KVD008SetCenter" << QJsonObject{{"Serialnumber", kMinibus}, {"CenterNum", "123"}}
                                   << QJsonValue(true);
        QTest::newRow("centre clears") << "KVD008SetCenter" << QJsonObject{{"Serialnumber", kTrailer}, {"CenterNum", ""}}
                                       << QJsonValue(true);
        QTest::newRow("centre other family") << "KVD008SetCenter"
                                             << QJsonObject{{"Serialnumber", kFamilyCar}, {"CenterNum", "123"}}
                                             << QJsonValue(false);
        QTest::newRow("centre not a number") << "KVD008SetCenter"
                                             << QJsonObject{{"Serialnumber", kMinibus}, {"CenterNum", "138,1"}}
                                             << QJsonValue(false);
        QTest::newRow("centre final line break") << "KVD008SetCenter"
                                                 << QJsonObject{{"Serialnumber", kMinibus}, {"CenterNum", "123\n"}}
                                                 << QJsonValue(false);
        // With CenterNum absent the answer is 500, not false, so a missing member is told apart
        // from a bad value.
        QTest::newRow("centre missing") << "KVD008SetCenter" << QJsonObject{{"Serialnumber", kMinibus}} << QJsonValue(500);
        QTest::newRow("centre 006") << "QuenloSetCenterNo" << QJsonObject{{"Serialnumber", kSchoolBag}, {"PhoneNum", "+123"}}
                                    << QJsonValue(true);
        QTest::newRow("centre 006 other family") << "QuenloSetCenterNo"
                                                 << QJsonObject{{"Serialnumber", kMotorbike}, {"PhoneNum", "123"}}
                                                 << QJsonValue(false);
        // This operation is accepted with the member spelled "Serialumber". The same body spelled
        // "Serialnumber" gets 500, so the two rows pin the operation to that exact key.
        QTest::newRow("listen 006 own key") << "QuenloSetListen"
                                            << QJsonObject{{"Serialumber", kSchoolBag}, {"PhoneNum", "123"}}
                                            << QJsonValue(true);
        QTest::newRow("listen 006 usual key") << "QuenloSetListen"
                                              << QJsonObject{{"Serialnumber", kSchoolBag}, {"PhoneNum", "123"}}
                                              << QJsonValue(500);
        // Type 35 refuses the listen number, while type 33 accepts it in
        // acceptedValuesShowInTheNextDetail. Acceptance therefore depends on the device type, not
        // just the family section.
        QTest::newRow("listen 35") << "KVD008SetListenNumber"
                                   << QJsonObject{{"Serialnumber", kTrailer}, {"ListenNumber", "123"}} << QJsonValue(false);
        // Type 6 accepts the phone numbers and type 33 refuses them. Type 3 is the base for the
        // wrong-password, wrong-Opt, short-number and missing-Tel3 rows, and it accepts the same
        // body in the detail test, so each of those refusals comes from the single member changed.
        QTest::newRow("phones 6") << "KVD008SetPhoneNumber" << phoneNumbers(kMotorbike, "123") << QJsonValue(true);
        QTest::newRow("phones 33") << "KVD008SetPhoneNumber" << phoneNumbers(kMinibus, "123") << QJsonValue(false);
        QJsonObject wrongPassword = phoneNumbers(kDeliveryVan, "123");
        wrongPassword.insert(QStringLiteral("Password"), QStringLiteral("654321"));
        QTest::newRow("phones wrong password") << "KVD008SetPhoneNumber" << wrongPassword << QJsonValue(false);
        QJsonObject wrongOpt = phoneNumbers(kDeliveryVan, "123");
        wrongOpt.insert(QStringLiteral("Opt"), QStringLiteral("B"));
        QTest::newRow("phones wrong opt") << "KVD008SetPhoneNumber" << wrongOpt << QJsonValue(false);
        // Tel4 "12" is refused where "123" is accepted. The rest of the body matches the accepted
        // base.
        QTest::newRow("phones bad number") << "KVD008SetPhoneNumber" << phoneNumbers(kDeliveryVan, "12") << QJsonValue(false);
        QJsonObject noTel3 = phoneNumbers(kDeliveryVan, "123");
        noTel3.remove(QStringLiteral("Tel3"));
        QTest::newRow("phones missing") << "KVD008SetPhoneNumber" << noTel3 << QJsonValue(500);
        // ConTimeSpan 30 is accepted on type 13 and refused on type 21, although type 21 accepts
        // the over-speed alarm below. The interval 0 row shows zero is refused even on a device
        // that takes the operation.
        QTest::newRow("interval 13") << "KVD007SetTBRENMARKIntervalforContinuousTracking"
                                     << QJsonObject{{"Serialnumber", kFamilySuv}, {"ConTimeSpan", 30}} << QJsonValue(true);
        QTest::newRow("interval 21") << "KVD007SetTBRENMARKIntervalforContinuousTracking"
                                     << QJsonObject{{"Serialnumber", kPickup}, {"ConTimeSpan", 30}} << QJsonValue(false);
        QTest::newRow("interval 0") << "KVD007SetTBRENMARKIntervalforContinuousTracking"
                                    << QJsonObject{{"Serialnumber", kFamilyCar}, {"ConTimeSpan", 0}} << QJsonValue(false);
        QTest::newRow("interval text") << "KVD007SetTBRENMARKIntervalforContinuousTracking"
                                       << QJsonObject{{"Serialnumber", kFamilyCar}, {"ConTimeSpan", "30"}}
                                       << QJsonValue(500);
        QTest::newRow("interval fraction") << "KVD008SetInterval"
                                           << QJsonObject{{"Serialnumber", kMinibus}, {"Interval", 1.5}} << QJsonValue(500);
        QTest::newRow("upload time 18") << "KVD606SetUploadTime" << QJsonObject{{"Serialnumber", kTaxi}, {"time", 60}}
                                        << QJsonValue(true);
        QTest::newRow("upload time 2") << "KVD606SetUploadTime" << QJsonObject{{"Serialnumber", kFamilyCar}, {"time", 60}}
                                       << QJsonValue(false);
        // count 65535 is accepted. Leaving count out, as in the last row, gives 500, so both
        // members are required.
        QTest::newRow("interval 006") << "QuenloSetinterval"
                                      << QJsonObject{{"Serialnumber", kSchoolBag}, {"interval", 10}, {"count", 65535}}
                                      << QJsonValue(true);
        QTest::newRow("speed 21") << "KVD007ConfigOverSpeedAlarm" << QJsonObject{{"Serialnumber", kPickup}, {"Speed", 120}}
                                  << QJsonValue(true);
        QTest::newRow("speed 33 on 007") << "KVD007ConfigOverSpeedAlarm"
                                         << QJsonObject{{"Serialnumber", kMinibus}, {"Speed", 120}} << QJsonValue(false);
        // The 008 over-speed value 50 is refused, but 0 is accepted as off and 90 is accepted in
        // the detail test.
        QTest::newRow("speed 008 below 60") << "KVD008SetOverSpeedAlarm"
                                            << QJsonObject{{"Serialnumber", kMinibus}, {"OverSpeed", 50}}
                                            << QJsonValue(false);
        QTest::newRow("speed 008 off") << "KVD008SetOverSpeedAlarm"
                                       << QJsonObject{{"Serialnumber", kTrailer}, {"OverSpeed", 0}} << QJsonValue(true);
        // Vibration 6 is refused on type 33 and 4 is accepted there in the detail test. Value 2 is
        // refused on type 2, and text "2" gives 500.
        QTest::newRow("vibration 6") << "KVD008SetVibration" << QJsonObject{{"Serialnumber", kMinibus}, {"Vibration", 6}}
                                     << QJsonValue(false);
        QTest::newRow("vibration 2 on 007") << "KVD008SetVibration"
                                            << QJsonObject{{"Serialnumber", kFamilyCar}, {"Vibration", 2}}
                                            << QJsonValue(false);
        QTest::newRow("vibration text") << "KVD008SetVibration"
                                        << QJsonObject{{"Serialnumber", kMinibus}, {"Vibration", "2"}} << QJsonValue(500);
        // Length 40 is refused and 0 is accepted. The detail test shows 100 accepted.
        QTest::newRow("length 40") << "KVD007SetMovementAler" << QJsonObject{{"Serialnumber", kFamilyCar}, {"Length", 40}}
                                   << QJsonValue(false);
        QTest::newRow("length 0") << "KVD007SetMovementAler" << QJsonObject{{"Serialnumber", kFamilySuv}, {"Length", 0}}
                                  << QJsonValue(true);
        QTest::newRow("length missing") << "KVD007SetMovementAler" << QJsonObject{{"Serialnumber", kFamilySuv}}
                                        << QJsonValue(500);
        // ButtonNum 4 is accepted and 5 is refused. ButtonNum as text gives 500, and type 3 is
        // refused outright.
        QTest::newRow("bind key 3") << "KVD007SetAuthorizedPhoneNumber"
                                    << QJsonObject{{"Serialnumber", kFamilySuv}, {"ButtonNum", 4},
                                                   {"phonenumberforreceivingSMS", "123"},
                                                   {"phonenumberforreceivingcall", "123"}}
                                    << QJsonValue(true);
        QTest::newRow("bind button 5") << "KVD007SetAuthorizedPhoneNumber"
                                       << QJsonObject{{"Serialnumber", kFamilySuv}, {"ButtonNum", 5},
                                                      {"phonenumberforreceivingSMS", "123"},
                                                      {"phonenumberforreceivingcall", "123"}}
                                       << QJsonValue(false);
        QTest::newRow("bind 008") << "KVD007SetAuthorizedPhoneNumber"
                                  << QJsonObject{{"Serialnumber", kDeliveryVan}, {"ButtonNum", 1},
                                                 {"phonenumberforreceivingSMS", "123"},
                                                 {"phonenumberforreceivingcall", "123"}}
                                  << QJsonValue(false);
        QTest::newRow("bind button text") << "KVD007SetAuthorizedPhoneNumber"
                                          << QJsonObject{{"Serialnumber", kFamilySuv}, {"ButtonNum", "1"},
                                                         {"phonenumberforreceivingSMS", "123"},
                                                         {"phonenumberforreceivingcall", "123"}}
                                          << QJsonValue(500);
        // The letters "abc" are refused as a wiretap number, while "777" is accepted in the detail
        // test.
        QTest::newRow("wiretap letters") << "KVD007SetTelephoneNumberforWiretapping"
                                         << QJsonObject{{"Serialnumber", kFamilyCar}, {"TelNumber", "abc"}}
                                         << QJsonValue(false);
        QTest::newRow("interval 006 without count") << "QuenloSetinterval"
                                                    << QJsonObject{{"Serialnumber", kSchoolBag}, {"interval", 10}}
                                                    << QJsonValue(500);
    }

    // QJsonValue equality compares type as well as value, so a 500 answer never matches an
    // expected true or false, and the reverse.
    void answers()
    {
        QFETCH(QString, operation);
        QFETCH(QJsonObject, body);
        QFETCH(QJsonValue, answer);
        QCOMPARE(send(operation, body), answer);
    }

    // Type 4 and the OBD upload time: no answer shows them, the demo device keeps the last accepted set;
    // a refused set (member, value) keeps it.
    void heldSettingsKeepTheLastAccepted_data()
    {
        // Each row names the operation, the serial whose held setting is read, an accepted body,
        // the setting that body should leave, and one member with a value that must be refused.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QJsonObject>("held");
        QTest::addColumn<QString>("refusedMember");
        QTest::addColumn<QJsonValue>("refusedValue");
        // PhoneNum "12" is the refused value, so the held "+8613912345678" must survive it.
        QTest::newRow("centre 006") << "QuenloSetCenterNo" << kSchoolBag
                                    << QJsonObject{{"Serialnumber", kSchoolBag}, {"PhoneNum", "+8613912345678"}}
                                    << QJsonObject{{"PhoneNum", "+8613912345678"}} << "PhoneNum" << QJsonValue("12");
        // The body keeps the "Serialumber" spelling that this operation accepts. "5a5" is refused
        // because it contains a letter.
        QTest::newRow("listen 006") << "QuenloSetListen" << kSchoolBag
                                    << QJsonObject{{"Serialumber", kSchoolBag}, {"PhoneNum", "555"}}
                                    << QJsonObject{{"PhoneNum", "555"}} << "PhoneNum" << QJsonValue("5a5");
        // interval 0 is refused, so the held interval 10 and count 65535 stay.
        QTest::newRow("interval 006") << "QuenloSetinterval" << kSchoolBag
                                      << QJsonObject{{"Serialnumber", kSchoolBag}, {"interval", 10}, {"count", 65535}}
                                      << QJsonObject{{"interval", 10}, {"count", 65535}} << "interval" << QJsonValue(0);
        // Type 13 accepts the upload time of 45. The refused -1 must not replace it.
        QTest::newRow("upload time 13") << "KVD606SetUploadTime" << kFamilySuv
                                        << QJsonObject{{"Serialnumber", kFamilySuv}, {"time", 45}}
                                        << QJsonObject{{"time", 45}} << "time" << QJsonValue(-1);
    }

    void heldSettingsKeepTheLastAccepted()
    {
        QFETCH(QString, operation);
        QFETCH(QString, serial);
        QFETCH(QJsonObject, body);
        QFETCH(QJsonObject, held);
        QFETCH(QString, refusedMember);
        QFETCH(QJsonValue, refusedValue);
        // The held settings live in the demo device data for this simulator and are read directly,
        // because no answer or detail shows them.
        DemoDevices &devices = DemoDevices::of(simulator());
        // The check needs the row to start with no accepted set of this operation for this serial;
        // otherwise the later equality could pass on an older value.
        QVERIFY(devices.heldSetting(serial, operation).isEmpty());
        QCOMPARE(send(operation, body), QJsonValue(true));
        QCOMPARE(devices.heldSetting(serial, operation), held);
        // The refused body is the accepted one with a single member replaced. Any false answer is
        // then caused by that value, and the held setting must still equal the first set.
        QJsonObject refused = body;
        refused.insert(refusedMember, refusedValue);
        QCOMPARE(send(operation, refused), QJsonValue(false));
        QCOMPARE(devices.heldSetting(serial, operation), held);
        // No row sends anything for type 21. An empty result there shows the held settings are
        // kept per serial, not shared across devices.
        QVERIFY(devices.heldSetting(kPickup, operation).isEmpty());
    }

    // The sends run in order, each followed by a read of the next detail. The final refusal
    // depends on TIMER already holding 90 from the earlier accepted set.
    void acceptedValuesShowInTheNextDetail()
    {
        QCOMPARE(send(QStringLiteral("KVD008SetCenter"), {{"Serialnumber", kMinibus}, {"CenterNum", "+8613912345678"}}),
                 QJsonValue(true));
        QCOMPARE(stored(kMinibus, k008, QStringLiteral("CenterNum")), QJsonValue(QStringLiteral("+8613912345678")));
        QCOMPARE(send(QStringLiteral("KVD008SetListenNumber"), {{"Serialnumber", kMinibus}, {"ListenNumber", "555"}}),
                 QJsonValue(true));
        QCOMPARE(stored(kMinibus, k008, QStringLiteral("ListenNumber")), QJsonValue(QStringLiteral("555")));
        // Tel2 was sent as an empty string, so SOSNum2 reads as an empty string, not a missing
        // member. Tel1 and Tel4 land in SOSNum1 and SOSNum4 unchanged.
        QCOMPARE(send(QStringLiteral("KVD008SetPhoneNumber"), phoneNumbers(kDeliveryVan, "13911112222")), QJsonValue(true));
        QCOMPARE(stored(kDeliveryVan, k008, QStringLiteral("SOSNum1")), QJsonValue(QStringLiteral("13800138000")));
        QCOMPARE(stored(kDeliveryVan, k008, QStringLiteral("SOSNum2")), QJsonValue(QString()));
        QCOMPARE(stored(kDeliveryVan, k008, QStringLiteral("SOSNum4")), QJsonValue(QStringLiteral("13911112222")));
        QCOMPARE(send(QStringLiteral("KVD007SetTBRENMARKIntervalforContinuousTracking"),
                      {{"Serialnumber", kTaxi}, {"ConTimeSpan", 45}}),
                 QJsonValue(true));
        // Numbers sent as JSON integers come back as strings. ConTimeSpan 45 is read as "45" under
        // intervalTime, and the same holds for TIMER, SPEEDING, VIBRATION, OverSpeed and
        // MoveAlarm.
        QCOMPARE(stored(kTaxi, k007, QStringLiteral("intervalTime")), QJsonValue(QStringLiteral("45")));
        QCOMPARE(send(QStringLiteral("KVD008SetInterval"), {{"Serialnumber", kTrailer}, {"Interval", 90}}), QJsonValue(true));
        QCOMPARE(stored(kTrailer, k008, QStringLiteral("TIMER")), QJsonValue(QStringLiteral("90")));
        QCOMPARE(send(QStringLiteral("KVD008SetOverSpeedAlarm"), {{"Serialnumber", kMinibus}, {"OverSpeed", 90}}),
                 QJsonValue(true));
        QCOMPARE(stored(kMinibus, k008, QStringLiteral("SPEEDING")), QJsonValue(QStringLiteral("90")));
        QCOMPARE(send(QStringLiteral("KVD008SetVibration"), {{"Serialnumber", kMinibus}, {"Vibration", 4}}), QJsonValue(true));
        QCOMPARE(stored(kMinibus, k008, QStringLiteral("VIBRATION")), QJsonValue(QStringLiteral("4")));
        QCOMPARE(send(QStringLiteral("KVD007ConfigOverSpeedAlarm"), {{"Serialnumber", kTaxi}, {"Speed", 130}}),
                 QJsonValue(true));
        QCOMPARE(stored(kTaxi, k007, QStringLiteral("OverSpeed")), QJsonValue(QStringLiteral("130")));
        QCOMPARE(send(QStringLiteral("KVD007SetMovementAler"), {{"Serialnumber", kTaxi}, {"Length", 100}}), QJsonValue(true));
        QCOMPARE(stored(kTaxi, k007, QStringLiteral("MoveAlarm")), QJsonValue(QStringLiteral("100")));
        QCOMPARE(send(QStringLiteral("KVD007SetAuthorizedPhoneNumber"),
                      {{"Serialnumber", kTaxi}, {"ButtonNum", 3}, {"phonenumberforreceivingSMS", "555"},
                       {"phonenumberforreceivingcall", "556"}}),
                 QJsonValue(true));
        // ButtonNum 3 lands under Key2SMSNo and Key2CallNo, one below the button number. The SMS
        // number 555 and the call number 556 are kept apart.
        QCOMPARE(stored(kTaxi, k007, QStringLiteral("Key2SMSNo")), QJsonValue(QStringLiteral("555")));
        QCOMPARE(stored(kTaxi, k007, QStringLiteral("Key2CallNo")), QJsonValue(QStringLiteral("556")));
        QCOMPARE(send(QStringLiteral("KVD007SetTelephoneNumberforWiretapping"), {{"Serialnumber", kTaxi}, {"TelNumber", "777"}}),
                 QJsonValue(true));
        QCOMPARE(stored(kTaxi, k007, QStringLiteral("ListenNum")), QJsonValue(QStringLiteral("777")));
        // A refused value changes nothing.
        QCOMPARE(send(QStringLiteral("KVD008SetInterval"), {{"Serialnumber", kTrailer}, {"Interval", -1}}),
                 QJsonValue(false));
        // Interval -1 was refused just before, and TIMER still reads "90", the value left by the
        // accepted set earlier in this method.
        QCOMPARE(stored(kTrailer, k008, QStringLiteral("TIMER")), QJsonValue(QStringLiteral("90")));
    }
};

// Registers the class with the test registry so the simulator test run picks it up.
VG_TEST(SettingOperationsTest)
#include "SettingOperationsTest.moc"
