/*
 * Exercises LikeNumberVC, whose page depends on the device type. The 007 page has five rows, each
 * with its own button. The 008 page has SOS fields saved together by the done button. The New006
 * page has two numbers, and some types get no page at all. Each bind or save goes to the fixture's
 * simulator. The tests then compare the recorded JSON body and the numbers written into the
 * record's KVD007 or KVD008 config, and reopen the popup to see them shown. Refused input keeps
 * the popup open with a notice and sends nothing, and a failing service leaves the record's
 * numbers as they were.
 */
#include "OperationsFixture.h"

#include "CommandPopups.h"
#include "LikeNumberVC.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>

using namespace OperationsTest;

namespace {

std::shared_ptr<Device> phoneRecord(const QString &serial, int typeId)
{
    // Both configs hold distinct numbers. key2CallNo and sOSNum3 are null, and key2SMSNo and
    // key3SMSNo are left unset, to show how absent numbers display.
    auto device = std::make_shared<Device>();
    device->serialNumber = serial;
    device->deviceTypeID = typeId;
    auto c007 = std::make_shared<KVD007DeviceConfig>();
    c007->keySOSSMSNo = QStringLiteral("13800000100");
    c007->keySOSCallNo = QStringLiteral("13800000101");
    c007->key1CallNo = QStringLiteral("13800000111");
    c007->key1SMSNo = QStringLiteral("13800000110");
    c007->key2CallNo = QJsonValue(QJsonValue::Null);
    c007->key3CallNo = QStringLiteral("13800000131");
    c007->listenNum = QStringLiteral("13800000150");
    device->kVD007DeviceConfig = c007;
    auto c008 = std::make_shared<SKVD008Config>();
    c008->sOSNum1 = QStringLiteral("13800000001");
    c008->sOSNum2 = QStringLiteral("13800000002");
    c008->sOSNum3 = QJsonValue(QJsonValue::Null);
    c008->sOSNum4 = QStringLiteral("13800000004");
    device->kVD008DeviceConfig = c008;
    return device;
}

// The record's KVD007 numbers by name, for comparing what a bind wrote.
QJsonObject numbers007(const Device &device)
{
    // Dereferences the KVD007 config, which every record built here has. Comparing all nine values
    // at once shows that a bind changed only the fields it should.
    const KVD007DeviceConfig &c = *device.kVD007DeviceConfig;
    return {{"keySOSSMSNo", c.keySOSSMSNo}, {"keySOSCallNo", c.keySOSCallNo}, {"key1SMSNo", c.key1SMSNo},
            {"key1CallNo", c.key1CallNo},   {"key2SMSNo", c.key2SMSNo},       {"key2CallNo", c.key2CallNo},
            {"key3SMSNo", c.key3SMSNo},     {"key3CallNo", c.key3CallNo},     {"listenNum", c.listenNum}};
}

} // namespace

// The phone number popup: the page each family gets, what each row sends and writes back, and the
// numbers it refuses.
class LikeNumberTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PopupFixture> m_f;

    LikeNumberVC *show(const std::shared_ptr<Device> &device)
    {
        return m_f->show<LikeNumberVC>(PopupKind::LikeNumber, device);
    }

