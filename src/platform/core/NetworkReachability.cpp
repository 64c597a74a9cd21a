/*
 * Answers reachability from the system's network information backend when that reports online, and
 * otherwise from an asynchronous lookup of the probe host that a timeout bounds. refresh starts
 * one probe. The queued online answer, lookedUp and the timeout all end in finish. finish clears
 * the refreshing flag and bumps the generation so that a late lookup answer is dropped. It emits
 * kindChanged only on a change, and refreshed every time. A host that resolves counts as WiFi,
 * because a lookup cannot tell the medium.
 */
#include "NetworkReachability.h"

#include "AppConfig.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QNetworkInformation>

#include <algorithm>

Q_LOGGING_CATEGORY(lcReachability, "vg.reachability", QtWarningMsg)

namespace {

// Loads the default backend once per process and later calls reuse that outcome; nullptr makes
// every probe fall back to lookups.
QNetworkInformation *backend()
{
    static const bool loaded = [] {
        const bool ok = QNetworkInformation::loadDefaultBackend();
        qCDebug(lcReachability) << "network information backend" << (ok ? "loaded" : "not available");
        return ok;
    }();
    return loaded ? QNetworkInformation::instance() : nullptr;
}

// Any medium other than cellular, unknown included, is reported as WiFi.
Reachability::Kind kindOf(const QNetworkInformation &information)
{
    return information.transportMedium() == QNetworkInformation::TransportMedium::Cellular ? Reachability::MobileData
                                                                                            : Reachability::WiFi;
}

} // namespace

NetworkReachability::NetworkReachability(const QString &host, QObject *parent)
    : Reachability(parent)
    , m_host(host)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(std::chrono::seconds(5));
    // A slow or hanging lookup is aborted and counts as None; finish also bumps the generation, so
    // an answer arriving afterwards is ignored.
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        qCDebug(lcReachability) << "lookup timed out";
        if (m_lookupId >= 0)
            QHostInfo::abortHostLookup(m_lookupId);
        finish(None);
    });
    // When the backend says online, the kind is set at once, so the queued answer of the first
    // refresh emits refreshed without kindChanged.
    if (QNetworkInformation *information = backend()) {
        if (information->reachability() == QNetworkInformation::Reachability::Online)
            m_kind = kindOf(*information);
        connect(information, &QNetworkInformation::reachabilityChanged, this, &NetworkReachability::refresh);
        connect(information, &QNetworkInformation::transportMediumChanged, this, &NetworkReachability::refresh);
    }
    refresh();
}

NetworkReachability::~NetworkReachability()
{
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
}

QString NetworkReachability::configuredHost()
{
    const RuntimeConfig &config = AppConfig::runtime();
    return config.probeHost.isEmpty() ? QUrl(config.serviceRoot).host() : config.probeHost;
}

void NetworkReachability::refresh()
{
    // A refresh already running absorbs this call, and its finish answers both.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const QNetworkInformation *information = backend();
    if (!information) {
        lookUp(false);
        return;
    }
    switch (information->reachability()) {
    case QNetworkInformation::Reachability::Online:
        // Answered on the next turn, as a lookup would be, so callers may connect after asking.
        QMetaObject::invokeMethod(this, [this, kind = kindOf(*information)] { finish(kind); }, Qt::QueuedConnection);
        return;
    // Offline, only a probe host that resolves to loopback addresses counts as reachable.
    case QNetworkInformation::Reachability::Disconnected:
        lookUp(true);
        return;
    // Unknown and partial verdicts are settled by a full lookup.
    default:
        lookUp(false);
        return;
    }
}

void NetworkReachability::lookUp(bool loopbackOnly)
{
    // Each lookup gets a fresh generation; its callback reaches lookedUp only if no later lookup
    // or finish has bumped the counter and the probe is still refreshing.
    const quint64 generation = ++m_generation;
    // With no host to look up the answer is None, queued like every other answer.
    if (m_host.isEmpty()) {
        QMetaObject::invokeMethod(this, [this] { finish(None); }, Qt::QueuedConnection);
        return;
    }
    m_timeout.start();
    m_lookupId = QHostInfo::lookupHost(m_host, this, [this, generation, loopbackOnly](const QHostInfo &info) {
        if (generation == m_generation && m_refreshing)
            lookedUp(info, loopbackOnly);
    });
}

void NetworkReachability::lookedUp(const QHostInfo &info, bool loopbackOnly)
{
    const QList<QHostAddress> addresses = info.addresses();
    // Success needs no error and at least one address; with loopbackOnly, a host resolving to one
    // loopback and one other address gives None.
    bool reachable = info.error() == QHostInfo::NoError && !addresses.isEmpty();
    if (reachable && loopbackOnly)
        reachable = std::all_of(addresses.cbegin(), addresses.cend(), [](const QHostAddress &a) { return a.isLoopback(); });
    qCDebug(lcReachability) << "lookup of the probe host" << (reachable ? "answered" : "failed") << info.errorString();
    finish(reachable ? WiFi : None);
}

void NetworkReachability::finish(Kind kind)
{
    // An answer that arrives after the probe has finished is dropped.
    if (!m_refreshing)
        return;
    m_refreshing = false;
    m_timeout.stop();
    m_lookupId = -1;
    ++m_generation;
    const bool changed = kind != m_kind;
    m_kind = kind;
    if (changed)
        Q_EMIT kindChanged(kind);
    // refreshed follows every finish, even with the kind unchanged, so each refresh call gets its
    // answer.
    Q_EMIT refreshed(kind);
}

#include "moc_NetworkReachability.cpp"
