#include "MessageInbox.h"

#include "DBManager.h"
#include "SqliteDatabase.h"
#include "ValueKinds.h"

namespace MessageInbox {

namespace {

bool isOwnMessage(const UserMessageQuery &message)
{
    return ValueKinds::hasValue(message.from) && ValueKinds::hasValue(message.userName)
           && ValueKinds::display(message.from) == ValueKinds::display(message.userName);
}

// A message without a time counts as the earliest, as the store sorts it. The row's time is a stored local text
// read back, never later than the instant it came from (a text of the hour repeated when clocks go back reads as
// its first pass), so a message at or after that reading takes the row: a later message always does. An earlier
// one does only when the row's text names two instants and the message falls between them, where the stored
// text cannot tell which of the two it was.
bool isOlderThanRow(const UserMessageQuery &message, const UserMessageList &row)
{
    if (!row.createTime || !row.createTime->isValid())
        return false;
    if (!message.createTime || !message.createTime->isValid())
        return true;
    return *message.createTime < *row.createTime;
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
