/*
 * Checks what the command popups write to the vg.operations log category. Each data row shows a
 * popup through PopupFixture with a record from logRecord, and sendFrom fills in the popup and
 * sends it. The row then waits for the alert and searches the captured lines for the expected one.
 * OperationsLog is created before the send so its handler sees every line, and on destruction it
 * puts back the previous handler and filter rules. The last two tests call CommandSender::loggable
 * and CommandSender::resultLine directly, with no popup and no simulator traffic.
 */
#include "OperationsFixture.h"

#include "CenterNumberVC.h"
#include "LikeNumberVC.h"
#include "ListenNumberVC.h"
#include "TestRegistry.h"
#include "TimeReceiveSettingVC.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>

using namespace OperationsTest;

namespace {

const QString kMinibus = QStringLiteral("860000000330001");   // type 33

// Every line of the operations category while it lives, with that category's debug output on.
class OperationsLog
{
public:
    // Clears the shared buffer first, so lines from an earlier data row cannot satisfy this row's
    // check.
    OperationsLog()
    {
        s_lines.clear();
        // Turns on every vg.* category, debug included, so the operations lines reach the handler
        // even when debug output is filtered by default.
        QLoggingCategory::setFilterRules(QStringLiteral("vg.*=true"));
        // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture
        // this; that is why it writes into the static s_lines.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            // Lines from the other vg.* categories are dropped, and nothing is passed on to
            // m_previous, so all log output is swallowed while the object lives.
            if (qstrcmp(context.category, "vg.operations") == 0)
                s_lines.append(text);
        });
    }

    ~OperationsLog()
    {
        // Restores the saved handler and clears the rules; s_lines keeps its lines until the next
        // OperationsLog clears them.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }

    static QStringList lines() { return s_lines; }

private:
    // Static because the captureless handler can reach no instance; any live OperationsLog objects
    // share this one buffer.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// A record with both number families, as the device menu holds it.
std::shared_ptr<Device> logRecord(const QString &serial, int typeId)
{
    // Gives the record both config families, so a popup of either family finds a config to read;
    // only the 008 family gets a preset number.
    auto device = std::make_shared<Device>();
    device->serialNumber = serial;
    device->deviceTypeID = typeId;
    device->kVD007DeviceConfig = std::make_shared<KVD007DeviceConfig>();
    device->kVD008DeviceConfig = std::make_shared<SKVD008Config>();
    device->kVD008DeviceConfig->sOSNum1 = QStringLiteral("13800000011");
    return device;
}

// The user's input of each popup, then its send button.
void sendFrom(CommandPopup *popup, const QString &input)
{
    // Picks the popup's field by its concrete type. Popups with no text field (over speed,
    // vibration) match no branch, and only their send button is clicked, so their rows pass an
    // empty input.
    if (auto *center = qobject_cast<CenterNumberVC *>(popup)) {
        center->centerNumberText()->setText(input);
    } else if (auto *listen = qobject_cast<ListenNumberVC *>(popup)) {
        listen->phoneNumberText()->setText(input);
    } else if (auto *interval = qobject_cast<TimeReceiveSettingVC *>(popup)) {
        interval->timeText()->setText(input);
    } else if (auto *numbers = qobject_cast<LikeNumberVC *>(popup); numbers && numbers->page() == LikeNumberVC::kPage007) {
        numbers->field007(0)->setText(input);
        // On the 007 page the row's own button sends, so the function returns before the shared
        // send button is clicked.
        numbers->button007(0)->click();
        return;
    } else if (numbers) {
        numbers->numText(0)->setText(input);
    }
    // Reached by every branch except the 007 page.
    popup->doneBtn()->click();
}

} // namespace

