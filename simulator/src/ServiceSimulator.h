#pragma once

#include "DemoData.h"
#include "RecordedRequest.h"
#include "SimAnswer.h"
#include "SimFault.h"
#include "SimFaultTable.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;
class SimHttpServer;

// Loopback stand-in of the maker's web service. Tests start it in-process on port 0.
class ServiceSimulator : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kDefaultAccessKey = "6F9A2C4E-1B3D-4E5F-8A7B-9C0D1E2F3A4B";

    // What an operation handler sees: the request and the session it belongs to.
    struct Call
    {
        const RecordedRequest &request;
        QString loginName;   // account of the session cookie, empty without a valid session
        QJsonObject body() const { return request.json.toObject(); }
        // Set-Cookie fields sent with the answer.
        mutable QList<QByteArray> setCookies;
        // Set by a handler whose body lacks a member or has one of the wrong kind: the answer is then
        // status 500 with this text as its "Message", as the service answers a call it cannot bind.
        mutable QString malformed;
    };
    // A handler returns the value of "d"; Undefined means no "d" member at all.
    using Handler = std::function<QJsonValue(const Call &)>;
    // Answers any method on a path outside the service operations (tiles, files, search).
    using RouteHandler = std::function<SimAnswer(const RecordedRequest &)>;

    explicit ServiceSimulator(QObject *parent = nullptr);
    ~ServiceSimulator() override;

    bool listen(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const;
    QUrl root() const;   // "http://127.0.0.1:<port>/"

    DemoData &data();

    QString accessKey() const;
    void setAccessKey(const QString &key);

    // The present as the operations see it: the wall clock, or the moment setNow fixed, which stands still.
    qint64 nowMs() const;
    // What the demo data's past counts back from (the OBD drives, the alarms, the SIM bills): the moment the
    // simulator started, or the one setNow fixed.
    qint64 anchorMs() const;
    // Fixes the present at `at`; an invalid QDateTime gives back the wall clock. The devices take the present
    // of their first use (offline ones went silent hours before it): fix it before a request reads them.
    void setNow(const QDateTime &at);

    // Operations under "Server/Mobileservice.asmx/". A session is required unless public is true.
    void addOperation(const QString &name, Handler handler, bool isPublic = false);
    // Replaces the handler of an operation added before with one that may call the former handler.
    using Wrapper = std::function<QJsonValue(const Call &call, const Handler &former)>;
    void wrapOperation(const QString &name, Wrapper wrapper);
    // Paths starting with prefix (leading slashes ignored), e.g. "tiles/".
    void addRoute(const QString &prefix, RouteHandler handler);

    // A new session for loginName; returns the value of the "ASP.NET_SessionId" cookie.
    QByteArray startSession(const QString &loginName);
    // Every session ends, as after a server restart.
    void expireSessions();
    // The account of the request's "ASP.NET_SessionId" cookie; empty without a valid session.
    QString sessionAccount(const RecordedRequest &request) const;

    // Faults for one target, applied to its next requests (times < 0: until cleared). The target is an
    // operation name or the start of a path, leading slashes ignored: a route's prefix ("tiles/",
    // "images/CarBrand/", "server/PushMessage.ashx"), a file's own address, or "Server/Mobileservice.asmx/"
    // for every operation. An operation's own fault wins, then the longest path start.
    void scriptFault(const QString &target, const SimFault &fault, int times = -1);
    bool clearFault(const QString &target);
    void clearFaults();
    QList<SimFaultRule> faultRules() const;

    // Connections the server holds, answered or not; a fault's connection goes once its peer closes it.
    int openConnections() const;

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requestsFor(const QString &operation) const;
    void clearRequests();

Q_SIGNALS:
    void requestRecorded(const RecordedRequest &request);
    // A waiting message was queued for loginName (the push endpoint announces it).
    void messageQueued(const QString &loginName, const QString &messageId);

private:
    friend class SimHttpServer;
    void handle(RecordedRequest request, QTcpSocket *socket);

    SimAnswer answer(const RecordedRequest &request) const;
    SimAnswer answerOperation(const RecordedRequest &request) const;
    void applyFault(const SimFault &fault, const RecordedRequest &request, QTcpSocket *socket, bool keepAlive);

    std::unique_ptr<SimHttpServer> m_server;
    quint16 m_port = 0;
    DemoData m_data;
    QString m_accessKey = QString::fromLatin1(kDefaultAccessKey);
    qint64 m_startMs = QDateTime::currentMSecsSinceEpoch();
    std::optional<qint64> m_fixedNowMs;
    QHash<QString, std::pair<Handler, bool>> m_operations;
    QList<std::pair<QString, RouteHandler>> m_routes;
    SimFaultTable m_faults;
    QHash<QByteArray, QString> m_sessions;   // session id -> login name
    QList<RecordedRequest> m_requests;
    QList<QPointer<QTcpSocket>> m_unanswered;   // held open by SimFault::noAnswer
};
