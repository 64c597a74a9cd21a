/*
 * Wraps an existing operation so its paged list grows while a client pages through it. Each paged
 * call asks the former handler for the whole list with a page size of 0. It puts the gained rows
 * on top, newest first, and pages the result itself. The gained counter is shared by every call to
 * the operation, so rows gained for one caller also appear for later ones.
 */
#include "SimMovingList.h"

#include "AspNetJson.h"
#include "ReportQuery.h"
#include "ServiceSimulator.h"

#include <QJsonArray>

#include <memory>

namespace {

const QLatin1String kPageIndex("PageIndex");
const QLatin1String kPageSize("PageSize");

// The member of the body that holds the paging options ("Opt" or "opt"); empty when none does.
QString optionsMember(const QJsonObject &body)
{
    // The first member holding PageIndex, in QJsonObject's sorted key order, so "Opt" is found
    // before "opt" if both have one.
    for (auto member = body.begin(); member != body.end(); ++member) {
        if (member->toObject().contains(kPageIndex))
            return member.key();
    }
    return {};
}

} // namespace

void SimMovingList::install(ServiceSimulator &simulator, const QString &operation, NewRow newRow)
{
    auto gained = std::make_shared<int>(0);
    simulator.wrapOperation(operation, [gained, newRow = std::move(newRow)](const ServiceSimulator::Call &call,
                                                                           const ServiceSimulator::Handler &former) {
        QJsonObject body = call.body();
        const QString member = optionsMember(body);
        const QJsonObject asked = body.value(member).toObject();
        // No options member, or a page size of 0 or less: the former handler answers unchanged and
        // nothing is gained.
        if (member.isEmpty() || AspNetJson::toInt(asked.value(kPageSize)) <= 0)
            return former(call);
        // A missing PageIndex counts as 1. Asking pages 1, 2 and 3 in turn leaves gained at 2, so
        // page 3 is cut from two new rows plus the list.
        if (AspNetJson::toInt(asked.value(kPageIndex), 1) > 1)
            ++*gained;

        // The whole list as the handler makes it, then the rows gained on top of it, the newest first.
        QJsonObject everyRow = asked;
        everyRow.insert(kPageSize, 0);
        body.insert(member, everyRow);
        RecordedRequest wholeRequest = call.request;
        wholeRequest.json = body;
        // A separate call for the whole list; its cookies and malformed flag are carried back to
        // the caller's call below.
        const ServiceSimulator::Call whole{wholeRequest, call.loginName, {}, {}};
        const QJsonValue answer = former(whole);
        call.setCookies += whole.setCookies;
        call.malformed = whole.malformed;
        // A non-object answer from the handler is passed on as it is, without paging.
        if (!answer.isObject())
            return answer;
        const QJsonArray listed = answer.toObject().value(QLatin1String("rows")).toArray();
        // An empty list gives newRow an empty pattern.
        const QJsonObject pattern = listed.isEmpty() ? QJsonObject() : listed.first().toObject();
        QJsonArray rows;
        // Counting n down puts the newest gained row, the highest n, first.
        for (int n = *gained; n >= 1; --n)
            rows.append(newRow(pattern, n));
        for (const QJsonValue &row : listed)
            rows.append(row);

        const ReportQuery::Window window =
            ReportQuery::window(asked.value(kPageIndex), asked.value(kPageSize), rows.size());
        QJsonArray page;
        for (qsizetype i = window.first; i < window.first + window.count; ++i)
            page.append(rows.at(i));
        return QJsonValue(ReportQuery::page(rows.size(), page));
    });
}
