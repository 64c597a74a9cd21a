/*
 * Keeps the scripted fault rules in one list and picks the rule each request meets. set replaces a
 * rule by its normalized target, and take matches a request against the rules and counts the
 * chosen one down. Targets are stored without leading slashes, so "/tiles/" and "tiles/" name the
 * same rule.
 */
#include "SimFaultTable.h"

#include "RecordedRequest.h"

namespace {
QStringView withoutLeadingSlashes(QStringView text)
{
    while (text.startsWith(u'/'))
        text = text.mid(1);
    return text;
}
} // namespace

QString SimFaultTable::normalTarget(const QString &target)
{
    return withoutLeadingSlashes(target).toString();
}

void SimFaultTable::set(const QString &target, const SimFault &fault, int times)
{
    const QString key = normalTarget(target);
    // Removing first keeps at most one rule per target; a times of 0 or an empty key then leaves
    // the target with no rule.
    remove(key);
    if (times != 0 && !key.isEmpty())
        m_rules.append({key, fault, times});
}

bool SimFaultTable::remove(const QString &target)
{
    const QString key = normalTarget(target);
    return m_rules.removeIf([&key](const SimFaultRule &rule) { return rule.target == key; }) > 0;
}

void SimFaultTable::clear()
{
    m_rules.clear();
}

std::optional<SimFault> SimFaultTable::take(const RecordedRequest &request)
{
    const QStringView path = withoutLeadingSlashes(request.path);
    qsizetype best = -1;
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        const QString &target = m_rules.at(i).target;
        // An exact operation match wins at once, even over a longer path match found earlier in
        // the list.
        if (!request.operation.isEmpty() && target == request.operation) {
            best = i;
            break;
        }
        // Among path starts the longest wins, and the earliest on a tie: for
        // "images/CarBrand/x.png", "images/CarBrand/" beats "images/".
        if (path.startsWith(target) && (best < 0 || target.size() > m_rules.at(best).target.size()))
            best = i;
    }
    if (best < 0)
        return std::nullopt;

    // Copied before removeAt can drop the rule it came from.
    const SimFault fault = m_rules.at(best).fault;
    int &times = m_rules[best].times;
    // Negative counts never change; a count of 1 drops to 0 here and the rule is removed after
    // this use.
    if (times > 0 && --times == 0)
        m_rules.removeAt(best);
    return fault;
}
