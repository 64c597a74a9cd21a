/*
 * Answers refreshes through a pending flag. refresh sets the flag and either queues answer for the
 * next turn of the event loop or, while refreshes are held, waits for finishRefresh. answer emits
 * refreshed only while a refresh is pending, so repeated refresh calls merge into one reply.
 */
#include "FakeReachability.h"

#include <QTimer>

FakeReachability::FakeReachability(Kind kind, QObject *parent)
    : Reachability(parent)
    , m_kind(kind)
{
}

void FakeReachability::refresh()
{
    ++m_refreshCount;
    // A second refresh before the answer is counted but brings no second reply.
    if (m_pending)
        return;
    m_pending = true;
    if (!m_hold)
        QTimer::singleShot(0, this, &FakeReachability::answer);
}

void FakeReachability::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT kindChanged(kind);
}

void FakeReachability::finishRefresh(Kind kind)
{
    setKind(kind);
    // setKind runs first, so kindChanged comes before refreshed.
    answer();
}

void FakeReachability::answer()
{
    if (!m_pending)
        return;
    m_pending = false;
    Q_EMIT refreshed(m_kind);
}
