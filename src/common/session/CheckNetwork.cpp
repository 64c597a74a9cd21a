/*
 * Keeps the process-wide probe choice and alert presenter in one function-local State, hands out
 * the probe through reachability(), and records each kind seen in the session object. The
 * synchronous checks read the probe's last known kind and then ask it to refresh. The asynchronous
 * check waits for the next refreshed signal, answers once and disconnects itself.
 * reachabilityChanged sends a probe's change either to a recording check or to the presenter.
 */
#include "CheckNetwork.h"

#include "NetworkReachability.h"
#include "Singleton.h"
#include "Texts.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcNetwork, "vg.session.network", QtWarningMsg)

struct State
{
    // Not owned; QPointer turns null when that probe is destroyed, so reachability() falls back to
    // the made one.
    QPointer<Reachability> chosen;
    QPointer<Reachability> made;
    CheckNetwork::AlertPresenter presenter;
};

State &state()
{
    // Built on the first call, so the probe and presenter exist only once something asks for them.
    static State current;
    return current;
}

void record(Reachability::Kind kind)
{
    Singleton::shared().setCurrentNetworkContional(int(kind));
}

} // namespace

namespace CheckNetwork {

int recordedKind()
{
    return Singleton::shared().CurrentNetworkContional();
}

Reachability &reachability()
{
    State &current = state();
    if (current.chosen)
        return *current.chosen;
    // Parented to the application so that it goes before the network stack does.
    if (!current.made)
        current.made = new NetworkReachability(NetworkReachability::configuredHost(), QCoreApplication::instance());
    return *current.made;
}

void setReachability(Reachability *probe)
{
    state().chosen = probe;
}

void setAlertPresenter(AlertPresenter presenter)
{
    state().presenter = std::move(presenter);
}

bool isExistenceNetwork()
{
    Reachability &probe = reachability();
    const Reachability::Kind kind = probe.kind();
    // The kind is recorded before the refresh starts, so the stored value matches the answer
    // returned.
    record(kind);
    probe.refresh();
    return kind != Reachability::None;
}

void isExistenceNetwork(QObject *context, std::function<void(bool)> answered)
{
    Reachability &probe = reachability();
    // The handle is shared into the lambda so it can cut its own connection after the first
    // refreshed signal. The slot runs on context, whose destruction drops the connection; with a
    // null context the probe itself is the receiver.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&probe, &Reachability::refreshed, context ? context : &probe,
                                   [connection, answered = std::move(answered)](Reachability::Kind kind) {
                                       QObject::disconnect(*connection);
                                       record(kind);
                                       if (answered)
                                           answered(kind != Reachability::None);
                                   });
    probe.refresh();
}

bool isWIFI()
{
    Reachability &probe = reachability();
    const bool wifi = probe.kind() == Reachability::WiFi;
    probe.refresh();
    return wifi;
}

void reachabilityChanged(QObject *sender)
{
    const auto *probe = qobject_cast<Reachability *>(sender);
    if (!probe)
        return;
    if (probe->kind() != Reachability::None) {
        isExistenceNetwork();
        return;
    }
    // Copied out of the state, so the presenter called is the one set when the change arrived.
    const AlertPresenter present = state().presenter;
    if (!present) {
        qCWarning(lcNetwork) << "the network is lost and no alert presenter is set";
        return;
    }
    present(Texts::text(QStringLiteral("error_tip")), Texts::text(QStringLiteral("bad_netword")),
            Texts::text(QStringLiteral("ok")));
}

} // namespace CheckNetwork
