/*
 * Reads one OBD reading. A table of 67 custom fields, built once, pairs each member "V001" to
 * "V067" with its field through the kValues array, and each value becomes a text or none according
 * to its JSON kind.
 */
#include "ObdReaders.h"

#include "HelperSettings.h"

#include <array>

namespace {

// Index n-1 holds the field of value n, so the order here must follow v001 to v067, and the array
// size ties the count to valueCount.
constexpr std::array<ObdFields::Value, OBDInfo::valueCount> kValues = {
    &OBDInfo::v001, &OBDInfo::v002, &OBDInfo::v003, &OBDInfo::v004, &OBDInfo::v005, &OBDInfo::v006,
    &OBDInfo::v007, &OBDInfo::v008, &OBDInfo::v009, &OBDInfo::v010, &OBDInfo::v011, &OBDInfo::v012,
    &OBDInfo::v013, &OBDInfo::v014, &OBDInfo::v015, &OBDInfo::v016, &OBDInfo::v017, &OBDInfo::v018,
    &OBDInfo::v019, &OBDInfo::v020, &OBDInfo::v021, &OBDInfo::v022, &OBDInfo::v023, &OBDInfo::v024,
    &OBDInfo::v025, &OBDInfo::v026, &OBDInfo::v027, &OBDInfo::v028, &OBDInfo::v029, &OBDInfo::v030,
    &OBDInfo::v031, &OBDInfo::v032, &OBDInfo::v033, &OBDInfo::v034, &OBDInfo::v035, &OBDInfo::v036,
    &OBDInfo::v037, &OBDInfo::v038, &OBDInfo::v039, &OBDInfo::v040, &OBDInfo::v041, &OBDInfo::v042,
    &OBDInfo::v043, &OBDInfo::v044, &OBDInfo::v045, &OBDInfo::v046, &OBDInfo::v047, &OBDInfo::v048,
    &OBDInfo::v049, &OBDInfo::v050, &OBDInfo::v051, &OBDInfo::v052, &OBDInfo::v053, &OBDInfo::v054,
    &OBDInfo::v055, &OBDInfo::v056, &OBDInfo::v057, &OBDInfo::v058, &OBDInfo::v059, &OBDInfo::v060,
    &OBDInfo::v061, &OBDInfo::v062, &OBDInfo::v063, &OBDInfo::v064, &OBDInfo::v065, &OBDInfo::v066,
    &OBDInfo::v067,
};

// Texts pass the blank test; a number or boolean is kept as its decimal text. Objects and arrays are
// no reading value at all.
std::optional<QString> readingValue(const QJsonValue &value)
{
    // An absent member arrives as Undefined and a JSON null as Null; both fall to the default case
    // and give none.
    switch (value.type()) {
    case QJsonValue::String:
        return Helper::isNotNullString(value.toString());
    case QJsonValue::Double:
    case QJsonValue::Bool:
        return ValueKinds::display(value);
    default:
        return std::nullopt;
    }
}

} // namespace

namespace ObdFields {

Value value(int n)
{
    // Example: n 1 gives kValues[0], the field v001; n 0 or 68 gives nullptr.
    return n >= 1 && n <= OBDInfo::valueCount ? kValues[std::size_t(n - 1)] : nullptr;
}

QString member(int n)
{
    // The number is zero-padded to a width of three: 7 gives "V007" and 67 gives "V067".
    return QStringLiteral("V%1").arg(n, 3, 10, QLatin1Char('0'));
}

const RecordFields<OBDInfo> &reading()
{
    static const auto fields = [] {
        RecordFields<OBDInfo> table;
        for (int n = 1; n <= OBDInfo::valueCount; ++n) {
            const Value field = value(n);
            // The temporary Latin-1 bytes only need to last through this call, because the table
            // copies the name into a QString when it adds the field.
            table.custom(member(n).toLatin1().constData(),
                         [field](OBDInfo &info, const QJsonValue &v) { info.*field = readingValue(v); });
        }
        return table;
    }();
    return fields;
}

} // namespace ObdFields

namespace Tool {

std::optional<OBDInfo> readOBDInfoFromObj(const QJsonValue &value)
{
    if (value.isNull())
        return std::nullopt;
    return ObdFields::reading().read(value.toObject());
}

} // namespace Tool
