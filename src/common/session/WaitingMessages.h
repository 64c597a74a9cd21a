#pragma once

#include "MessageRecords.h"
#include "ServiceCall.h"

#include <QList>
#include <QObject>

#include <functional>

// The road of waiting messages from the service into the local store, for the message tab's poll and a
// push alike: "PopManyQueryMessage" with the session the client holds. The service hands each message out
// once, so the answer is stored for the user logged in when the request went out, whoever asked and
// whatever became of the asker meanwhile (a tab deleted at logout included).
namespace WaitingMessages {

struct Outcome
{
    // The messages of the answer in its order, stored by now (or already known); empty when nothing waited.
    QList<UserMessageQuery> messages;
    // Transport, status, deadline, or an answer that is neither blank nor a JSON object; "QueryMessage%1"
    // is logged.
    bool failed = false;
    // The user logged out before the answer came: its messages are stored for the user who asked and are
    // announced to nobody.
    bool sessionEnded = false;
    ServiceCall call;
};

// One fetch. done runs on the main thread after the store was written, and only while asker lives.
void fetch(QObject *asker, std::function<void(const Outcome &outcome)> done);

} // namespace WaitingMessages
