/*
 * Turns raw list answers into rows, decides what each row shows and whether it can be picked, and
 * builds the body of the save operation. The settings screen calls these for each list answer,
 * each row and each save.
 */
#include "VehicleModelChoice.h"

#include "LocalDates.h"
#include "ServiceAnswer.h"
#include "ValueKinds.h"
#include "VehicleModelReaders.h"

namespace VehicleModelChoice {

std::optional<QList<QStringList>> readList(const QString &text)
{
    if (!ServiceAnswer::d(text).isString())
        return std::nullopt;
    return Tool::readBrandListFromJson(text);
}

QString rowText(const QStringList &row, bool isModel)
{
    // A model row falls back to its key when field 1 is missing or empty, e.g. {"K1"} shows "K1";
    // an empty row shows an empty string.
    if (isModel && row.size() > 1 && !row.at(1).isEmpty())
        return row.at(1);
    return row.value(0);
}

bool isChoosable(const QStringList &row, bool isModel)
{
    // A key of only spaces counts as no key; brand and series rows are always choosable.
    return !isModel || !row.value(0).trimmed().isEmpty();
}

QJsonObject opt(const QString &cartTId, const QString &mil, const QString &carCode, const QString &carBodyCode,
                const QDateTime &buyTime)
{
    return QJsonObject{
        {QStringLiteral("CartTId"), cartTId},
        {QStringLiteral("Mil"), ValueKinds::integer(QJsonValue(mil))},
        {QStringLiteral("CarCode"), carCode},
        {QStringLiteral("CarBodyCode"), carBodyCode},
        {QStringLiteral("BuyTime"), Tool::stringFromDate(buyTime).value_or(QString())},
    };
}

} // namespace VehicleModelChoice
