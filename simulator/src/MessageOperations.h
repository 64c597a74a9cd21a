#pragma once

#include "ServiceSimulator.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>

// "PopManyQueryMessage" (the messages waiting for the session's account; a fetched message is no longer
// waiting), the message files at their own addresses, and the multipart upload "server/PushMessage.ashx".
// Waiting messages and uploaded files live in the demo data (sections "WaitingMessages", "MessageFiles"),
// seeded from ":/simulator/messages.json" on first use.
class MessageOperations
{
public:
    static constexpr const char *kFilePrefix = "MessageFiles/";
    static constexpr const char *kUploadPath = "server/PushMessage.ashx";

    struct Message
    {
        QString from;
        int msgType = 3;       // 1 to 3 text, 4 picture, 5 voice
        QString context;
        QString title;
        QString desc;
        QString contextData;
        QDateTime createTime;  // invalid: now
        QJsonValue local = QJsonValue::Null;   // the position attached, an object or null
        QByteArray file;       // picture or voice bytes; empty: the simulator makes them
        QString fileSuffix;    // "png", "jpg" or "wav"; empty: "jpg" for a picture, "wav" for voice
    };

    static void install(ServiceSimulator &simulator);

    // Queues a message for loginName and answers its "_id" (a new upper-case UUID).
    static QString queueMessage(ServiceSimulator &simulator, const QString &loginName, const Message &message);
    static QString queueMessage(ServiceSimulator &simulator, const QString &loginName, const QString &from,
                                int msgType, const QString &context);
    static int waitingCount(ServiceSimulator &simulator, const QString &loginName);

private:
    static QJsonValue popMessages(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    static SimAnswer serveFile(ServiceSimulator &simulator, const RecordedRequest &request);
    static SimAnswer receiveUpload(ServiceSimulator &simulator, const RecordedRequest &request);
    static void ensureSeeded(ServiceSimulator &simulator);
};
