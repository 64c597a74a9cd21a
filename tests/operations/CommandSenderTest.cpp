/*
 * Drives CommandSender::send directly with a Command value against a DeviceScreensSession
 * simulator, and checks how each outcome is judged. The checks cover the flag passed to finished,
 * the alert shown, whether writeBack ran and the request that reached the simulator. failures
 * shortens the deadline, so cleanup sets it back to 0 and closes alerts before the next row. The
 * last test goes through an ElectricPopup to show that the outcome is still reported after the
 * popup has been deleted.
 */
#include "OperationsFixture.h"

#include "CommandPopups.h"
#include "ElectricPopup.h"
#include "FaultRows.h"
#include "NetworkActivity.h"
#include "ServiceRequest.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QPointer>

using namespace OperationsTest;

namespace {

// Type 16 with a 007 config. gpsState starts at the given value, so a writeBack that ran shows up
// as a change to 0.
std::shared_ptr<Device> gpsRecord(const QString &serial, int gpsState)
{
    auto record = std::make_shared<Device>();
    record->serialNumber = serial;
    record->deviceTypeID = 16;
    record->kVD007DeviceConfig = std::make_shared<KVD007DeviceConfig>();
    record->kVD007DeviceConfig->gpsState = gpsState;
    return record;
}

} // namespace

// How every command's outcome is judged, written back and told.
class CommandSenderTest : public QObject
{
    Q_OBJECT

private:
    // Sends the GPS command for the scooter with a write-back of 0 into record; true once it finished.
    static void sendGpsOff(const std::shared_ptr<Device> &record, QList<bool> *outcomes)
    {
        CommandSender::Command command;
        command.operation = QStringLiteral("KVD007SetGPSOpen");
        command.serialNumber = kScooter;
        command.parameters.insert(QStringLiteral("IsOpen"), QStringLiteral("false"));
        // The lambda holds a copy of the shared_ptr, so the record outlives any wait for the
        // answer. outcomes is a raw pointer, so the caller's list must stay alive until finished
        // has run.
        command.writeBack = [record] { record->kVD007DeviceConfig->gpsState = 0; };
        command.finished = [outcomes](bool succeeded) { outcomes->append(succeeded); };
        CommandSender::send(std::move(command));
    }

private Q_SLOTS:
    void cleanup()
    {
        closeAlerts();
        // Puts the deadline back to 0 after failures set it, so later tests do not run with the
        // short fault deadline.
        CommandSender::setDeadline(0);
    }

