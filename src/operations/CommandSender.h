#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

// Sends one device command and tells the user what became of it. The command goes out with the stored
// session to "/Server/Mobileservice.asmx/<operation>" and is judged as a device command; on success the
// write-back runs first, then the alert. The outcome is handled on the application, not on the screen
// that sent it: a popup closes while its command is under way, and its write-back (into a record the
// callback holds by shared pointer) and its alert still happen.
class CommandSender
{
public:
    // What a success writes to the log as "result=...": nothing, the answer text, or its "d" member when
    // the answer is a JSON object.
    enum class ResultLog { None, AnswerText, DMember };

    struct Command
    {
        QString operation;
        QJsonObject parameters;                           // the operation's own members
        QString serialNumber;                             // without one nothing is sent: a failure
        QString serialKey = QStringLiteral("Serialnumber");
        bool showsActivity = false;                       // the network activity indicator while it runs
        QString titleKey = QStringLiteral("prompt");      // empty: an alert without title
        QString successKey = QStringLiteral("success");   // empty: no alert on success
        QString failureKey = QStringLiteral("failure");   // empty: no alert on failure
        bool logsParameters = false;                      // the body, secrets masked (loggable), when sent
        ResultLog logsResult = ResultLog::None;
        std::function<void()> writeBack;                  // on success only
        std::function<void(bool succeeded)> finished;     // every outcome, after the write-back, before the alert
    };

    // The whole body: the serial number under its key and the operation's members.
    static QJsonObject body(const Command &command);
    static void send(Command command);
    // The body as a log line may show it: the device password and other secret members masked.
    static QJsonObject loggable(const QJsonObject &body);
    // The "result=..." line of a successful answer; empty for ResultLog::None.
    static QString resultLine(ResultLog kind, const QString &answerText);

    // A total deadline of the commands sent from now on, in ms; 0 restores the client's (tests shorten it).
    static void setDeadline(int ms);
};
