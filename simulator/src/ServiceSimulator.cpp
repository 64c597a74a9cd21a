/*
 * Loopback web service for tests. The constructor loads the built-in demo data and lets each
 * operation module install its handlers and routes. SimHttpServer calls handle for each request.
 * Control requests are answered at once; any other request is recorded and announced with
 * requestRecorded, then given either a scripted fault or the normal answer. answer passes a
 * request that names an operation to answerOperation, and any other request to the first route
 * whose prefix starts its path. Sessions map random cookie ids to login names.
 */
#include "ServiceSimulator.h"

#include "AccountOperations.h"
#include "AlarmOperations.h"
#include "BannerOperations.h"
#include "CommandOperations.h"
#include "DeviceOperations.h"
#include "MapSearchRoutes.h"
#include "MessageOperations.h"
#include "ObdOperations.h"
#include "PushOperations.h"
#include "ReportPageRoute.h"
#include "SimHistoryOperations.h"
#include "SpeedCameraOperations.h"
#include "TileRoutes.h"
#include "VehicleModelOperations.h"
#include "SimControlRoute.h"
#include "SimFaultResponder.h"
#include "SimHttpServer.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTcpSocket>

Q_LOGGING_CATEGORY(lcSimulator, "vg.simulator", QtWarningMsg)

namespace {
// sessionAccount compares the cookie name exactly, so case matters.
const QByteArray kSessionCookie = QByteArrayLiteral("ASP.NET_SessionId");

QByteArray randomSessionId()
{
    // 36 symbols; sizeof counts the closing NUL, hence the minus one. Each id has 24 characters.
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray id(24, Qt::Uninitialized);
    for (char &c : id)
        c = kAlphabet[QRandomGenerator::global()->bounded(int(sizeof(kAlphabet) - 1))];
    return id;
}

// Example: "//Server/x" gives "Server/x"; an empty or all-slash path gives an empty view.
QStringView withoutLeadingSlashes(const QString &path)
{
    QStringView rest(path);
    while (rest.startsWith(u'/'))
        rest = rest.mid(1);
    return rest;
}
} // namespace

ServiceSimulator::ServiceSimulator(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<RecordedRequest>();
    // A load failure only logs a warning; construction goes on.
    if (!m_data.loadBuiltIn())
        qCWarning(lcSimulator) << "built-in demo data:" << m_data.errorString();
    // Routes are tried in the order installed, and an operation name installed twice keeps the
    // later handler, so this order can change which handler answers.
    AccountOperations::install(*this);
    AlarmOperations::install(*this);
    BannerOperations::install(*this);
    CommandOperations::install(*this);
    DeviceOperations::install(*this);
    MapSearchRoutes::install(*this);
    MessageOperations::install(*this);
    ObdOperations::install(*this);
    PushOperations::install(*this);
    ReportPageRoute::install(*this);
    SimHistoryOperations::install(*this);
    SpeedCameraOperations::install(*this);
    TileRoutes::install(*this);
    VehicleModelOperations::install(*this);
}

ServiceSimulator::~ServiceSimulator()
{
    // Sockets held open by a NoAnswer fault are aborted; those already destroyed show as null and
    // are skipped.
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_unanswered)) {
        if (socket)
            socket->abort();
    }
    m_server.reset();
}

bool ServiceSimulator::listen(quint16 port, const QHostAddress &address)
{
    // Each call replaces any earlier server. listenOn reports the port it bound or 0 on failure,
    // and the failed server is dropped.
    m_server = std::make_unique<SimHttpServer>(*this);
    m_port = m_server->listenOn(address, port);
    if (m_port == 0) {
        m_server.reset();
        return false;
    }
    return true;
}

quint16 ServiceSimulator::port() const
{
    return m_port;
}

QUrl ServiceSimulator::root() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

DemoData &ServiceSimulator::data()
{
    return m_data;
}

QString ServiceSimulator::accessKey() const
{
    return m_accessKey;
}

void ServiceSimulator::setAccessKey(const QString &key)
{
    m_accessKey = key;
}

qint64 ServiceSimulator::nowMs() const
{
    return m_fixedNowMs.value_or(QDateTime::currentMSecsSinceEpoch());
}

qint64 ServiceSimulator::anchorMs() const
{
    return m_fixedNowMs.value_or(m_startMs);
}

void ServiceSimulator::setNow(const QDateTime &at)
{
    // An invalid time clears the fixed moment, so nowMs and anchorMs go back to the wall clock and
    // the start time.
    m_fixedNowMs = at.isValid() ? std::optional<qint64>(at.toMSecsSinceEpoch()) : std::nullopt;
}

void ServiceSimulator::addOperation(const QString &name, Handler handler, bool isPublic)
{
    // Adding a name again replaces the earlier handler and its public flag.
    m_operations.insert(name, {std::move(handler), isPublic});
}

void ServiceSimulator::wrapOperation(const QString &name, Wrapper wrapper)
{
    const auto operation = m_operations.find(name);
    if (operation == m_operations.end()) {
        qCWarning(lcSimulator) << "no operation to wrap:" << name;
        return;
    }
    Handler &handler = operation->first;
    // The former handler is copied into the new one, so each later wrap chains around the one
    // before: the newest wrapper runs first.
    handler = [former = handler, wrapper = std::move(wrapper)](const Call &call) { return wrapper(call, former); };
}

void ServiceSimulator::addRoute(const QString &prefix, RouteHandler handler)
{
    // The first route whose prefix matches answers, so an earlier short prefix shadows a longer
    // one added later.
    m_routes.append({withoutLeadingSlashes(prefix).toString(), std::move(handler)});
}

