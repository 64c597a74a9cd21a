#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The usage-analytics component. It only writes to the log ("vg.analytics"); nothing leaves the machine,
// and the version check finds nothing. Its signals let tests see what was asked of it.
class Analytics : public QObject
{
    Q_OBJECT
public:
    static Analytics &shared();

    void start(const QString &appKey, int reportPolicy = 0, const QString &channelId = {});
    bool isStarted() const { return m_started; }
    int reportPolicy() const { return m_reportPolicy; }
    void checkUpdate();
    void event(const QString &name, const QVariantMap &attributes = {});

Q_SIGNALS:
    void started();
    void updateChecked();
    void eventLogged(const QString &name);

private:
    Analytics() = default;

    bool m_started = false;
    int m_reportPolicy = 0;
};
