/*
 * Drives the over-speed, vibration and movement picker popups through PopupFixture, using
 * hand-built device records. It checks which row each popup preselects, what pressing done sends,
 * and whether the record changes afterwards. QTest calls init before each test function and each
 * data row, and cleanup after it, so every run starts with a fresh fixture and an empty simulator
 * request log. The overSpeed, vibration and movement slots share one body, preselection. Their
 * data functions take the column set from preselection_data, and each slot sets m_kind before
 * calling preselection, because the popup kind is not a data column.
 */
#include "OperationsFixture.h"

#include "CommandPopups.h"
#include "MovementAlarmVC.h"
#include "OverSpeedAlarmVC.h"
#include "PickerView.h"
#include "TestRegistry.h"
#include "VibrationSensitivityVC.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

using namespace OperationsTest;

namespace {

// Rows with these two types expect the KVD008 operations and members in the data below.
const QString kMinibus = QStringLiteral("860000000330001");   // type 33
const QString kTrailer = QStringLiteral("860000000350001");   // type 35

// A record holding the given settings in both families ("" leaves one without value).
std::shared_ptr<Device> pickerRecord(const QString &serial, int typeId, const QString &stored007,
                                     const QString &stored008)
{
    auto device = std::make_shared<Device>();
    device->serialNumber = serial;
    device->deviceTypeID = typeId;
    // Both config families are always created, so a popup that reads the wrong family still finds
    // an object; rows such as "008 value on 007 list" then check that it ignores the other
    // family's value.
    device->kVD007DeviceConfig = std::make_shared<KVD007DeviceConfig>();
    device->kVD008DeviceConfig = std::make_shared<SKVD008Config>();
    // Empty text becomes JSON null rather than an empty string, so a "nothing stored" row has null
    // members.
    const auto value = [](const QString &text) { return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text); };
    // overSpeed and moveAlarm get the same 007 value, and overSpeed and vibration the same 008
    // value, so one column feeds whichever popup of that family is under test.
    device->kVD007DeviceConfig->overSpeed = value(stored007);
    device->kVD007DeviceConfig->moveAlarm = value(stored007);
    device->kVD008DeviceConfig->overSpeed = value(stored008);
    device->kVD008DeviceConfig->vibration = value(stored008);
    return device;
}

} // namespace

// The over-speed, vibration and movement popups: the row each preselects from the record, what done sends
// for it, and what a success writes back.
class PickerPopupsTest : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup; its destructor hides any popup left showing.
    std::unique_ptr<PopupFixture> m_f;

    PickerPopup *show(PopupKind kind, const std::shared_ptr<Device> &device)
    {
        // The fixture casts with qobject_cast, so this returns null when the kind makes a popup
        // that is not a PickerPopup.
        return m_f->show<PickerPopup>(kind, device);
    }

    // Done with the row shown; the body the service got, or an empty one when nothing was sent.
    QJsonObject doneSends(PickerPopup *popup, const QString &operation)
    {
        // Returns error objects instead of failing, so the QCOMPARE in preselection shows which
        // stage went wrong.
        popup->doneBtn()->click();
        // Done must close the popup in every case, including when nothing is sent.
        if (ModalPopup::shared()->isShowing())
            return {{"error", "still open"}};
        // An empty operation means the row expects no request; a request still in flight or one
        // already recorded both count as sent.
        if (operation.isEmpty()) {
            const bool sent = !PopupFixture::nothingOnItsWay() || !m_f->session.sim().requests().isEmpty();
            return sent ? QJsonObject{{"error", "sent"}} : QJsonObject{};
        }
        // The result alert marks the end of the exchange, so requests are read only once it shows,
        // waiting up to 5 seconds.
        if (!QTest::qWaitFor([&] { return !alertMessages().isEmpty(); }, 5000))
            return {{"error", "no alert"}};
        const QList<RecordedRequest> sent = m_f->session.sim().requestsFor(operation);
        // Exactly one request of that operation must be recorded; its whole JSON body is returned,
        // so extra members also fail the comparison.
        return sent.size() == 1 ? sent.first().json.toObject() : QJsonObject{{"error", "not one request"}};
    }

    // Columns: the stored value for each family, the title the picker shows as selected, the
    // operation and member done sends, and the number sent.
    void preselection_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("stored007");
        QTest::addColumn<QString>("stored008");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("sent");
    }

    // Shared by three slots; the popup kind comes from m_kind, which the calling slot sets first.
    void preselection()
    {
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(QString, stored007);
        QFETCH(QString, stored008);
        QFETCH(QString, shown);
        QFETCH(QString, operation);
        QFETCH(QString, member);
        QFETCH(int, sent);
        PickerPopup *popup = show(kind(), pickerRecord(serial, typeId, stored007, stored008));
        QVERIFY(popup);
        const PickerView *picker = popup->pickerView();
        // Compares the visible title of the selected row, not its index, so rounding to a list
        // entry shows in the text.
        QCOMPARE(picker->titleForRow(picker->selectedRow()), shown);
        // No operation means an empty object is expected, which is what doneSends returns when
        // nothing went out. Otherwise the body must be exactly serial plus one member; for
        // example, "85 shows 80" expects {"Serialnumber": kFamilyCar, "Speed": 80}.
        const QJsonObject expected = operation.isEmpty() ? QJsonObject{}
                                                         : QJsonObject{{"Serialnumber", serial}, {member, sent}};
        QCOMPARE(doneSends(popup, operation), expected);
    }

    // Only a default; each slot sets it before calling preselection.
    PopupKind m_kind = PopupKind::OverSpeedAlarm;
    PopupKind kind() const { return m_kind; }