QByteArray ServiceSimulator::startSession(const QString &loginName)
{
    // A login may hold several sessions at once; starting a new one leaves the older ones valid.
    const QByteArray id = randomSessionId();
    m_sessions.insert(id, loginName);
    return id;
}

void ServiceSimulator::expireSessions()
{
    m_sessions.clear();
}

void ServiceSimulator::scriptFault(const QString &target, const SimFault &fault, int times)
{
    m_faults.set(target, fault, times);
}

bool ServiceSimulator::clearFault(const QString &target)
{
    return m_faults.remove(target);
}

void ServiceSimulator::clearFaults()
{
    m_faults.clear();
}

QList<SimFaultRule> ServiceSimulator::faultRules() const
{
    return m_faults.rules();
}

int ServiceSimulator::openConnections() const
{
    return m_server ? m_server->openConnections() : 0;
}

QList<RecordedRequest> ServiceSimulator::requests() const
{
    return m_requests;
}

QList<RecordedRequest> ServiceSimulator::requestsFor(const QString &operation) const
{
    QList<RecordedRequest> result;
    for (const RecordedRequest &request : m_requests) {
        if (request.operation == operation)
            result.append(request);
    }
    return result;
}

void ServiceSimulator::clearRequests()
{
    m_requests.clear();
}

void ServiceSimulator::handle(RecordedRequest request, QTcpSocket *socket)
{
    // The connection stays open unless the Connection header is "close" in any case; any other
    // value, including none, keeps it alive.
    const bool keepAlive = request.header("Connection").compare("close", Qt::CaseInsensitive) != 0;
    // Control requests are neither recorded nor subject to scripted faults.
    if (SimControlRoute::matches(request)) {
        SimFaultResponder::send(socket, SimControlRoute::answer(*this, request, socket->peerAddress()), keepAlive);
        return;
    }

    m_requests.append(request);
    Q_EMIT requestRecorded(request);

    // take consumes one use of a fault that matches this request.
    if (const std::optional<SimFault> fault = m_faults.take(request)) {
        applyFault(*fault, request, socket, keepAlive);
        return;
    }
    SimFaultResponder::send(socket, answer(request), keepAlive);
}

SimAnswer ServiceSimulator::answer(const RecordedRequest &request) const
{
    // A request naming an operation never reaches the routes, even when no such operation exists.
    if (!request.operation.isEmpty())
        return answerOperation(request);

    const QStringView path = withoutLeadingSlashes(request.path);
    for (const auto &[prefix, handler] : m_routes) {
        if (path.startsWith(prefix))
            return handler(request);
    }
    return SimAnswer::text(404, "text/plain; charset=utf-8", "not found");
}

SimAnswer ServiceSimulator::answerOperation(const RecordedRequest &request) const
{
    const auto operation = m_operations.constFind(request.operation);
    if (operation == m_operations.cend())
        return SimAnswer::text(404, "text/plain; charset=utf-8", "unknown operation");
    // An unknown name gets 404 before the method is checked, and a non-POST call gets 405 before
    // the session is checked.
    if (request.method != "POST") {
        SimAnswer refused = SimAnswer::text(405, "text/plain; charset=utf-8", "POST only");
        refused.headers.append({QByteArrayLiteral("Allow"), QByteArrayLiteral("POST")});
        return refused;
    }

    const auto &[handler, isPublic] = operation.value();
    // The cookie list and the malformed text start empty; the handler may fill these mutable
    // members.
    const Call call{request, sessionAccount(request), {}, {}};
    if (!isPublic && call.loginName.isEmpty())
        return SimAnswer::json(500, QJsonObject{{QStringLiteral("Message"), QStringLiteral("Authentication failed.")}});

    const QJsonValue d = handler(call);
    // A handler that reports a malformed body gets a 500 answer, and its "d" value is dropped.
    if (!call.malformed.isEmpty())
        return SimAnswer::json(500, QJsonObject{{QStringLiteral("Message"), call.malformed}});
    SimAnswer answer = SimAnswer::envelope(d);
    for (const QByteArray &cookie : call.setCookies)
        answer.headers.append({QByteArrayLiteral("Set-Cookie"), cookie});
    return answer;
}

void ServiceSimulator::applyFault(const SimFault &fault, const RecordedRequest &request, QTcpSocket *socket,
                                  bool keepAlive)
{
    if (fault.kind == SimFault::Kind::NoAnswer) {
        // Sockets already destroyed are pruned first, so the list does not grow without bound.
        m_unanswered.removeIf([](const QPointer<QTcpSocket> &held) { return held.isNull(); });
        m_unanswered.append(socket);
        return;
    }
    // The normal answer is passed as a callable, so it is built only when the responder calls it.
    SimFaultResponder::respond(fault, socket, keepAlive, [this, &request] { return answer(request); });
}

QString ServiceSimulator::sessionAccount(const RecordedRequest &request) const
{
    // Every Cookie header and each of its pairs is examined; the first id with a live session
    // wins, and unknown ids are skipped.
    for (const auto &[name, value] : request.headers) {
        if (name.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &pair : value.split(';')) {
            const qsizetype equals = pair.indexOf('=');
            if (equals < 0 || pair.left(equals).trimmed() != kSessionCookie)
                continue;
            const auto session = m_sessions.constFind(pair.mid(equals + 1).trimmed());
            if (session != m_sessions.cend())
                return session.value();
        }
    }
    return {};
}