private Q_SLOTS:
    void init() { m_f = std::make_unique<PopupFixture>(); }
    void cleanup() { m_f.reset(); }

    void pageByType_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("page");
        // Type 2 gets the 007 page, types 3 and 6 the 008 page, types 7, 13, 16, 18, 20 and 21 the
        // New006 page, and types 4, 33 and 35 no page.
        QTest::newRow("2") << 2 << int(LikeNumberVC::kPage007);
        for (int typeId : {3, 6})
            QTest::newRow(qPrintable(QString::number(typeId))) << typeId << int(LikeNumberVC::kPage008);
        for (int typeId : {7, 13, 16, 18, 20, 21})
            QTest::newRow(qPrintable(QString::number(typeId))) << typeId << int(LikeNumberVC::kPageNew006);
        for (int typeId : {4, 33, 35})
            QTest::newRow(qPrintable(QString::number(typeId))) << typeId << int(LikeNumberVC::kNoPage);
    }

    void pageByType()
    {
        QFETCH(int, typeId);
        QFETCH(int, page);
        // The serial is the same for every row; only deviceTypeID picks the page.
        LikeNumberVC *popup = show(phoneRecord(kFamilyCar, typeId));
        QCOMPARE(int(popup->page()), page);
        // The done button shows only on the 008 page; the other pages send from their per-row
        // buttons.
        QCOMPARE(popup->doneBtn()->isVisible(), page == LikeNumberVC::kPage008);
        if (page == LikeNumberVC::kPage007) {
            // Row 0 shows the SOS SMS number, rows 1 to 3 the key call numbers and row 4 the
            // listen number; the null key2CallNo shows as empty.
            const QStringList shown{popup->field007(0)->text(), popup->field007(1)->text(), popup->field007(2)->text(),
                                    popup->field007(3)->text(), popup->field007(4)->text()};
            QCOMPARE(shown, (QStringList{"13800000100", "13800000111", "", "13800000131", "13800000150"}));
        } else if (page == LikeNumberVC::kPage008) {
            // The first three SOS numbers, with the null sOSNum3 shown as empty.
            QCOMPARE((QStringList{popup->numText(0)->text(), popup->numText(1)->text(), popup->numText(2)->text()}),
                     (QStringList{"13800000001", "13800000002", ""}));
        } else if (page == LikeNumberVC::kPageNew006) {
            // The New006 page shows the SOS call number in its first field and the listen number
            // in its second.
            QCOMPARE(popup->telNum1()->text(), QStringLiteral("13800000101"));
            QCOMPARE(popup->telNum2()->text(), QStringLiteral("13800000150"));
        }
    }

    // Stored numbers that are only spaces and tabs show as empty fields on every page.
    void blankStoredNumbersShowEmpty_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
        QTest::newRow("16") << 16;
    }

    void blankStoredNumbersShowEmpty()
    {
        QFETCH(int, typeId);
        const std::shared_ptr<Device> device = phoneRecord(kFamilyCar, typeId);
        KVD007DeviceConfig &c007 = *device->kVD007DeviceConfig;
        SKVD008Config &c008 = *device->kVD008DeviceConfig;
        // A tab surrounded by spaces, so the values must be trimmed to count as empty.
        const QJsonValue blank(QStringLiteral(" \t "));
        // key1SMSNo and sOSNum4 keep their numbers. pageByType shows that none of these pages
        // displays them, so every field on the popup must still come out empty.
        for (QJsonValue *value : {&c007.keySOSSMSNo, &c007.keySOSCallNo, &c007.key1CallNo, &c007.key2CallNo,
                                  &c007.key3CallNo, &c007.listenNum, &c008.sOSNum1, &c008.sOSNum2, &c008.sOSNum3})
            *value = blank;
        LikeNumberVC *popup = show(device);
        const QList<QLineEdit *> fields = popup->findChildren<QLineEdit *>();
        // Makes sure the test cannot pass merely because the page has no fields.
        QVERIFY(!fields.isEmpty());
        for (const QLineEdit *field : fields)
            QVERIFY2(field->text().isEmpty(), qPrintable(field->text()));
    }

    void bind007_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("buttonNum");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("SOS") << 0 << 1 << QStringList{"keySOSSMSNo", "keySOSCallNo"};
        QTest::newRow("key 1") << 1 << 2 << QStringList{"key1SMSNo", "key1CallNo"};
        QTest::newRow("key 2") << 2 << 3 << QStringList{"key2SMSNo", "key2CallNo"};
        QTest::newRow("key 3") << 3 << 4 << QStringList{"key3SMSNo", "key3CallNo"};
    }

    void bind007()
    {
        QFETCH(int, row);
        QFETCH(int, buttonNum);
        QFETCH(QStringList, written);
        const std::shared_ptr<Device> device = phoneRecord(kFamilyCar, 2);
        LikeNumberVC *popup = show(device);
        // Snapshot taken before the bind; afterwards only the fields named in written may differ.
        QJsonObject expected = numbers007(*device);
        popup->field007(row)->setText(QStringLiteral("+8613912345678"));
        // ButtonNum is the row plus one, and the single typed number is sent both as the SMS
        // number and as the call number.
        popup->button007(row)->click();
        QVERIFY(!ModalPopup::shared()->isShowing());
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        const QList<RecordedRequest> sent = m_f->requests(QStringLiteral("KVD007SetAuthorizedPhoneNumber"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json.toObject(),
                 (QJsonObject{{"Serialnumber", kFamilyCar}, {"ButtonNum", buttonNum},
                              {"phonenumberforreceivingSMS", "+8613912345678"},
                              {"phonenumberforreceivingcall", "+8613912345678"}}));
        // Both the SMS field and the call field of that key receive the number.
        for (const QString &field : written)
            expected.insert(field, QStringLiteral("+8613912345678"));
        QCOMPARE(numbers007(*device), expected);
    }

    void listen_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::newRow("007 page") << kFamilyCar << 2;
        QTest::newRow("New006 page") << kScooter << 16;
    }

    void listen()
    {
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        const std::shared_ptr<Device> device = phoneRecord(serial, typeId);
        LikeNumberVC *popup = show(device);
        // Type 2 binds the listen number from 007 row 4 and type 16 from the second New006 field;
        // both use the same operation and write listenNum.
        QLineEdit *field = typeId == 2 ? popup->field007(4) : popup->telNum2();
        field->setText(QStringLiteral("13911112222"));
        (typeId == 2 ? popup->button007(4) : popup->button2())->click();
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        const QList<RecordedRequest> sent = m_f->requests(QStringLiteral("KVD007SetTelephoneNumberforWiretapping"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json.toObject(), (QJsonObject{{"Serialnumber", serial}, {"TelNumber", "13911112222"}}));
        QCOMPARE(device->kVD007DeviceConfig->listenNum.toString(), QStringLiteral("13911112222"));
        closeAlerts();
        LikeNumberVC *again = show(device);
        QCOMPARE((typeId == 2 ? again->field007(4) : again->telNum2())->text(), QStringLiteral("13911112222"));
    }

    // The New006 page shows the SOS call number, so its bind writes that number only.
    void new006BindWritesTheSosCallNumberOnly()
    {
        const std::shared_ptr<Device> device = phoneRecord(kScooter, 16);
        LikeNumberVC *popup = show(device);
        QJsonObject expected = numbers007(*device);
        popup->telNum1()->setText(QStringLiteral("13911113333"));
        popup->button1()->click();
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        // Uses button 1 like the 007 SOS row, but only keySOSCallNo changes; keySOSSMSNo keeps its
        // old number.
        QCOMPARE(m_f->requests(QStringLiteral("KVD007SetAuthorizedPhoneNumber")).first().json.toObject().value("ButtonNum"),
                 QJsonValue(1));
        expected.insert(QStringLiteral("keySOSCallNo"), QStringLiteral("13911113333"));
        QCOMPARE(numbers007(*device), expected);
        closeAlerts();
        QCOMPARE(show(device)->telNum1()->text(), QStringLiteral("13911113333"));
    }

    void save008()
    {
        const std::shared_ptr<Device> device = phoneRecord(kMotorbike, 6);
        LikeNumberVC *popup = show(device);
        popup->numText(0)->setText(QStringLiteral("13911110001"));
        // Surrounding spaces are trimmed before sending.
        popup->numText(2)->setText(QStringLiteral(" 13911110003 "));
        popup->doneBtn()->click();
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        const QList<RecordedRequest> sent = m_f->requests(QStringLiteral("KVD008SetPhoneNumber"));
        QCOMPARE(sent.size(), 1);
        // All four numbers are sent. Tel2 comes from its untouched field, and Tel4, which has no
        // field on this page, comes from the record. The built-in device password and Opt A travel
        // with them.
        QCOMPARE(sent.first().json.toObject(),
                 (QJsonObject{{"Serialnumber", kMotorbike}, {"Password", DemoDevices::builtInDevicePassword()},
                              {"Opt", "A"}, {"Tel1", "13911110001"}, {"Tel2", "13800000002"}, {"Tel3", "13911110003"},
                              {"Tel4", "13800000004"}}));
        const SKVD008Config &c = *device->kVD008DeviceConfig;
        QCOMPARE((QStringList{c.sOSNum1.toString(), c.sOSNum2.toString(), c.sOSNum3.toString(), c.sOSNum4.toString()}),
                 (QStringList{"13911110001", "13800000002", "13911110003", "13800000004"}));
    }

    void save008WithoutPasswordSendsNothing()
    {
        // Clears the device password in the runtime config, so the 008 save must stop before
        // sending.
        RuntimeConfig runtime = AppConfig::runtime();
        runtime.devicePassword.clear();
        AppConfig::setRuntime(runtime);
        LikeNumberVC *popup = show(phoneRecord(kDeliveryVan, 3));
        popup->done();
        QVERIFY(ModalPopup::shared()->isShowing());
        QCOMPARE(notices(popup), QStringList{text("device_password_missing")});
        m_f->expectNoRequest();
    }

    void validation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("number");
        // Spaces are trimmed and a leading plus is kept, while a comma, two digits or letters are
        // refused. An empty entry is sent and stored as empty, which clears the number.
        QTest::newRow("trimmed") << " 13800138000 " << true << "13800138000";
        QTest::newRow("plus") << "+8613800138000" << true << "+8613800138000";
        QTest::newRow("comma") << "138,1" << false << "";
        QTest::newRow("too short") << "12" << false << "";
        QTest::newRow("letters") << "mobile" << false << "";
        QTest::newRow("empty clears") << "" << true << "";
    }

    void validation()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        QFETCH(QString, number);
        const std::shared_ptr<Device> device = phoneRecord(kFamilyCar, 2);
        LikeNumberVC *popup = show(device);
        popup->field007(1)->setText(typed);
        popup->button007(1)->click();
        // A refused number keeps the popup open; an accepted one closes it.
        QCOMPARE(ModalPopup::shared()->isShowing(), !sent);
        if (!sent) {
            QCOMPARE(notices(popup), QStringList{text("phone_number_invalid")});
            m_f->expectNoRequest();
            QCOMPARE(device->kVD007DeviceConfig->key1CallNo.toString(), QStringLiteral("13800000111"));
            return;
        }
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        QCOMPARE(m_f->requests(QStringLiteral("KVD007SetAuthorizedPhoneNumber")).first().json.toObject().value("phonenumberforreceivingcall"),
                 QJsonValue(number));
        QCOMPARE(device->kVD007DeviceConfig->key1CallNo.toString(), number);
    }

    void failureKeepsTheNumbers()
    {
        // The simulator answers with HTML instead of JSON, which the popup reports as failure.
        m_f->session.sim().scriptFault(QStringLiteral("KVD007SetAuthorizedPhoneNumber"), SimFault::html());
        const std::shared_ptr<Device> device = phoneRecord(kFamilyCar, 2);
        const QJsonObject before = numbers007(*device);
        LikeNumberVC *popup = show(device);
        popup->field007(0)->setText(QStringLiteral("13911119999"));
        popup->button007(0)->click();
        QTRY_COMPARE(alertMessages(), QStringList{text("failure")});
        // None of the nine KVD007 numbers changed.
        QCOMPARE(numbers007(*device), before);
    }
};

VG_TEST(LikeNumberTest)
#include "LikeNumberTest.moc"
