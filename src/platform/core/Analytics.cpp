#include "Analytics.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAnalytics, "vg.analytics", QtWarningMsg)

Analytics &Analytics::shared()
{
    static Analytics instance;
    return instance;
}

void Analytics::start(const QString &appKey, int reportPolicy, const QString &channelId)
{
    m_started = true;
    m_reportPolicy = reportPolicy;
    // The key identifies the app to a service we never contact: only whether one was given is logged.
    qCInfo(lcAnalytics) << "started; key given:" << !appKey.isEmpty() << "policy:" << reportPolicy
                        << "channel:" << (channelId.isEmpty() ? QStringLiteral("none") : channelId);
    Q_EMIT started();
}

void Analytics::checkUpdate()
{
    qCInfo(lcAnalytics) << "check for a newer version: nothing to check against";
    Q_EMIT updateChecked();
}

void Analytics::event(const QString &name, const QVariantMap &attributes)
{
    qCDebug(lcAnalytics) << "event" << name << attributes;
    Q_EMIT eventLogged(name);
}
