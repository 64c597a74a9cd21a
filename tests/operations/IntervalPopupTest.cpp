/*
 * Drives TimeReceiveSettingVC through the popup fixture for each device type. For each type it
 * checks which operation is sent, the JSON body, what is written back into the record's KVD007 or
 * KVD008 interval, and what the reopened popup shows. Each test run gets a fresh PopupFixture from
 * init, and requests go to that fixture's session simulator, which records them and can be
 * scripted to fail. CommandInputs::positiveInteger is checked on its own first. The refusal tests
 * then show that the same rule keeps the popup open with a notice and sends nothing.
 */
#include "OperationsFixture.h"

#include "CommandInputs.h"
#include "CommandPopups.h"
#include "SegmentedControl.h"
#include "TestRegistry.h"
#include "TimeReceiveSettingVC.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace OperationsTest;

namespace {

const QString kMinibus = QStringLiteral("860000000330001");   // type 33
const QString kTrailer = QStringLiteral("860000000350001");   // type 35

// A record with both interval families filled.
std::shared_ptr<Device> intervalRecord(const QString &serial, int typeId)
{
    // KVD007 holds 20 and KVD008 holds 60, so the field's starting text shows which family a type
    // reads.
    auto device = std::make_shared<Device>();
    device->serialNumber = serial;
    device->deviceTypeID = typeId;
    device->kVD007DeviceConfig = std::make_shared<KVD007DeviceConfig>();
    device->kVD007DeviceConfig->intervalTime = QStringLiteral("20");
    device->kVD008DeviceConfig = std::make_shared<SKVD008Config>();
    device->kVD008DeviceConfig->interval = QStringLiteral("60");
    return device;
}

} // namespace

// The upload interval popup: the operation and body of each family and choice, what it stores, and the
// numbers it refuses.
class IntervalPopupTest : public QObject
{
    Q_OBJECT

private:
    // Created by init and dropped by cleanup around each test run, so no request, alert or
    // scripted fault carries over.
    std::unique_ptr<PopupFixture> m_f;

    TimeReceiveSettingVC *show(const std::shared_ptr<Device> &device)
    {
        return m_f->show<TimeReceiveSettingVC>(PopupKind::TimeReceiveSetting, device);
    }

private Q_SLOTS:
    void init() { m_f = std::make_unique<PopupFixture>(); }
    void cleanup() { m_f.reset(); }

