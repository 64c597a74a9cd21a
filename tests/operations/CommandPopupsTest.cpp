/*
 * Exercises the power, radar and sound popups and the keyboard-lift rules used by the command
 * popups. init gives each test a fresh PopupFixture and cleanup drops it. show goes through that
 * fixture to present a popup in ModalPopup, and requests are read back from its simulator. The
 * keyboard-lift tests first check KeyboardLift's pure arithmetic with numbers, then check that
 * each popup's line edits carry a KeyboardLift child with the expected target. Several tests watch
 * the NetworkActivity count and QPointer guards to follow what happens after the modal has closed.
 */
#include "OperationsFixture.h"

#include "CommandPopups.h"
#include "ElectricPopup.h"
#include "KVD606RadarVC.h"
#include "KeyboardLift.h"
#include "NetworkActivity.h"
#include "SendSoundCommandVC.h"
#include "TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace OperationsTest;

namespace {

// A bare record with no config of either family; the popups here need only the serial and the
// type.
std::shared_ptr<Device> record(const QString &serial, int typeId)
{
    auto device = std::make_shared<Device>();
    device->serialNumber = serial;
    device->deviceTypeID = typeId;
    return device;
}

} // namespace

// The power, radar and sound popups: what each sends for which device, and how each closes.
class CommandPopupsTest : public QObject
{
    Q_OBJECT

private:
    // Recreated for each test, so scripted faults and recorded requests never carry over between
    // tests.
    std::unique_ptr<PopupFixture> m_f;

    CommandPopup *show(PopupKind kind, const std::shared_ptr<Device> &device) { return m_f->show(kind, device); }

private Q_SLOTS:
    void init() { m_f = std::make_unique<PopupFixture>(); }
    void cleanup() { m_f.reset(); }

    void everyKindMakesItsPopup()
    {
        // Walks the enum from LikeNumber to SendSoundCommand, so every value in that range must
        // map to a popup. The popups are created without being presented and are deleted by the
        // unique_ptr, and a failure prints the failing kind's number.
        for (int kind = int(PopupKind::LikeNumber); kind <= int(PopupKind::SendSoundCommand); ++kind) {
            std::unique_ptr<CommandPopup> popup(CommandPopups::create(PopupKind(kind), record(kFamilyCar, 2)));
            QVERIFY2(popup, qPrintable(QString::number(kind)));
            QCOMPARE(popup->deviceDetail()->serialNumber.toString(), kFamilyCar);
        }
    }

