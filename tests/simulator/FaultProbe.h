#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

// One request on a connection of its own that watches the answer arrive without keeping it: the
// start and end of the body, how many bytes came, and how much the process grew meanwhile.
class FaultProbe : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype kKept = 64;   // bytes kept of the body's start and of its end

    // A GET without body, else a POST of body as JSON.
    FaultProbe(const QUrl &url, const QByteArray &body = {});
    ~FaultProbe() override;

    bool finished() const { return m_finished; }
    QNetworkReply::NetworkError error() const { return m_error; }
    int status() const { return m_status; }
    QByteArray contentType() const { return m_contentType; }
    QByteArray start() const { return m_start; }
    QByteArray end() const { return m_end; }
    qint64 received() const { return m_received; }
    // Reads that brought body bytes: at most one per piece the server wrote, fewer when pieces ran together.
    int pieces() const { return m_pieces; }
    // Milliseconds from the request to the latest body byte; -1 before one came.
    qint64 lastByteMs() const { return m_lastByteMs; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    // Largest growth of the resident memory while bytes came, in bytes; -1 where it cannot be read.
    qint64 peakGrowth() const { return m_peakGrowth; }

    void abort();

    static qint64 residentBytes();

private:
    void read();
    void finish();

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QElapsedTimer m_clock;
    bool m_finished = false;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    int m_status = 0;
    QByteArray m_contentType;
    QByteArray m_start;
    QByteArray m_end;
    qint64 m_received = 0;
    int m_pieces = 0;
    qint64 m_lastByteMs = -1;
    qint64 m_baseline = -1;
    qint64 m_peakGrowth = -1;
    qint64 m_nextSample = 0;
};
