/*
 * Answers the fault scripting route. matches recognises its path, and answer refuses non-loopback
 * peers with 403, then lists, clears or adds fault rules on the simulator according to the method.
 * Every success answers with the whole current fault listing; errors carry a JSON {"Message": ...}
 * body.
 */
#include "SimControlRoute.h"

#include "RecordedRequest.h"
#include "ServiceSimulator.h"
#include "SimFaultSyntax.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QUrlQuery>

namespace {
SimAnswer error(int status, const QString &message)
{
    return SimAnswer::json(status, QJsonObject{{QStringLiteral("Message"), message}});
}

SimAnswer listing(const ServiceSimulator &simulator)
{
    QJsonArray faults;
    for (const SimFaultRule &rule : simulator.faultRules())
        faults.append(SimFaultSyntax::toJson(rule));
    return SimAnswer::json(200, QJsonObject{{QStringLiteral("faults"), faults}});
}

bool isLoopback(const QHostAddress &peer)
{
    bool mapped = false;
    const QHostAddress v4(peer.toIPv4Address(&mapped));
    return peer.isLoopback() || (mapped && v4.isLoopback());
}
} // namespace

namespace SimControlRoute {

bool matches(const RecordedRequest &request)
{
    QStringView path(request.path);
    // Any number of leading slashes is ignored, so "/sim/fault" and "//sim/fault" both match; the
    // comparison is case-sensitive.
    while (path.startsWith(u'/'))
        path = path.mid(1);
    return path == QLatin1String(kPath);
}

SimAnswer answer(ServiceSimulator &simulator, const RecordedRequest &request, const QHostAddress &peer)
{
    if (!isLoopback(peer))
        return error(403, QStringLiteral("loopback peers only"));

    if (request.method == "GET")
        return listing(simulator);
    if (request.method == "DELETE") {
        const QString target = QUrlQuery(request.query).queryItemValue(QStringLiteral("target"), QUrl::FullyDecoded);
        // An empty or absent target clears every fault; a named target that has no fault gives
        // 404.
        if (target.isEmpty())
            simulator.clearFaults();
        else if (!simulator.clearFault(target))
            return error(404, QStringLiteral("no fault for that target"));
        return listing(simulator);
    }
    if (request.method == "POST") {
        if (!request.json.isObject())
            return error(400, QStringLiteral("expected a JSON object"));
        QString problem;
        const std::optional<SimFaultRule> rule = SimFaultSyntax::fromJson(request.json.toObject(), &problem);
        if (!rule)
            return error(400, problem);
        simulator.scriptFault(rule->target, rule->fault, rule->times);
        return listing(simulator);
    }
    // Any other method gets 405, with an Allow field naming the three accepted.
    SimAnswer refused = error(405, QStringLiteral("GET, POST or DELETE"));
    refused.headers.append({QByteArrayLiteral("Allow"), QByteArrayLiteral("GET, POST, DELETE")});
    return refused;
}

} // namespace SimControlRoute
