#pragma once

#include "RecordFields.h"
#include "VehicleModelRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Tool {

// "GetCarData": the sheet in "d". None only for an empty answer text; an unreadable answer or a "d"
// that is missing, null or no object gives a sheet without values.
std::optional<CarData> readCarDataFromJson(const QString &text);

// "SearchCarBrandList", "SearchAllCarCarSeriesList", "SearchCarDataStr": the text "d" as rows split on ";"
// (empty parts left out), each row split on ",". None only for an empty answer text; a "d" that is
// missing, null or no text gives no rows.
std::optional<QList<QStringList>> readBrandListFromJson(const QString &text);

} // namespace Tool

// The member spellings of the sheet; the reader and its tests share them.
namespace VehicleModelFields {

using Text = std::optional<QString> CarData::*;

struct Member
{
    QString name;
    Text field;
};

// Every member the sheet is read from, with its field, in declaration order (t000 has none).
const QList<Member> &members();
const RecordFields<CarData> &carData();

} // namespace VehicleModelFields
