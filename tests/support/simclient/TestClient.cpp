/*
 * Posts compact JSON bodies to the simulator's Server/Mobileservice.asmx operations and waits for
 * each reply synchronously through a QSignalSpy. The status, headers, body, Set-Cookie fields and
 * elapsed time go into a TestAnswer. start() only sends; post(reply) waits, reads and schedules
 * deletion of the reply. rawExchange drives an already connected socket until the head and its
 * Content-Length body have arrived.
 */
#include "TestClient.h"

#include "NoCookieJar.h"
#include "ServiceSimulator.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpSocket>

namespace {
// Bounds each wait for a reply or for more raw-socket bytes.
constexpr int kWaitMs = 10000;
} // namespace

QJsonObject TestAnswer::object() const
{
    return QJsonDocument::fromJson(body).object();
}

TestClient::TestClient(const ServiceSimulator &simulator)
    : m_root(simulator.root())
    , m_key(simulator.accessKey())
{
    m_manager.setCookieJar(new NoCookieJar(&m_manager));
}

QNetworkReply *TestClient::start(const QString &operation, const QJsonObject &body, const QByteArray &cookie,
                                 int transferTimeoutMs)
{
    // Resolved relative to m_root, so a root path not ending in '/' loses its last segment.
    QNetworkRequest request(m_root.resolved(QUrl(QStringLiteral("Server/Mobileservice.asmx/") + operation)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    // isNull, not isEmpty: the default {} sends no header, while an empty non-null array sends an
    // empty Cookie header.
    if (!cookie.isNull())
        request.setRawHeader("Cookie", cookie);
    // With 0, only post()'s kWaitMs wait bounds the request.
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    return m_manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

TestAnswer TestClient::post(const QString &operation, const QJsonObject &body, const QByteArray &cookie,
                            int transferTimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    TestAnswer answer = post(start(operation, body, cookie, transferTimeoutMs));
    answer.elapsedMs = clock.elapsed();
    return answer;
}

TestAnswer TestClient::post(QNetworkReply *reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished will not emit finished again.
    if (!reply->isFinished())
        finished.wait(kWaitMs);

    TestAnswer answer;
    answer.finished = reply->isFinished();
    answer.error = reply->error();
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->rawHeader("Content-Type");
    if (reply->isOpen())
        answer.body = reply->readAll();
    for (const auto &[name, value] : reply->rawHeaderPairs()) {
        // Qt joins repeated fields with line breaks.
        if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
            answer.setCookies += value.split('\n');
    }
    // The reply must not be used after this call, even when it never finished.
    reply->deleteLater();
    return answer;
}

QByteArray TestClient::login(const QString &loginName, const QString &password)
{
    const TestAnswer answer = post(QStringLiteral("Login"), loginBody(loginName, password, m_key));
    if (answer.setCookies.isEmpty())
        return {};
    // Returns the first field's text before ';'; "ASP.NET_SessionId=abc; path=/" gives
    // "ASP.NET_SessionId=abc".
    return answer.setCookies.constFirst().split(';').constFirst();
}

QJsonObject TestClient::loginBody(const QString &loginName, const QString &password, const QString &key)
{
    return QJsonObject{{QStringLiteral("LoginName"), loginName},
                       {QStringLiteral("PassWord"), password},
                       {QStringLiteral("Key"), key}};
}

bool rawExchange(QTcpSocket &socket, const QByteArray &request, RawAnswer *answer)
{
    // Created before the write, so a readyRead arriving early still counts.
    QSignalSpy readable(&socket, &QTcpSocket::readyRead);
    socket.write(request);
    QByteArray received;
    for (;;) {
        received += socket.readAll();
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            answer->head = received.left(headEnd);
            qsizetype length = 0;
            for (const QByteArray &line : answer->head.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            // With headEnd 100 and length 9, 113 bytes are needed: the head, "\r\n\r\n" and the
            // body.
            if (received.size() >= headEnd + 4 + length) {
                // "HTTP/1.1 200 OK" holds "200" at offsets 9 to 11.
                answer->status = answer->head.mid(9, 3).toInt();
                answer->body = received.mid(headEnd + 4, length);
                return true;
            }
        }
        // Returns false with answer possibly half filled.
        if (!readable.wait(kWaitMs))
            return false;
    }
}
