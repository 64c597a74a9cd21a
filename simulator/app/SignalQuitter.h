#pragma once

#include <QObject>

class QSocketNotifier;

// Quits the application on SIGINT or SIGTERM, from the event loop rather than the signal handler.
class SignalQuitter : public QObject
{
    Q_OBJECT
public:
    explicit SignalQuitter(QObject *parent = nullptr);
    ~SignalQuitter() override;

    bool isInstalled() const;

private:
    static void onSignal(int signal);

    QSocketNotifier *m_notifier = nullptr;
};
