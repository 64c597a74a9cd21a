#pragma once

#include "MessageRecords.h"

#include <QJsonValue>
#include <QList>

// Where messages enter the local store: those the service hands out (the message tab's poll, a push) and
// those the user sends. A conversation row always shows its peer's latest message.
namespace MessageInbox {

// The peer of a message as its owner sees it: the receiver of the owner's own message, else the sender.
QJsonValue peerOf(const UserMessageQuery &message);

// Stores the message and, when it was stored and is not older than the message its peer's row shows,
// makes it that row's message. A message whose id is already stored leaves everything as it was (a batch
// may bring it again, or bring a peer's messages newest first). True when the message was stored.
bool storeMessage(const UserMessageQuery &message);

// Stores fetched messages for owner, in the answer's order, in one transaction. Answers how many were new.
int storeFetchedMessages(QList<UserMessageQuery> messages, const QJsonValue &owner);

} // namespace MessageInbox
