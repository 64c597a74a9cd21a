#pragma once

#include "Reachability.h"

#include <functional>

class QObject;
class QString;

// The reachability probe of the application: network kind 0 none, 1 mobile data, 2 WiFi.
// Every answer is the probe's last known state and the call starts a background refresh, so nothing here
// ever makes the window wait. Each check records the kind it saw in the session object
// (Singleton::CurrentNetworkContional). Main thread only.
namespace CheckNetwork {

// The kind last recorded (0 before any check).
int recordedKind();

// The probe in use: the one set with setReachability(), else a NetworkReachability of the configured
// probe host, made on first use and kept for the process.
Reachability &reachability();
// Not owned; null (or its destruction) gives back the default probe.
void setReachability(Reachability *probe);

// True when the last known kind is not 0; records that kind.
bool isExistenceNetwork();
// Refreshes first, then records the fresh kind and answers, unless context is gone by then.
void isExistenceNetwork(QObject *context, std::function<void(bool)> answered);
// True when the last known kind is WiFi; records nothing.
bool isWIFI();

// Shows an alert with a title, a message and one button. The session has no window of its own: the
// application hands in its alert box at start.
using AlertPresenter = std::function<void(const QString &title, const QString &message, const QString &button)>;
// None gives the lost network no alert (it is logged).
void setAlertPresenter(AlertPresenter presenter);

// The handler of Reachability::changedNotification: for a probe that sees a network it runs
// isExistenceNetwork(); for one that sees none it presents the "error_tip" alert. Other senders are ignored.
void reachabilityChanged(QObject *sender);

} // namespace CheckNetwork