    void integerRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");   // 0: refused
        QTest::newRow("plain") << "30" << 30;
        // Leading spaces are skipped and reading stops at the first non-digit, so " 45abc" reads
        // as 45; a leading plus is allowed too.
        QTest::newRow("leading digits") << " 45abc" << 45;
        QTest::newRow("plus") << "+7" << 7;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        // One past 2147483647, the largest int, is refused, and so is any longer overflow.
        QTest::newRow("overflow") << "2147483648" << 0;
        QTest::newRow("long overflow") << "99999999999999999999999" << 0;
        // Zero is refused like the errors, so a result of 0 in this table never stands for an
        // accepted value.
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void integerRule()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        const std::optional<int> read = CommandInputs::positiveInteger(typed);
        QCOMPARE(read.value_or(0), value);
    }

    void send_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("interval007");   // the records' intervals after success
        QTest::addColumn<QString>("interval008");
        // Types 2, 16 and 13 on the first segment set the KVD007 interval. Types 13 and 18 on the
        // second segment use KVD606SetUploadTime and store nothing. Type 4 also sends a fixed
        // count of 65535 and stores nothing. Types 33 and 35 set the KVD008 interval.
        QTest::newRow("2") << kFamilyCar << 2 << 0 << "30" << "KVD007SetTBRENMARKIntervalforContinuousTracking"
                           << QJsonObject{{"Serialnumber", kFamilyCar}, {"ConTimeSpan", 30}} << "30" << "60";
        QTest::newRow("16") << kScooter << 16 << 0 << "15" << "KVD007SetTBRENMARKIntervalforContinuousTracking"
                            << QJsonObject{{"Serialnumber", kScooter}, {"ConTimeSpan", 15}} << "15" << "60";
        QTest::newRow("13 GPS") << kFamilySuv << 13 << 0 << "25" << "KVD007SetTBRENMARKIntervalforContinuousTracking"
                                << QJsonObject{{"Serialnumber", kFamilySuv}, {"ConTimeSpan", 25}} << "25" << "60";
        QTest::newRow("13 OBD") << kFamilySuv << 13 << 1 << "60" << "KVD606SetUploadTime"
                                << QJsonObject{{"Serialnumber", kFamilySuv}, {"time", 60}} << "20" << "60";
        QTest::newRow("18 OBD") << kTaxi << 18 << 1 << "90" << "KVD606SetUploadTime"
                                << QJsonObject{{"Serialnumber", kTaxi}, {"time", 90}} << "20" << "60";
        QTest::newRow("4") << kSchoolBag << 4 << 0 << "10" << "QuenloSetinterval"
                           << QJsonObject{{"Serialnumber", kSchoolBag}, {"interval", 10}, {"count", 65535}} << "20"
                           << "60";
        QTest::newRow("33 leading digits") << kMinibus << 33 << 0 << " 45abc" << "KVD008SetInterval"
                                           << QJsonObject{{"Serialnumber", kMinibus}, {"Interval", 45}} << "20" << "45";
        QTest::newRow("35") << kTrailer << 35 << 0 << "120" << "KVD008SetInterval"
                            << QJsonObject{{"Serialnumber", kTrailer}, {"Interval", 120}} << "20" << "120";
    }

    void send()
    {
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(int, segment);
        QFETCH(QString, typed);
        QFETCH(QString, operation);
        QFETCH(QJsonObject, body);
        QFETCH(QString, interval007);
        QFETCH(QString, interval008);
        const std::shared_ptr<Device> device = intervalRecord(serial, typeId);
        TimeReceiveSettingVC *popup = show(device);
        QVERIFY(popup);
        QCOMPARE(popup->titleLabel()->text(), text("upload_interval") + text("setting"));
        // Types 33 and 35 read the KVD008 value 60; every other type here reads the KVD007 value
        // 20.
        QCOMPARE(popup->timeText()->text(), typeId == 33 || typeId == 35 ? "60" : "20");
        // Only types 13 and 18 offer the second segment, and the control always starts on the
        // first.
        QCOMPARE(popup->segment()->isVisible(), typeId == 13 || typeId == 18);
        QCOMPARE(popup->segment()->selectedSegmentIndex(), 0);
        if (segment == 1)
            popup->segment()->segment(1)->click();
        popup->timeText()->setText(typed);
        // The popup closes before the answer arrives; QTRY_COMPARE then waits for the success
        // alert.
        popup->doneBtn()->click();
        QVERIFY(!ModalPopup::shared()->isShowing());
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        const QList<RecordedRequest> sent = m_f->session.sim().requestsFor(operation);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json.toObject(), body);
        QCOMPARE(device->kVD007DeviceConfig->intervalTime.toString(), interval007);
        QCOMPARE(device->kVD008DeviceConfig->interval.toString(), interval008);
        closeAlerts();
        // Reopening shows the stored value of the type's family, so rows that store nothing show
        // the old 20 or 60 again.
        TimeReceiveSettingVC *again = show(device);
        QCOMPARE(again->timeText()->text(), typeId == 33 || typeId == 35 ? interval008 : interval007);
    }

    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-30";
        QTest::newRow("overflow") << "2147483648";
    }

    void refusedBeforeSending()
    {
        QFETCH(QString, typed);
        const std::shared_ptr<Device> device = intervalRecord(kFamilyCar, 2);
        TimeReceiveSettingVC *popup = show(device);
        popup->timeText()->setText(typed);
        // Calls done() directly instead of clicking; a refused value keeps the popup open with one
        // notice, sends nothing and leaves the record at 20.
        popup->done();
        QVERIFY(ModalPopup::shared()->isShowing());
        QCOMPARE(notices(popup), QStringList{text("interval_invalid")});
        m_f->expectNoRequest();
        QCOMPARE(device->kVD007DeviceConfig->intervalTime.toString(), QStringLiteral("20"));
    }

    // Kept as the service's owner left it: the OBD pickup is offered the popup but has no operation.
    void type21ClosesWithoutRequest()
    {
        // Type 21 reads the KVD007 value and hides the segment; done closes the popup without
        // sending any request.
        TimeReceiveSettingVC *popup = show(intervalRecord(kPickup, 21));
        QCOMPARE(popup->timeText()->text(), QStringLiteral("20"));
        QVERIFY(!popup->segment()->isVisible());
        popup->doneBtn()->click();
        QVERIFY(!ModalPopup::shared()->isShowing());
        m_f->expectNoRequest();
    }

    void blankStoredValueLeavesThePlaceholder()
    {
        const std::shared_ptr<Device> device = intervalRecord(kFamilyCar, 2);
        // A stored value of only spaces leaves the field empty, so its placeholder shows instead.
        device->kVD007DeviceConfig->intervalTime = QStringLiteral("  ");
        TimeReceiveSettingVC *popup = show(device);
        QVERIFY(popup->timeText()->text().isEmpty());
        QCOMPARE(popup->timeText()->placeholderText(), text("please_input_time"));
    }

    void failureStoresNothing()
    {
        // The simulator answers KVD008SetInterval with status 500, so the alert reads failure and
        // 60 stays stored.
        m_f->session.sim().scriptFault(QStringLiteral("KVD008SetInterval"), SimFault::status(500));
        const std::shared_ptr<Device> device = intervalRecord(kMinibus, 33);
        TimeReceiveSettingVC *popup = show(device);
        popup->timeText()->setText(QStringLiteral("90"));
        popup->done();
        QTRY_COMPARE(alertMessages(), QStringList{text("failure")});
        QCOMPARE(device->kVD008DeviceConfig->interval.toString(), QStringLiteral("60"));
    }
};

VG_TEST(IntervalPopupTest)
#include "IntervalPopupTest.moc"
