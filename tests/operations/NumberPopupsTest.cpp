/*
 * Tests CenterNumberVC and ListenNumberVC against the popup fixture. For each device type it
 * checks which operation and body they send, and whether the accepted number is written back into
 * the record's KVD008 config and shown on reopening. It also checks how refused input, a missing
 * or wrong device password and service faults end. CommandInputs::phoneNumber is checked on its
 * own first, since both popups apply it before sending. Fault tests script the simulator for one
 * operation and also check that the NetworkActivity counter returns to zero.
 */
#include "OperationsFixture.h"

#include "CenterNumberVC.h"
#include "CommandInputs.h"
#include "CommandPopups.h"
#include "FaultRows.h"
#include "ListenNumberVC.h"
#include "NetworkActivity.h"
#include "TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

using namespace OperationsTest;

namespace {

// A record as the device menu holds it, with both number families filled.
std::shared_ptr<Device> numberRecord(const QString &serial, int typeId)
{
    // Sets centerNum, listenNumber and the four SOS numbers, with sOSNum2 null. The listen popup
    // of types 3 and 6 shows sOSNum4 and sends all four SOS numbers.
    auto device = std::make_shared<Device>();
    device->serialNumber = serial;
    device->deviceTypeID = typeId;
    device->kVD008DeviceConfig = std::make_shared<SKVD008Config>();
    device->kVD008DeviceConfig->centerNum = QStringLiteral("13800000001");
    device->kVD008DeviceConfig->listenNumber = QStringLiteral("13800000002");
    device->kVD008DeviceConfig->sOSNum1 = QStringLiteral("13800000011");
    device->kVD008DeviceConfig->sOSNum2 = QJsonValue(QJsonValue::Null);
    device->kVD008DeviceConfig->sOSNum3 = QStringLiteral("+8613800000013");
    device->kVD008DeviceConfig->sOSNum4 = QStringLiteral("13800000014");
    return device;
}

// The service's ways of failing, by name.
const std::vector<std::pair<const char *, SimFault>> &faults()
{
    // Built once and kept in this order; centerFailureKeepsTheNumber_data uses each index as its
    // data value and each name as its row name.
    static const std::vector<std::pair<const char *, SimFault>> all{
        {"500", SimFault::status(500)}, {"html", SimFault::html()},
        {"drop", SimFault::drop()},     {"no answer", SimFault::noAnswer()}, {"endless", SimFault::endless()},
    };
    return all;
}

const QString kMinibus = QStringLiteral("860000000330001");   // type 33
const QString kTrailer = QStringLiteral("860000000350001");   // type 35

} // namespace

// The centre and listen number popups: what each sends for which family, what it writes back, and the
// numbers it refuses before sending.
class NumberPopupsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PopupFixture> m_f;

