/*
 * Installs the push registration operation and gives access to the push endpoint. install creates
 * the endpoint as a child of the simulator; "SaveAppleToken" passes the token text to it and
 * answers true. The other functions find the endpoint among the simulator's direct children, so
 * before install they answer empty values or do nothing.
 */
#include "PushOperations.h"

#include "AspNetJson.h"
#include "ServiceSimulator.h"

void PushOperations::install(ServiceSimulator &simulator)
{
    // A child of the simulator: it goes with it.
    auto *pushEndpoint = new PushEndpoint(simulator);
    simulator.addOperation(QStringLiteral("SaveAppleToken"), [pushEndpoint](const ServiceSimulator::Call &call) {
        // The registration is tied to the login of the calling session.
        pushEndpoint->receiveToken(call.loginName, AspNetJson::toText(call.body().value(QLatin1String("Token"))));
        return QJsonValue(true);
    });
}

PushEndpoint *PushOperations::endpoint(ServiceSimulator &simulator)
{
    return simulator.findChild<PushEndpoint *>(QString(), Qt::FindDirectChildrenOnly);
}

QUrl PushOperations::pushUrl(ServiceSimulator &simulator)
{
    PushEndpoint *found = endpoint(simulator);
    return found ? found->url() : QUrl();
}

QList<PushEndpoint::ReceivedToken> PushOperations::receivedTokens(ServiceSimulator &simulator)
{
    PushEndpoint *found = endpoint(simulator);
    return found ? found->receivedTokens() : QList<PushEndpoint::ReceivedToken>();
}

void PushOperations::startDemoMessages(ServiceSimulator &simulator, std::chrono::milliseconds interval)
{
    if (PushEndpoint *found = endpoint(simulator))
        found->startDemoMessages(interval);
}
