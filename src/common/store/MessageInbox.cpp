#include "MessageInbox.h"

#include "DBManager.h"
#include "LocalDates.h"
#include "LocalZone.h"
#include "SqliteDatabase.h"
#include "ValueKinds.h"

namespace MessageInbox {

namespace {

bool isOwnMessage(const UserMessageQuery &message)
{
    return ValueKinds::hasValue(message.from) && ValueKinds::hasValue(message.userName)
           && ValueKinds::display(message.from) == ValueKinds::display(message.userName);
}

// The time as the store reads it back. Stored times are local texts without their offset: in the hour repeated
// when clocks go back such a text names two instants, and the store reads it as one of them.
std::optional<QDateTime> asStored(const QDateTime &time)
{
    return LocalZone().parse(LocalDates::format(time, LocalDates::kStorePattern).toUtf8(), LocalDates::kStorePattern);
}

// A message without a time counts as the earliest, as the store sorts it. The row's time is only known as the
// store reads it, so the message's is compared as the store will read it.
bool isOlderThanRow(const UserMessageQuery &message, const UserMessageList &row)
{
    if (!row.createTime || !row.createTime->isValid())
        return false;
    if (!message.createTime || !message.createTime->isValid())
        return true;
    const std::optional<QDateTime> stored = asStored(*message.createTime);
    return !stored || *stored < *row.createTime;
}

} // namespace

QJsonValue peerOf(const UserMessageQuery &message)
{
    return isOwnMessage(message) ? message.to : message.from;
}

bool storeMessage(const UserMessageQuery &message)
{
    if (!DBManager::saveOrUpdataUserMessageQuery(message)) {
        qCWarning(lcStore).noquote() << "the local store refused message" << message.id_.toString();
        return false;
    }
    const QJsonValue peer = peerOf(message);
    if (ValueKinds::hasValue(peer)) {
        const std::optional<UserMessageList> row = DBManager::selectUserMessageListByFrom(ValueKinds::display(peer));
        if (row && isOlderThanRow(message, *row))
            return true;
    }
    if (!DBManager::saveOrUpdataUserMessageList(message))
        qCWarning(lcStore).noquote() << "the conversation of message" << message.id_.toString() << "was not updated";
    return true;
}

int storeFetchedMessages(QList<UserMessageQuery> messages, const QJsonValue &owner)
{
    int stored = 0;
    DBManager::Batch batch;
    for (UserMessageQuery &message : messages) {
        message.userName = owner;
        stored += storeMessage(message) ? 1 : 0;
    }
    if (!batch.commit())
        qCWarning(lcStore) << "the fetched messages could not be written";
    return stored;
}

} // namespace MessageInbox
