#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

class ServiceSimulator;

// What came back for one request.
struct TestAnswer
{
    bool finished = false;          // false: no answer within the wait
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QList<QByteArray> setCookies;   // one entry per Set-Cookie field
    qint64 elapsedMs = 0;

    QJsonObject object() const;     // the body as a JSON object, empty if it is none
};

// Posts to the simulator as the app does: JSON bodies, no cookie jar, the session as a raw header.
class TestClient
{
public:
    explicit TestClient(const ServiceSimulator &simulator);

    // A null cookie sends no "Cookie" header; transferTimeoutMs 0 waits up to 10 s.
    TestAnswer post(const QString &operation, const QJsonObject &body, const QByteArray &cookie = {},
                    int transferTimeoutMs = 0);
    TestAnswer post(QNetworkReply *reply);
    QNetworkReply *start(const QString &operation, const QJsonObject &body, const QByteArray &cookie = {},
                         int transferTimeoutMs = 0);

    // "ASP.NET_SessionId=<id>" for a successful login, else empty.
    QByteArray login(const QString &loginName, const QString &password);

    static QJsonObject loginBody(const QString &loginName, const QString &password, const QString &key);

private:
    QUrl m_root;
    QString m_key;
    QNetworkAccessManager m_manager;
};

// One HTTP exchange on a raw socket, for request lines QNetworkAccessManager would rewrite.
struct RawAnswer
{
    int status = 0;
    QByteArray head;
    QByteArray body;
};
class QTcpSocket;
bool rawExchange(QTcpSocket &socket, const QByteArray &request, RawAnswer *answer);