private Q_SLOTS:
    void init() { m_f = std::make_unique<PopupFixture>(); }
    void cleanup() { m_f.reset(); }

    void phoneNumberRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("sent");
        // The rule trims first and accepts 3 to 20 digits with an optional leading plus. A lone
        // plus or any other character is refused. Empty or blank input is accepted as an empty
        // number, which clears the stored one.
        QTest::newRow("trimmed") << " 13800138000 " << true << "13800138000";
        QTest::newRow("plus") << "+8613800138000" << true << "+8613800138000";
        QTest::newRow("comma") << "138,1" << false << "";
        QTest::newRow("too short") << "12" << false << "";
        QTest::newRow("shortest") << "123" << true << "123";
        QTest::newRow("longest") << "12345678901234567890" << true << "12345678901234567890";
        QTest::newRow("too long") << "123456789012345678901" << false << "";
        QTest::newRow("letters") << "phone" << false << "";
        QTest::newRow("plus alone") << "+" << false << "";
        QTest::newRow("empty clears") << "" << true << "";
        QTest::newRow("blank clears") << "   " << true << "";
    }

    void phoneNumberRule()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, sent);
        const std::optional<QString> number = CommandInputs::phoneNumber(typed);
        QCOMPARE(number.has_value(), accepted);
        if (accepted)
            QCOMPARE(*number, sent);
    }

    void center_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("writesBack");
        // Types 3, 6, 33 and 35 set CenterNum through KVD008SetCenter and store it. Type 4 sends
        // PhoneNum through QuenloSetCenterNo without storing it. Types 2 and 21 close without a
        // request.
        QTest::newRow("3") << kDeliveryVan << 3 << "KVD008SetCenter" << "CenterNum" << true;
        QTest::newRow("6") << kMotorbike << 6 << "KVD008SetCenter" << "CenterNum" << true;
        QTest::newRow("33") << kMinibus << 33 << "KVD008SetCenter" << "CenterNum" << true;
        QTest::newRow("35") << kTrailer << 35 << "KVD008SetCenter" << "CenterNum" << true;
        QTest::newRow("4") << kSchoolBag << 4 << "QuenloSetCenterNo" << "PhoneNum" << false;
        QTest::newRow("2 sends nothing") << kFamilyCar << 2 << "" << "" << false;
        QTest::newRow("21 sends nothing") << kPickup << 21 << "" << "" << false;
    }

    void center()
    {
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(QString, operation);
        QFETCH(QString, member);
        QFETCH(bool, writesBack);
        const std::shared_ptr<Device> device = numberRecord(serial, typeId);
        auto *popup = m_f->show<CenterNumberVC>(PopupKind::CenterNumber, device);
        QVERIFY(popup);
        QCOMPARE(popup->titleLabel()->text(), text("center_number") + text("setting"));
        // Only the types that read centerNum show it; type 4 and the types that send nothing start
        // empty.
        QCOMPARE(popup->centerNumberText()->text(), typeId == 4 || operation.isEmpty() ? QString() : "13800000001");
        // Surrounding spaces are trimmed, so the body carries +8613912345678.
        popup->centerNumberText()->setText(QStringLiteral(" +8613912345678 "));
        popup->doneBtn()->click();
        QVERIFY(!ModalPopup::shared()->isShowing());
        if (operation.isEmpty()) {
            m_f->expectNoRequest();
            return;
        }
        // One request is in flight right after the click, and the counter must be back to 0 once
        // the success alert has appeared.
        QCOMPARE(NetworkActivity::shared().count(), 1);
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        QCOMPARE(NetworkActivity::shared().count(), 0);
        const QList<RecordedRequest> sent = m_f->requests(operation);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json.toObject(), (QJsonObject{{"Serialnumber", serial}, {member, "+8613912345678"}}));
        // Type 4 sends the number but leaves the stored 13800000001, and it is not reopened.
        QCOMPARE(device->kVD008DeviceConfig->centerNum.toString(),
                 writesBack ? QStringLiteral("+8613912345678") : QStringLiteral("13800000001"));
        if (!writesBack)
            return;
        closeAlerts();
        auto *again = m_f->show<CenterNumberVC>(PopupKind::CenterNumber, device);
        QCOMPARE(again->centerNumberText()->text(), QStringLiteral("+8613912345678"));
    }

    // A stored number that is only spaces and tabs shows as an empty field.
    void blankStoredNumberShowsEmpty_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("stored");
        // Two blank forms times three popup and type pairs give six rows, each named with its form
        // through the addRow format.
        for (const auto &[name, stored] : {std::pair("spaces", "   "), std::pair("tab", " \t")}) {
            QTest::addRow("centre 33, %s", name) << int(PopupKind::CenterNumber) << 33 << QString::fromLatin1(stored);
            QTest::addRow("listen 3, %s", name) << int(PopupKind::ListenNumber) << 3 << QString::fromLatin1(stored);
            QTest::addRow("listen 33, %s", name) << int(PopupKind::ListenNumber) << 33 << QString::fromLatin1(stored);
        }
    }

    void blankStoredNumberShowsEmpty()
    {
        QFETCH(int, kind);
        QFETCH(int, typeId);
        QFETCH(QString, stored);
        const std::shared_ptr<Device> device = numberRecord(kMinibus, typeId);
        SKVD008Config &config = *device->kVD008DeviceConfig;
        // All three numbers a popup could show get the blank, so whichever one the type reads must
        // show empty.
        config.centerNum = config.listenNumber = config.sOSNum4 = stored;
        if (PopupKind(kind) == PopupKind::CenterNumber) {
            QCOMPARE(m_f->show<CenterNumberVC>(PopupKind::CenterNumber, device)->centerNumberText()->text(), QString());
        } else {
            QCOMPARE(m_f->show<ListenNumberVC>(PopupKind::ListenNumber, device)->phoneNumberText()->text(), QString());
        }
    }

    void centerFailureKeepsTheNumber_data()
    {
        QTest::addColumn<int>("fault");
        for (int n = 0; n < int(faults().size()); ++n)
            QTest::newRow(faults().at(std::size_t(n)).first) << n;
    }

    void centerFailureKeepsTheNumber()
    {
        QFETCH(int, fault);
        // A deadline of kFaultDeadlineMs lets the faults that never answer end as failures; it is
        // set back to 0 at the end.
        CommandSender::setDeadline(kFaultDeadlineMs);
        m_f->session.sim().scriptFault(QStringLiteral("KVD008SetCenter"), faults().at(std::size_t(fault)).second);
        const std::shared_ptr<Device> device = numberRecord(kMinibus, 33);
        auto *popup = m_f->show<CenterNumberVC>(PopupKind::CenterNumber, device);
        popup->centerNumberText()->setText(QStringLiteral("13912345678"));
        popup->done();
        QTRY_COMPARE(alertMessages(), QStringList{text("failure")});
        // Whatever the fault, the activity counter drops back to 0 and the stored centre number
        // stays.
        QCOMPARE(NetworkActivity::shared().count(), 0);
        QCOMPARE(device->kVD008DeviceConfig->centerNum.toString(), QStringLiteral("13800000001"));
        CommandSender::setDeadline(0);
    }

    void centerRefusedNumberStaysOpen()
    {
        const std::shared_ptr<Device> device = numberRecord(kDeliveryVan, 3);
        auto *popup = m_f->show<CenterNumberVC>(PopupKind::CenterNumber, device);
        popup->centerNumberText()->setText(QStringLiteral("138,1"));
        // The comma makes the number invalid, so the popup stays open with a notice and nothing is
        // sent.
        popup->done();
        QVERIFY(ModalPopup::shared()->isShowing());
        QCOMPARE(notices(popup), QStringList{text("phone_number_invalid")});
        m_f->expectNoRequest();
        QCOMPARE(device->kVD008DeviceConfig->centerNum.toString(), QStringLiteral("13800000001"));
    }

    void centerRefusedByTheService()
    {
        // The device's family is checked by the service too: the record says 3, the device is type 2.
        auto *popup = m_f->show<CenterNumberVC>(PopupKind::CenterNumber, numberRecord(kFamilyCar, 3));
        popup->centerNumberText()->setText(QStringLiteral("13912345678"));
        popup->done();
        QTRY_COMPARE(alertMessages(), QStringList{text("failure")});
    }
    void listen_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QJsonObject>("body");
        // The number typed into every listen popup in this table.
        const QString typed = QStringLiteral("13912345678");
        // Types 3 and 6 send the listen number as Tel4 among the record's SOS numbers. The null
        // sOSNum2 becomes an empty Tel2, and the built-in password and Opt A are added.
        const QJsonObject family{{"Password", DemoDevices::builtInDevicePassword()},
                                 {"Opt", "A"},
                                 {"Tel1", "13800000011"},
                                 {"Tel2", ""},
                                 {"Tel3", "+8613800000013"},
                                 {"Tel4", typed}};
        QJsonObject van = family;
        van.insert(QStringLiteral("Serialnumber"), kDeliveryVan);
        QJsonObject motorbike = family;
        motorbike.insert(QStringLiteral("Serialnumber"), kMotorbike);
        QTest::newRow("3") << kDeliveryVan << 3 << "13800000014" << "KVD008SetPhoneNumber" << van;
        QTest::newRow("6") << kMotorbike << 6 << "13800000014" << "KVD008SetPhoneNumber" << motorbike;
        // Type 4 starts empty, sends PhoneNum through QuenloSetListen and stores nothing, so it
        // reopens empty. Type 33 shows and sets listenNumber, and type 35 sends nothing.
        QTest::newRow("4") << kSchoolBag << 4 << "" << "QuenloSetListen"
                           << QJsonObject{{"Serialumber", kSchoolBag}, {"PhoneNum", typed}};
        QTest::newRow("33") << kMinibus << 33 << "13800000002" << "KVD008SetListenNumber"
                            << QJsonObject{{"Serialnumber", kMinibus}, {"ListenNumber", typed}};
        QTest::newRow("35 sends nothing") << kTrailer << 35 << "" << "" << QJsonObject{};
    }

    void listen()
    {
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(QString, shown);
        QFETCH(QString, operation);
        QFETCH(QJsonObject, body);
        const std::shared_ptr<Device> device = numberRecord(serial, typeId);
        auto *popup = m_f->show<ListenNumberVC>(PopupKind::ListenNumber, device);
        QVERIFY(popup);
        QCOMPARE(popup->titleLabel()->text(), text("listen_number") + text("setting"));
        QCOMPARE(popup->phoneNumberText()->text(), shown);
        popup->phoneNumberText()->setText(QStringLiteral("13912345678"));
        popup->doneBtn()->click();
        // The popup closes at once, before the answer arrives.
        QVERIFY(!ModalPopup::shared()->isShowing());
        if (operation.isEmpty()) {
            m_f->expectNoRequest();
            return;
        }
        // Nothing is written before the device accepted.
        QCOMPARE(device->kVD008DeviceConfig->sOSNum4.toString(), QStringLiteral("13800000014"));
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        const QList<RecordedRequest> sent = m_f->requests(operation);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json.toObject(), body);
        closeAlerts();
        auto *again = m_f->show<ListenNumberVC>(PopupKind::ListenNumber, device);
        // Reopening shows the typed number for the storing types, which confirms the write happens
        // once success is reported.
        QCOMPARE(again->phoneNumberText()->text(), typeId == 4 ? QString() : QStringLiteral("13912345678"));
    }

    void listenFailureKeepsTheRecord_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("kept");
        QTest::newRow("3") << kDeliveryVan << 3 << "KVD008SetPhoneNumber" << "13800000014";
        QTest::newRow("33") << kMinibus << 33 << "KVD008SetListenNumber" << "13800000002";
    }

    void listenFailureKeepsTheRecord()
    {
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(QString, operation);
        QFETCH(QString, kept);
        // Scripts status 500 for that type's operation; the reopened popup must still show the old
        // number, sOSNum4 for type 3 and listenNumber for type 33.
        m_f->session.sim().scriptFault(operation, SimFault::status(500));
        const std::shared_ptr<Device> device = numberRecord(serial, typeId);
        auto *popup = m_f->show<ListenNumberVC>(PopupKind::ListenNumber, device);
        popup->phoneNumberText()->setText(QStringLiteral("13912345678"));
        popup->done();
        QTRY_COMPARE(alertMessages(), QStringList{text("failure")});
        closeAlerts();
        auto *again = m_f->show<ListenNumberVC>(PopupKind::ListenNumber, device);
        QCOMPARE(again->phoneNumberText()->text(), kept);
    }

    void listenRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notice");
        QTest::newRow("number") << DemoDevices::builtInDevicePassword() << "12" << "phone_number_invalid";
        QTest::newRow("no password") << "" << "13912345678" << "device_password_missing";
    }

    void listenRefusedBeforeSending()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(QString, notice);
        // With the built-in password the two-digit number is refused. With an empty password a
        // valid number is refused for the missing password.
        PopupFixture::setDevicePassword(password);
        const std::shared_ptr<Device> device = numberRecord(kDeliveryVan, 3);
        auto *popup = m_f->show<ListenNumberVC>(PopupKind::ListenNumber, device);
        popup->phoneNumberText()->setText(typed);
        popup->done();
        QVERIFY(ModalPopup::shared()->isShowing());
        QCOMPARE(notices(popup), QStringList{Texts::text(notice)});
        m_f->expectNoRequest();
        // sOSNum4, the listen number type 3 displays, is untouched.
        QCOMPARE(device->kVD008DeviceConfig->sOSNum4.toString(), QStringLiteral("13800000014"));
    }

    void listenWrongPasswordRefusedByTheService()
    {
        // A password the popup accepts but the service refuses; done sends the number already
        // shown and the alert reads failure.
        PopupFixture::setDevicePassword(QStringLiteral("654321"));
        auto *popup = m_f->show<ListenNumberVC>(PopupKind::ListenNumber, numberRecord(kMotorbike, 6));
        popup->done();
        QTRY_COMPARE(alertMessages(), QStringList{text("failure")});
    }
};

VG_TEST(NumberPopupsTest)
#include "NumberPopupsTest.moc"