private Q_SLOTS:
    void init() { m_f = std::make_unique<PopupFixture>(); }
    void cleanup() { m_f.reset(); }

    // Selecting rows from code must not emit rowChosen; only a change of the list's current row
    // does.
    void pickerReportsOnlyUserChoices()
    {
        PickerView picker;
        QSignalSpy chosen(&picker, &PickerView::rowChosen);
        picker.setTitles({"a", "b", "c"});
        picker.selectRow(2, true);
        // Row 9 is past the three titles and leaves the selection at 2.
        picker.selectRow(9, false);
        QCOMPARE(picker.selectedRow(), 2);
        QVERIFY(chosen.isEmpty());
        picker.list()->setCurrentRow(1);   // as a tap does
        QCOMPARE(chosen.size(), 1);
        // The signal's first argument is the chosen row index.
        QCOMPARE(chosen.first().first().toInt(), 1);
    }

    // Stored values between rows fall to the row below (85 shows 80, 65 shows 60). Values past
    // either end of a list, or stored only in the other family, show the off row and send 0. For
    // type 33, 221 and 59 sit just outside the 60KM/H and 220KM/H ends seen in other rows.
    void overSpeed_data()
    {
        preselection_data();
        const QString off = text("disable_overspeed_alarm");
        const QString k007 = QStringLiteral("KVD007ConfigOverSpeedAlarm");
        const QString k008 = QStringLiteral("KVD008SetOverSpeedAlarm");
        QTest::newRow("nothing stored") << kFamilyCar << 2 << "" << "" << off << k007 << "Speed" << 0;
        QTest::newRow("85 shows 80") << kFamilyCar << 2 << "85" << "" << "80KM/H" << k007 << "Speed" << 80;
        QTest::newRow("200 last row") << kFamilySuv << 13 << "200" << "" << "200KM/H" << k007 << "Speed" << 200;
        QTest::newRow("250 beyond") << kFamilyCar << 2 << "250" << "" << off << k007 << "Speed" << 0;
        QTest::newRow("negative") << kTaxi << 18 << "-30" << "" << off << k007 << "Speed" << 0;
        QTest::newRow("008 value on 007 list") << kPickup << 21 << "" << "120" << off << k007 << "Speed" << 0;
        QTest::newRow("33 65 shows 60") << kMinibus << 33 << "" << "65" << "60KM/H" << k008 << "OverSpeed" << 60;
        QTest::newRow("35 220") << kTrailer << 35 << "" << "220" << "220KM/H" << k008 << "OverSpeed" << 220;
        QTest::newRow("33 221") << kMinibus << 33 << "" << "221" << off << k008 << "OverSpeed" << 0;
        QTest::newRow("33 59") << kMinibus << 33 << "" << "59" << off << k008 << "OverSpeed" << 0;
        QTest::newRow("33 230") << kMinibus << 33 << "" << "230" << off << k008 << "OverSpeed" << 0;
        QTest::newRow("007 value on 008 list") << kMinibus << 33 << "100" << "" << off << k008 << "OverSpeed" << 0;
        // Type 4 still preselects its row, but the empty operation means done closes the popup
        // without sending anything.
        QTest::newRow("4 sends nothing") << kSchoolBag << 4 << "80" << "" << "80KM/H" << "" << "" << 0;
    }

    void overSpeed()
    {
        m_kind = PopupKind::OverSpeedAlarm;
        preselection();
    }

    // Vibration reads only the 008 family. Stored 3 and 5 show themselves; 7, 0, nothing stored,
    // or a 007-only value fall back to row "1" and send 1. Type 2 preselects 3 but sends nothing.
    void vibration_data()
    {
        preselection_data();
        const QString op = QStringLiteral("KVD008SetVibration");
        QTest::newRow("nothing stored") << kMinibus << 33 << "" << "" << "1" << op << "Vibration" << 1;
        QTest::newRow("3") << kTrailer << 35 << "" << "3" << "3" << op << "Vibration" << 3;
        QTest::newRow("5") << kMinibus << 33 << "" << "5" << "5" << op << "Vibration" << 5;
        QTest::newRow("7") << kMinibus << 33 << "" << "7" << "1" << op << "Vibration" << 1;
        QTest::newRow("0") << kMinibus << 33 << "" << "0" << "1" << op << "Vibration" << 1;
        QTest::newRow("007 record only") << kMinibus << 33 << "4" << "" << "1" << op << "Vibration" << 1;
        QTest::newRow("2 sends nothing") << kFamilyCar << 2 << "" << "3" << "3" << "" << "" << 0;
    }

    void vibration()
    {
        m_kind = PopupKind::VibrationSensitivity;
        preselection();
    }

    // Movement reads the 007 moveAlarm value. 50 and 200 show as metres; 40 matches no row and
    // shows off, sending 0, as does a value stored only in the 008 family. Type 33 preselects 100M
    // yet sends nothing.
    void movement_data()
    {
        preselection_data();
        const QString off = text("disable");
        const QString op = QStringLiteral("KVD007SetMovementAler");
        QTest::newRow("nothing stored") << kFamilyCar << 2 << "" << "" << off << op << "Length" << 0;
        QTest::newRow("50") << kCompanySedan << 7 << "50" << "" << "50M" << op << "Length" << 50;
        QTest::newRow("200") << kPickup << 21 << "200" << "" << "200M" << op << "Length" << 200;
        QTest::newRow("40") << kFamilyCar << 2 << "40" << "" << off << op << "Length" << 0;
        QTest::newRow("008 record only") << kSpareTracker << 20 << "" << "100" << off << op << "Length" << 0;
        QTest::newRow("33 sends nothing") << kMinibus << 33 << "100" << "" << "100M" << "" << "" << 0;
    }

    void movement()
    {
        m_kind = PopupKind::MovementAlarm;
        preselection();
    }

    // Each row taps list rows in order and then presses done. Row 12 on the 007 over-speed list
    // sends Speed 120, row 3 on the 008 list sends OverSpeed 80, and taps 3 then 0 on movement end
    // by sending Length 0.
    void chosenRowIsSentAndShownNextTime_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("sent");
        QTest::newRow("over-speed 007") << int(PopupKind::OverSpeedAlarm) << kFamilyCar << 2 << QList<int>{12}
                                        << "Speed" << 120;
        QTest::newRow("over-speed 008") << int(PopupKind::OverSpeedAlarm) << kMinibus << 33 << QList<int>{3}
                                        << "OverSpeed" << 80;
        QTest::newRow("vibration") << int(PopupKind::VibrationSensitivity) << kTrailer << 35 << QList<int>{2}
                                   << "Vibration" << 3;
        QTest::newRow("movement 100 then off") << int(PopupKind::MovementAlarm) << kFamilySuv << 13
                                               << QList<int>{3, 0} << "Length" << 0;
        QTest::newRow("movement 100") << int(PopupKind::MovementAlarm) << kTaxi << 18 << QList<int>{3} << "Length"
                                      << 100;
    }

    void chosenRowIsSentAndShownNextTime()
    {
        QFETCH(int, kind);
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(QList<int>, taps);
        QFETCH(QString, member);
        QFETCH(int, sent);
        // The record starts with nothing in either family, so a preselection on reopening can only
        // come from the value written back after success.
        const std::shared_ptr<Device> device = pickerRecord(serial, typeId, QString(), QString());
        PickerPopup *popup = show(PopupKind(kind), device);
        for (int row : taps)
            popup->pickerView()->list()->setCurrentRow(row);
        // Captured before done, while the popup still exists.
        const QString shown = popup->pickerView()->titleForRow(taps.last());
        popup->doneBtn()->click();
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        const QList<RecordedRequest> requests = m_f->session.sim().requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json.toObject().value(member), QJsonValue(sent));
        closeAlerts();
        // Same device object as the first popup, so it sees whatever the success wrote into it.
        PickerPopup *again = show(PopupKind(kind), device);
        QCOMPARE(again->pickerView()->titleForRow(again->pickerView()->selectedRow()), shown);
    }

    void failureWritesNothing()
    {
        // Scripts a 500 for the 007 over-speed operation.
        m_f->session.sim().scriptFault(QStringLiteral("KVD007ConfigOverSpeedAlarm"), SimFault::status(500));
        const std::shared_ptr<Device> device = pickerRecord(kFamilyCar, 2, QStringLiteral("80"), QString());
        PickerPopup *popup = show(PopupKind::OverSpeedAlarm, device);
        popup->pickerView()->list()->setCurrentRow(3);
        popup->done();
        QTRY_COMPARE(alertMessages(), QStringList{text("failure")});
        // After the failure alert, the record still holds "80", not the value of row 3.
        QCOMPARE(device->kVD007DeviceConfig->overSpeed.toString(), QStringLiteral("80"));
    }

    void cancelSendsNothing()
    {
        // A stored 50 is on the record, so the popup opens with a row already set before row 4 is
        // chosen.
        PickerPopup *popup = show(PopupKind::MovementAlarm, pickerRecord(kFamilyCar, 2, QStringLiteral("50"), QString()));
        popup->pickerView()->list()->setCurrentRow(4);
        // Cancel must close the modal with no request recorded or in flight.
        popup->cancelBtn()->click();
        QVERIFY(!ModalPopup::shared()->isShowing());
        m_f->expectNoRequest();
    }
};

VG_TEST(PickerPopupsTest)
#include "PickerPopupsTest.moc"