    void power_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("activity");
        QTest::addColumn<QString>("alert");
        const QString password = DemoDevices::builtInDevicePassword();
        // Cut and restore both succeed for type 3. An empty password is still sent but answered
        // with failure, and type 2 is sent without any check in the popup and then fails. The
        // activity column expects the network indicator to be on only while a cut is in flight.
        QTest::newRow("cut") << int(PopupKind::CloseElectric) << kDeliveryVan << 3 << password << "KVD008ElectricClose"
                             << true << "success";
        QTest::newRow("restore") << int(PopupKind::OpenElectric) << kDeliveryVan << 3 << password
                                 << "KVD008ElectricOpen" << false << "success";
        QTest::newRow("empty password") << int(PopupKind::CloseElectric) << kDeliveryVan << 3 << QString()
                                        << "KVD008ElectricClose" << true << "failure";
        QTest::newRow("any type is sent") << int(PopupKind::OpenElectric) << kFamilyCar << 2 << password
                                          << "KVD008ElectricOpen" << false << "failure";
    }

    void power()
    {
        QFETCH(int, kind);
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(QString, password);
        QFETCH(QString, operation);
        QFETCH(bool, activity);
        QFETCH(QString, alert);
        // Delays only the first call by 200 ms (the trailing 1), keeping the request in flight so
        // the indicator can be read right after done().
        m_f->session.sim().scriptFault(operation, SimFault::delay(200), 1);
        auto *popup = static_cast<ElectricPopup *>(show(PopupKind(kind), record(serial, typeId)));
        QVERIFY(popup);
        // At open, the password field masks its input and starts empty.
        QCOMPARE(popup->psdText()->echoMode(), QLineEdit::Password);
        QVERIFY(popup->psdText()->text().isEmpty());
        QVERIFY(!popup->titleLabel()->text().isEmpty());
        popup->psdText()->setText(password);
        // QPointer becomes null when the popup is deleted, which the final check waits for.
        QPointer<CommandPopup> alive(popup);
        popup->done();
        // The modal closes at once on done(), before any answer has arrived.
        QVERIFY(!ModalPopup::shared()->isShowing());
        QCOMPARE(NetworkActivity::shared().count(), activity ? 1 : 0);
        QTRY_COMPARE(m_f->requests(operation).size(), 1);
        // The body holds exactly the serial and the typed password, nothing more.
        QCOMPARE(m_f->requests(operation).first().json.toObject(), (QJsonObject{{"Serialnumber", serial}, {"Password", password}}));
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(alert)});
        // After the answer the indicator is back to 0, for the success rows and the failure rows
        // alike.
        QCOMPARE(NetworkActivity::shared().count(), 0);
        QTRY_VERIFY(!alive);
    }

    void powerFailureTurnsTheIndicatorOff()
    {
        m_f->session.sim().scriptFault(QStringLiteral("KVD008ElectricClose"), SimFault::status(500));
        auto *popup = show(PopupKind::CloseElectric, record(kDeliveryVan, 3));
        popup->done();
        QTRY_COMPARE(alertMessages(), QStringList{text("failure")});
        QCOMPARE(NetworkActivity::shared().count(), 0);
    }

    void cancelSendsNothing()
    {
        // The cancel button of each kind closes the modal; then the modal's own close button is
        // tried on the sound popup. The single expectNoRequest at the end covers all four
        // closings.
        for (PopupKind kind : {PopupKind::CloseElectric, PopupKind::OpenElectric, PopupKind::SendSoundCommand}) {
            CommandPopup *popup = show(kind, record(kFamilySuv, 13));
            QVERIFY(ModalPopup::shared()->isShowing());
            popup->cancelBtn()->click();
            QVERIFY(!ModalPopup::shared()->isShowing());
        }
        show(PopupKind::SendSoundCommand, record(kFamilySuv, 13));
        ModalPopup::shared()->closeButton()->click();
        QVERIFY(!ModalPopup::shared()->isShowing());
        m_f->expectNoRequest();
    }

    void keyboardLift_data()
    {
        QTest::addColumn<int>("fieldTop");
        QTest::addColumn<int>("popupHeight");
        QTest::addColumn<int>("lift");
        // All three rows match fieldTop − popupHeight + 248, e.g. 300 − 400 + 248 = 148. A
        // negative lift (20 − 300 + 248 = −32) is expected as is, not clamped to 0.
        QTest::newRow("field near the bottom of a tall popup") << 300 << 400 << 148;
        QTest::newRow("field high up") << 20 << 300 << -32;
        QTest::newRow("just under one") << 152 << 400 << 0;
    }

    void keyboardLift()
    {
        QFETCH(int, fieldTop);
        QFETCH(int, popupHeight);
        QFETCH(int, lift);
        QCOMPARE(KeyboardLift::lift(fieldTop, popupHeight), lift);
    }

    void liftedFrame_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<int>("by");
        QTest::addColumn<QRect>("lifted");
        // In both FromSavedFrame rows the new y is saved.y + 100 − by (120 + 100 − 148 = 72; 120 +
        // 100 − 40 = 180), so a small lift moves the frame down. AboveTop sets y to −by whatever
        // the saved y is, and every row keeps x, width and height.
        QTest::newRow("command popup") << int(KeyboardLift::Target::FromSavedFrame) << QRect(10, 120, 300, 250) << 148
                                       << QRect(10, 72, 300, 250);
        QTest::newRow("command popup, lift under the residual") << int(KeyboardLift::Target::FromSavedFrame)
                                                                << QRect(10, 120, 300, 250) << 40
                                                                << QRect(10, 180, 300, 250);
        QTest::newRow("phone number popup") << int(KeyboardLift::Target::AboveTop) << QRect(10, 120, 300, 400) << 148
                                            << QRect(10, -148, 300, 400);
    }

    void liftedFrame()
    {
        QFETCH(int, target);
        QFETCH(QRect, saved);
        QFETCH(int, by);
        QFETCH(QRect, lifted);
        QCOMPARE(KeyboardLift::liftedFrame(KeyboardLift::Target(target), saved, by), lifted);
    }

    // The phone-number popup lifts every field of its pages to minus the lift; the others keep the frame's rule.
    void eachPopupLiftsAsItsScreenSays_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("target");
        QTest::newRow("phone number") << int(PopupKind::LikeNumber) << int(KeyboardLift::Target::AboveTop);
        QTest::newRow("centre number") << int(PopupKind::CenterNumber) << int(KeyboardLift::Target::FromSavedFrame);
        QTest::newRow("listen number") << int(PopupKind::ListenNumber) << int(KeyboardLift::Target::FromSavedFrame);
        QTest::newRow("interval") << int(PopupKind::TimeReceiveSetting) << int(KeyboardLift::Target::FromSavedFrame);
        QTest::newRow("power cut") << int(PopupKind::CloseElectric) << int(KeyboardLift::Target::FromSavedFrame);
    }

    void eachPopupLiftsAsItsScreenSays()
    {
        QFETCH(int, kind);
        QFETCH(int, target);
        std::unique_ptr<CommandPopup> popup(CommandPopups::create(PopupKind(kind), record(kFamilyCar, 2)));
        // Every line edit on every page must carry exactly one KeyboardLift as a direct child, and
        // its target must match the popup kind.
        const QList<QLineEdit *> fields = popup->findChildren<QLineEdit *>();
        QVERIFY(!fields.isEmpty());
        for (QLineEdit *field : fields) {
            const QList<KeyboardLift *> lifts = field->findChildren<KeyboardLift *>(Qt::FindDirectChildrenOnly);
            QCOMPARE(lifts.size(), 1);
            QCOMPARE(int(lifts.constFirst()->target()), target);
        }
    }

    // Without an on-screen keyboard (a desktop) editing leaves the popup where it is; return ends editing.
    void noLiftWithoutOnScreenKeyboard()
    {
        auto *popup = static_cast<ElectricPopup *>(show(PopupKind::CloseElectric, record(kDeliveryVan, 3)));
        const QRect before = popup->geometry();
        // On a desktop test run no on-screen keyboard appears, so gaining focus must leave the
        // geometry untouched.
        popup->activateWindow();
        popup->psdText()->setFocus();
        QTRY_VERIFY(popup->psdText()->hasFocus());
        QCOMPARE(popup->geometry(), before);
        // Return must take the focus away from the field and still not move the popup.
        QTest::keyClick(popup->psdText(), Qt::Key_Return);
        QVERIFY(!popup->psdText()->hasFocus());
        QCOMPARE(popup->geometry(), before);
    }

    void radarStaysOpenAndSendsEachTap()
    {
        auto *radar = static_cast<KVD606RadarVC *>(show(PopupKind::KVD606Radar, record(kTaxi, 18)));
        QVERIFY(radar);
        QCOMPARE(radar->openBtn()->text(), text("open_1"));
        QCOMPARE(radar->closeBtn()->text(), text("close"));
        // Three taps send three requests without closing the modal; the radar stays its content
        // view throughout.
        radar->openBtn()->click();
        radar->openBtn()->click();
        radar->closeBtn()->click();
        QVERIFY(ModalPopup::shared()->isShowing());
        QCOMPARE(ModalPopup::shared()->contentView(), radar);
        QTRY_COMPARE(alertMessages().size(), 3);
        const QList<RecordedRequest> sent = m_f->requests(QStringLiteral("KVD606Rada"));
        QCOMPARE(sent.size(), 3);
        QStringList states;
        for (const RecordedRequest &request : sent) {
            QCOMPARE(request.json.toObject().value(QLatin1String("Serialnumber")).toString(), kTaxi);
            // Isopen is sent as the strings "True" and "False", not as JSON bools.
            states << request.json.toObject().value(QLatin1String("Isopen")).toString();
        }
        QCOMPARE(states, (QStringList{"True", "True", "False"}));
        QCOMPARE(alertMessages(), (QStringList{text("success"), text("success"), text("success")}));
    }

    void radarRefusedForAnotherFamily()
    {
        auto *radar = static_cast<KVD606RadarVC *>(show(PopupKind::KVD606Radar, record(kPickup, 21)));
        // Called directly with 7 for a type-21 record; the request is still sent, with Isopen
        // "False", and the answer is a failure alert.
        radar->openOrCloseRadar(7);
        QTRY_COMPARE(alertMessages(), QStringList{text("failure")});
        QCOMPARE(m_f->requests(QStringLiteral("KVD606Rada")).first().json.toObject().value(QLatin1String("Isopen")),
                 QJsonValue(QStringLiteral("False")));
    }

    void sound_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        // Text is sent untrimmed and an empty text is sent too. Type 3 and a record of type 0 send
        // nothing and keep the popup open.
        QTest::newRow("606 with text") << kFamilySuv << 13 << "Please slow down" << true;
        QTest::newRow("007 empty") << kFamilyCar << 2 << "" << true;
        QTest::newRow("202") << kTaxi << 18 << "  spaces kept " << true;
        QTest::newRow("type 20") << kSpareTracker << 20 << "x" << true;
        QTest::newRow("008 sends nothing") << kDeliveryVan << 3 << "hello" << false;
        QTest::newRow("no record type") << kFamilyCar << 0 << "hello" << false;
    }

    void sound()
    {
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        auto *popup = static_cast<SendSoundCommandVC *>(show(PopupKind::SendSoundCommand, record(serial, typeId)));
        QCOMPARE(popup->commandField()->placeholderText(), text("please_input_sound"));
        popup->commandField()->setText(typed);
        popup->doneBtn()->click();
        // The popup closes only when a command is sent.
        QCOMPARE(ModalPopup::shared()->isShowing(), !sent);
        if (!sent) {
            m_f->expectNoRequest();
            return;
        }
        // No alert is shown right after the click; the success alert comes only with the answer.
        QVERIFY(alertMessages().isEmpty());
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        const QList<RecordedRequest> requests = m_f->requests(QStringLiteral("KVD007SendSoundCommand"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json.toObject(), (QJsonObject{{"Serialnumber", serial}, {"CommandText", typed}}));
    }
};

VG_TEST(CommandPopupsTest)
#include "CommandPopupsTest.moc"