    void failures_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("status 500") << SimFault::status(500);
        // Status 200 with d false counts as a failure too, like the transport faults below.
        QTest::newRow("refused") << SimFault::status(200, R"({"d":false})");
        QTest::newRow("html page") << SimFault::html();
        QTest::newRow("not json") << SimFault::nonJson();
        QTest::newRow("dropped") << SimFault::drop();
        QTest::newRow("no answer") << SimFault::noAnswer();
        QTest::newRow("endless") << SimFault::endless();
        QTest::newRow("trickle past the deadline") << SimFault::trickle(kFaultTrickleMs);
    }

    void failures()
    {
        QFETCH(SimFault, fault);
        DeviceScreensSession session;
        // Set before sending, so the endless and trickling answers end in failure well within the
        // 5000 ms wait.
        CommandSender::setDeadline(kFaultDeadlineMs);
        session.sim().scriptFault(QStringLiteral("KVD007SetGPSOpen"), fault);
        const auto record = gpsRecord(kScooter, 1);
        QList<bool> outcomes;
        sendGpsOff(record, &outcomes);
        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QList<bool>{false}, 5000);
        QCOMPARE(alertMessages(), QStringList{text("failure")});
        QCOMPARE(openAlerts().first()->title(), text("prompt"));
        // On failure writeBack is not run, so gpsState keeps its 1.
        QCOMPARE(record->kVD007DeviceConfig->gpsState, QJsonValue(1));
        QTRY_VERIFY(DeviceScreensSession::idle());
    }

    void successes_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<bool>("scripted");
        // An unscripted answer, a null d and an empty body all count as success.
        QTest::newRow("d true") << SimFault{} << false;
        QTest::newRow("d null") << SimFault::nullD() << true;
        QTest::newRow("empty body") << SimFault::empty() << true;
    }

    void successes()
    {
        QFETCH(SimFault, fault);
        QFETCH(bool, scripted);
        DeviceScreensSession session;
        if (scripted)
            session.sim().scriptFault(QStringLiteral("KVD007SetGPSOpen"), fault);
        const auto record = gpsRecord(kScooter, 1);
        QList<bool> outcomes;
        sendGpsOff(record, &outcomes);
        QTRY_COMPARE(outcomes, QList<bool>{true});
        QCOMPARE(record->kVD007DeviceConfig->gpsState, QJsonValue(0));
        QCOMPARE(alertMessages(), QStringList{text("success")});
        const QList<RecordedRequest> sent = session.sim().requestsFor(QStringLiteral("KVD007SetGPSOpen"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().path, QStringLiteral("/Server/Mobileservice.asmx/KVD007SetGPSOpen"));
        // Built with two slashes, as the service's callers write it; Qt sends one on the wire.
        QCOMPARE(ServiceRequest::operationURL(QStringLiteral("KVD007SetGPSOpen")),
                 session.sim().root().toString() + QStringLiteral("/Server/Mobileservice.asmx/KVD007SetGPSOpen"));
        // The request carries the session's cookie unchanged.
        QCOMPARE(sent.first().header("Cookie"), session.cookie().toUtf8());
        QCOMPARE(sent.first().json.toObject(),
                 (QJsonObject{{"Serialnumber", kScooter}, {"IsOpen", "false"}}));
    }

    void withoutSerialNothingIsSent()
    {
        DeviceScreensSession session;
        auto record = gpsRecord(QString(), 1);
        QList<bool> outcomes;
        CommandSender::Command command;
        // The command has no serial number. It must fail without reaching the simulator and
        // without running writeBack.
        command.operation = QStringLiteral("KVD606Rada");
        command.writeBack = [record] { record->kVD007DeviceConfig->gpsState = 0; };
        command.finished = [&outcomes](bool succeeded) { outcomes.append(succeeded); };
        CommandSender::send(std::move(command));
        QTRY_COMPARE(outcomes, QList<bool>{false});
        QCOMPARE(alertMessages(), QStringList{text("failure")});
        QVERIFY(session.sim().requests().isEmpty());
        QCOMPARE(record->kVD007DeviceConfig->gpsState, QJsonValue(1));
    }

    // The popup closes while its command runs; the outcome still writes back and tells the user.
    void outcomeAfterThePopupClosed()
    {
        DeviceScreensSession session;
        ScreenHost host(new Screen);
        session.sim().scriptFault(QStringLiteral("KVD008ElectricClose"), SimFault::delay(300), 1);
        auto record = std::make_shared<Device>();
        record->serialNumber = kDeliveryVan;
        record->deviceTypeID = 3;
        QPointer<CommandPopup> popup = CommandPopups::create(PopupKind::CloseElectric, record);
        CommandPopup::present(popup, &host.window);
        QVERIFY(ModalPopup::shared()->isShowing());
        static_cast<ElectricPopup *>(popup.data())->psdText()->setText(DemoDevices::builtInDevicePassword());
        popup->done();
        QVERIFY(!ModalPopup::shared()->isShowing());
        // The popup is deleted before the answer arrives, yet the success alert still appears
        // afterwards.
        QTRY_VERIFY(!popup);
        QVERIFY(alertMessages().isEmpty());
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
    }
};

VG_TEST(CommandSenderTest)
#include "CommandSenderTest.moc"
