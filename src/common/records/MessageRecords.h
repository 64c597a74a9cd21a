#pragma once

#include "DeviceListRecords.h"

#include <QDateTime>
#include <QJsonValue>

#include <optional>

// One message, as "PopManyQueryMessage" delivers it and as the local table "UserMessageQuery" keeps it.
// msgType: 1 to 3 text, 4 picture, 5 voice; the user can't answer a conversation whose latest is 1 or 2.
struct UserMessageQuery
{
    QJsonValue context;                   // the message text
    QJsonValue contextData;
    QJsonValue desc;
    QJsonValue id_;
    QJsonValue title;
    QJsonValue userName;                  // owner of the stored copy; set by whoever stores it
    QJsonValue from;                      // the user's own message when this is the user's login name
    QJsonValue fromIconName;
    QJsonValue to;
    QJsonValue toIconName;
    QJsonValue msgType;
    QJsonValue url;                       // the file of a picture or voice message
    std::optional<QDateTime> createTime;
    QJsonValue isRead;                    // never stored
    std::optional<Lo_Location> local;     // the attached position; never stored

    bool operator==(const UserMessageQuery &) const = default;
};

// One conversation of the message tab: the peer and the latest message exchanged with it. Only the local
// store makes these rows.
struct UserMessageList
{
    QJsonValue context;
    QJsonValue id_;
    QJsonValue userName;
    QJsonValue from;                      // the peer, whichever way the latest message went
    QJsonValue fromIconName;              // the peer's picture name
    QJsonValue msgType;
    std::optional<QDateTime> createTime;

    bool operator==(const UserMessageList &) const = default;
};
