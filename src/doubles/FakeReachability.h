#pragma once

#include "Reachability.h"

// A probe driven by tests: it knows what it is told and answers refreshes on the next turn of the
// event loop, or only when told to while refreshes are held.
class FakeReachability : public Reachability
{
    Q_OBJECT
public:
    explicit FakeReachability(Kind kind = None, QObject *parent = nullptr);

    Kind kind() const override { return m_kind; }
    void refresh() override;

    // What the probe knows from now on; kindChanged() when it differs.
    void setKind(Kind kind);

    void setHoldRefreshes(bool hold) { m_hold = hold; }
    // Answers a pending refresh with kind.
    void finishRefresh(Kind kind);

    int refreshCount() const { return m_refreshCount; }
    bool isRefreshing() const { return m_pending; }

private:
    void answer();

    Kind m_kind;
    bool m_hold = false;
    bool m_pending = false;
    int m_refreshCount = 0;
};
