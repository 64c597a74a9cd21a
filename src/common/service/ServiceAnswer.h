#pragma once

#include "EasyUIDataGrid.h"
#include "ValueKinds.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <type_traits>

// The answer envelope that every reader opens.
namespace ServiceAnswer {

// The member "d" of the answer: Undefined for a blank text, text that is not a JSON object, or no "d".
QJsonValue d(const QString &text);

// The reader's value for an answer with a "d", null included (the reader's empty record); none for an
// unreadable answer (blank, not a JSON object, no "d"), which a read takes as a failure.
template<typename Reader>
std::optional<std::invoke_result_t<Reader &, const QString &>> readable(const QString &text, Reader reader)
{
    if (d(text).isUndefined())
        return std::nullopt;
    return reader(text);
}

// readable() with a reader fixed, to hand to a read as its reader: readableBy<&Tool::readUserInfoFromJson>.
template<auto Reader>
auto readableBy(const QString &text)
{
    return readable(text, Reader);
}

// A paged "d" ({"total", "rows"}) read with readRow for each element of "rows". None when "d" is absent,
// null or not an object. Rows that are not objects are read as empty objects, so counts stay right.
template<typename Row, typename ReadRow>
std::optional<EasyUIDataGrid<Row>> page(const QJsonValue &d, ReadRow readRow)
{
    if (!d.isObject())
        return std::nullopt;
    const QJsonObject object = d.toObject();
    const QJsonArray rows = object.value(QLatin1String("rows")).toArray();
    EasyUIDataGrid<Row> grid;
    grid.total = ValueKinds::integer(object.value(QLatin1String("total")));
    grid.rows.reserve(rows.size());
    for (const QJsonValue &row : rows)
        grid.rows.append(readRow(row.toObject()));
    return grid;
}

} // namespace ServiceAnswer
