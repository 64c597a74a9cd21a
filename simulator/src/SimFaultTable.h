#pragma once

#include "SimFault.h"

#include <QList>
#include <QString>

#include <optional>

struct RecordedRequest;

// A fault scripted for a target: an operation name ("GetDeviceList") or the start of a path, leading
// slashes ignored ("tiles/", "images/CarBrand/", "server/PushMessage.ashx", "Server/Mobileservice.asmx/").
struct SimFaultRule
{
    QString target;
    SimFault fault;
    int times = -1;   // requests left; < 0 until cleared
};

// The scripted faults and which request each applies to.
class SimFaultTable
{
public:
    // Replaces the rule of the same target; times 0 removes it.
    void set(const QString &target, const SimFault &fault, int times);
    bool remove(const QString &target);
    void clear();
    QList<SimFaultRule> rules() const { return m_rules; }

    // The fault for request, counted down: its operation's rule, else the longest matching path start.
    std::optional<SimFault> take(const RecordedRequest &request);

    static QString normalTarget(const QString &target);

private:
    QList<SimFaultRule> m_rules;
};
