#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the vehicle model chooser that need no screen: its lists' rows and the body it saves.
namespace VehicleModelChoice {

// A list answer: the rows of the text in "d"; none when "d" holds no text (an error page, "d" null).
std::optional<QList<QStringList>> readList(const QString &text);

// What a row shows and writes into its field: the model name (field 1) of a model row, field 0 of a
// brand or series row. A model row without a name shows its key.
QString rowText(const QStringList &row, bool isModel);

// A model row is chosen for its key (field 0); one without a key cannot be chosen.
bool isChoosable(const QStringList &row, bool isModel);

// The "opt" of "SetKVD913DOpt". The alarm switches are not part of it: they belong to the security
// settings, which send the same operation.
QJsonObject opt(const QString &cartTId, const QString &mil, const QString &carCode, const QString &carBodyCode,
                const QDateTime &buyTime);

} // namespace VehicleModelChoice
