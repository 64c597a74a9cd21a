#pragma once

#include "PushEndpoint.h"

#include <QList>
#include <QUrl>

#include <chrono>

class ServiceSimulator;

// "SaveAppleToken" (the push registration of a phone, tied to the session's account) and the push
// endpoint that delivers a notification whenever a waiting message is queued for a registered account.
class PushOperations
{
public:
    static void install(ServiceSimulator &simulator);

    // The push endpoint's address; it starts listening on first use. Empty when it cannot.
    static QUrl pushUrl(ServiceSimulator &simulator);
    // Every "SaveAppleToken" received, in order.
    static QList<PushEndpoint::ReceivedToken> receivedTokens(ServiceSimulator &simulator);
    // Runs only: one demo message for each registered account at every interval.
    static void startDemoMessages(ServiceSimulator &simulator, std::chrono::milliseconds interval);

    static PushEndpoint *endpoint(ServiceSimulator &simulator);
};