// What the command popups write to the log: the bind parameters, the answer after a success, and never
// the device password.
class CommandLogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Closes the alerts after each test so the next row's alertMessages() starts empty.
    void cleanup() { closeAlerts(); }

    void successLogsTheAnswer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("line");
        // The centre row expects only the answer's d member (true). The other 008 rows expect the
        // raw answer text, and the bind row expects the sent parameters with the serial filled in
        // through arg.
        QTest::newRow("centre: the answer's d") << int(PopupKind::CenterNumber) << kMinibus << 33 << "123"
                                                << "KVD008SetCenter result=true";
        QTest::newRow("listen 33: the answer") << int(PopupKind::ListenNumber) << kMinibus << 33 << "123"
                                               << "KVD008SetListenNumber result={\"d\":true}";
        QTest::newRow("over speed 33") << int(PopupKind::OverSpeedAlarm) << kMinibus << 33 << ""
                                       << "KVD008SetOverSpeedAlarm result={\"d\":true}";
        QTest::newRow("vibration 33") << int(PopupKind::VibrationSensitivity) << kMinibus << 33 << ""
                                      << "KVD008SetVibration result={\"d\":true}";
        QTest::newRow("interval 33") << int(PopupKind::TimeReceiveSetting) << kMinibus << 33 << "90"
                                     << "KVD008SetInterval result={\"d\":true}";
        QTest::newRow("bind: the parameters")
            << int(PopupKind::LikeNumber) << kFamilyCar << 2 << "123"
            << QStringLiteral("KVD007SetAuthorizedPhoneNumber {\"ButtonNum\":1,\"Serialnumber\":\"%1\","
                              "\"phonenumberforreceivingSMS\":\"123\",\"phonenumberforreceivingcall\":\"123\"}")
                   .arg(kFamilyCar);
    }

    void successLogsTheAnswer()
    {
        QFETCH(int, kind);
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(QString, input);
        QFETCH(QString, line);
        // Declared before log, so log is destroyed first and the old handler is back before the
        // fixture tears down.
        PopupFixture f;
        OperationsLog log;
        CommandPopup *popup = f.show(PopupKind(kind), logRecord(serial, typeId));
        QVERIFY(popup);
        sendFrom(popup, input);
        // The answer arrives asynchronously; waiting for the success alert makes sure the result
        // line has been logged before the search.
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        // If the line is missing, the failure message prints every captured line.
        QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join(QLatin1Char('\n'))));
    }

    // A failure logs no result.
    void failureLogsNoResult()
    {
        PopupFixture f;
        // Scripted before the popup is shown, so the single send is answered with status 500.
        f.session.sim().scriptFault(QStringLiteral("KVD008SetCenter"), SimFault::status(500));
        OperationsLog log;
        sendFrom(f.show(PopupKind::CenterNumber, logRecord(kMinibus, 33)), QStringLiteral("123"));
        QTRY_COMPARE(alertMessages(), QStringList{text("failure")});
        // Every captured line is checked, not only the last one.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QLatin1String("result=")), qPrintable(line));
    }

    // The commands that carry the device password log it masked, whatever they log.
    void passwordNeverLogged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::newRow("phone numbers 6") << int(PopupKind::LikeNumber) << kMotorbike << 6;
        QTest::newRow("listen 3") << int(PopupKind::ListenNumber) << kDeliveryVan << 3;
    }

    void passwordNeverLogged()
    {
        QFETCH(int, kind);
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        PopupFixture f;
        const QString password = DemoDevices::builtInDevicePassword();
        OperationsLog log;
        sendFrom(f.show(PopupKind(kind), logRecord(serial, typeId)), QStringLiteral("13911110001"));
        QTRY_COMPARE(alertMessages(), QStringList{text("success")});
        // First proves the request really carried the plain password (both rows expect a
        // KVD008SetPhoneNumber request), so the log check below is not vacuous.
        QCOMPARE(f.requests(QStringLiteral("KVD008SetPhoneNumber")).constFirst().json.toObject().value("Password"),
                 QJsonValue(password));
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(password), qPrintable(line));
    }

    void loggableMasksSecrets()
    {
        // Only the Password value is replaced by "***", and the other keys come back as given; a
        // body with no Password comes back unchanged.
        const QJsonObject body{{"Serialnumber", kMotorbike}, {"Password", "123456"}, {"Tel1", "123"}};
        QCOMPARE(CommandSender::loggable(body),
                 (QJsonObject{{"Serialnumber", kMotorbike}, {"Password", "***"}, {"Tel1", "123"}}));
        QCOMPARE(CommandSender::loggable(QJsonObject{{"Tel1", "123"}}), (QJsonObject{{"Tel1", "123"}}));
    }

    void resultLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("line");
        using R = CommandSender::ResultLog;
        // None yields an empty line. AnswerText appends the raw answer even when it is empty.
        // DMember parses the answer and prints d: a bool as true, a string without quotes, an
        // object as compact JSON, and a missing d as null. An answer that is not a JSON object
        // yields an empty line.
        QTest::newRow("none") << int(R::None) << R"({"d":true})" << "";
        QTest::newRow("text") << int(R::AnswerText) << R"({"d":true})" << R"(result={"d":true})";
        QTest::newRow("text, empty answer") << int(R::AnswerText) << "" << "result=";
        QTest::newRow("d") << int(R::DMember) << R"({"d":true})" << "result=true";
        QTest::newRow("d a text") << int(R::DMember) << R"({"d":"ok"})" << "result=ok";
        QTest::newRow("d an object") << int(R::DMember) << R"({"d":{"a":1}})" << R"(result={"a":1})";
        QTest::newRow("no d") << int(R::DMember) << R"({"x":1})" << "result=null";
        QTest::newRow("not an object") << int(R::DMember) << "<html></html>" << "";
    }

    void resultLine()
    {
        QFETCH(int, kind);
        QFETCH(QString, answer);
        QFETCH(QString, line);
        QCOMPARE(CommandSender::resultLine(CommandSender::ResultLog(kind), answer), line);
    }
};

VG_TEST(CommandLogTest)
#include "CommandLogTest.moc"
