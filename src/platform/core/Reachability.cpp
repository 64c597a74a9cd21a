/*
 * Bridges kindChanged to NotificationCenter through a single connection, held while started, so
 * changes are never posted twice.
 */
#include "Reachability.h"

#include "NotificationCenter.h"

void Reachability::startNotifier()
{
    if (m_notifier)
        return;
    m_notifier = connect(this, &Reachability::kindChanged, this,
                         [this] { NotificationCenter::defaultCenter().post(changedNotification, this); });
}

void Reachability::stopNotifier()
{
    disconnect(m_notifier);
    m_notifier = {};
}
