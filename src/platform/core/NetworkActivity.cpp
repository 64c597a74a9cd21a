/*
 * One shared counter of running requests; it signals only when the count rises from zero or falls
 * back to zero.
 */
#include "NetworkActivity.h"

NetworkActivity &NetworkActivity::shared()
{
    static NetworkActivity instance;
    return instance;
}

void NetworkActivity::begin()
{
    if (++m_count == 1)
        Q_EMIT activeChanged(true);
}

void NetworkActivity::end()
{
    if (m_count == 0)
        return;
    if (--m_count == 0)
        Q_EMIT activeChanged(false);
}
