/*
 * Reads the service's vehicle answers: the parameter sheet into a CarData, and the brand, series
 * and model lists into rows of texts. members() builds the name-to-field table of the sheet once,
 * from fixed entries and the numbered field arrays below. carData() turns that table into a
 * RecordFields reader whose setter for each member stores the value's text, and
 * readCarDataFromJson runs it on the answer's "d" object. readBrandListFromJson splits the "d"
 * text itself and uses none of the sheet tables.
 */
#include "VehicleModelReaders.h"

#include "ServiceAnswer.h"

#include <array>

namespace {

using VehicleModelFields::Text;

// The numbered fields in member order. Index i pairs with the number i + 1, so kT[0] is t001 and
// t000 has no entry, and each array's size fixes how many names addNumbered makes.
constexpr std::array<Text, 9> kS = {
    &CarData::s1, &CarData::s2, &CarData::s3, &CarData::s4, &CarData::s5, &CarData::s6,
    &CarData::s7, &CarData::s8, &CarData::s9,
};
constexpr std::array<Text, 70> kA = {
    &CarData::a01, &CarData::a02, &CarData::a03, &CarData::a04, &CarData::a05, &CarData::a06,
    &CarData::a07, &CarData::a08, &CarData::a09, &CarData::a10, &CarData::a11, &CarData::a12,
    &CarData::a13, &CarData::a14, &CarData::a15, &CarData::a16, &CarData::a17, &CarData::a18,
    &CarData::a19, &CarData::a20, &CarData::a21, &CarData::a22, &CarData::a23, &CarData::a24,
    &CarData::a25, &CarData::a26, &CarData::a27, &CarData::a28, &CarData::a29, &CarData::a30,
    &CarData::a31, &CarData::a32, &CarData::a33, &CarData::a34, &CarData::a35, &CarData::a36,
    &CarData::a37, &CarData::a38, &CarData::a39, &CarData::a40, &CarData::a41, &CarData::a42,
    &CarData::a43, &CarData::a44, &CarData::a45, &CarData::a46, &CarData::a47, &CarData::a48,
    &CarData::a49, &CarData::a50, &CarData::a51, &CarData::a52, &CarData::a53, &CarData::a54,
    &CarData::a55, &CarData::a56, &CarData::a57, &CarData::a58, &CarData::a59, &CarData::a60,
    &CarData::a61, &CarData::a62, &CarData::a63, &CarData::a64, &CarData::a65, &CarData::a66,
    &CarData::a67, &CarData::a68, &CarData::a69, &CarData::a70,
};
constexpr std::array<Text, 110> kT = {
    &CarData::t001, &CarData::t002, &CarData::t003, &CarData::t004, &CarData::t005, &CarData::t006,
    &CarData::t007, &CarData::t008, &CarData::t009, &CarData::t010, &CarData::t011, &CarData::t012,
    &CarData::t013, &CarData::t014, &CarData::t015, &CarData::t016, &CarData::t017, &CarData::t018,
    &CarData::t019, &CarData::t020, &CarData::t021, &CarData::t022, &CarData::t023, &CarData::t024,
    &CarData::t025, &CarData::t026, &CarData::t027, &CarData::t028, &CarData::t029, &CarData::t030,
    &CarData::t031, &CarData::t032, &CarData::t033, &CarData::t034, &CarData::t035, &CarData::t036,
    &CarData::t037, &CarData::t038, &CarData::t039, &CarData::t040, &CarData::t041, &CarData::t042,
    &CarData::t043, &CarData::t044, &CarData::t045, &CarData::t046, &CarData::t047, &CarData::t048,
    &CarData::t049, &CarData::t050, &CarData::t051, &CarData::t052, &CarData::t053, &CarData::t054,
    &CarData::t055, &CarData::t056, &CarData::t057, &CarData::t058, &CarData::t059, &CarData::t060,
    &CarData::t061, &CarData::t062, &CarData::t063, &CarData::t064, &CarData::t065, &CarData::t066,
    &CarData::t067, &CarData::t068, &CarData::t069, &CarData::t070, &CarData::t071, &CarData::t072,
    &CarData::t073, &CarData::t074, &CarData::t075, &CarData::t076, &CarData::t077, &CarData::t078,
    &CarData::t079, &CarData::t080, &CarData::t081, &CarData::t082, &CarData::t083, &CarData::t084,
    &CarData::t085, &CarData::t086, &CarData::t087, &CarData::t088, &CarData::t089, &CarData::t090,
    &CarData::t091, &CarData::t092, &CarData::t093, &CarData::t094, &CarData::t095, &CarData::t096,
    &CarData::t097, &CarData::t098, &CarData::t099, &CarData::t100, &CarData::t101, &CarData::t102,
    &CarData::t103, &CarData::t104, &CarData::t105, &CarData::t106, &CarData::t107, &CarData::t108,
    &CarData::t109, &CarData::t110,
};
constexpr std::array<Text, 16> kK = {
    &CarData::k01A, &CarData::k01B, &CarData::k02A, &CarData::k02B, &CarData::k03A, &CarData::k03B,
    &CarData::k04A, &CarData::k04B, &CarData::k06A, &CarData::k06B, &CarData::k07A, &CarData::k07B,
    &CarData::k08A, &CarData::k08B, &CarData::k09A, &CarData::k09B,
};

// Values are copied as they come: no blank test. A number or boolean is kept as its decimal text;
// objects and arrays are no text at all.
std::optional<QString> sheetValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
    case QJsonValue::Double:
    case QJsonValue::Bool:
        // A boolean comes out as "true" or "false", and a number as display's 15-digit text, so
        // 2.5 becomes "2.5"; null, absent, object and array values give nullopt.
        return ValueKinds::display(value);
    default:
        return std::nullopt;
    }
}

template<std::size_t N>
void addNumbered(QList<VehicleModelFields::Member> &list, const std::array<Text, N> &fields, QChar letter, int digits)
{
    // Each name is the letter followed by i + 1 padded with zeros to digits places: kT[0] becomes
    // "T001", kA[9] becomes "A10", and S with one digit gives "S1" to "S9".
    for (std::size_t i = 0; i < N; ++i)
        list.append({letter + QStringLiteral("%1").arg(int(i + 1), digits, 10, QLatin1Char('0')), fields[i]});
}

} // namespace

namespace VehicleModelFields {

const QList<Member> &members()
{
    // Built once, on the first call, under the language's guarantee for function statics, and
    // shared by every later caller. The order is the fixed members, then S, A, T, KYouHao and the
    // K pairs.
    static const QList<Member> list = [] {
        QList<Member> all{
            {QStringLiteral("BrandName"), &CarData::brandName},
            {QStringLiteral("BrandId"), &CarData::brandID},
            {QStringLiteral("BrandLogo"), &CarData::brandLogo},
            {QStringLiteral("LowBrandName"), &CarData::lowBrandName},
            {QStringLiteral("LowBrandId"), &CarData::lowBrandID},
            {QStringLiteral("CarSeriesName"), &CarData::carSeriesName},
            {QStringLiteral("CarSeriesId"), &CarData::carSeriesID},
            {QStringLiteral("Year"), &CarData::year},
            {QStringLiteral("CarTypeName"), &CarData::carTypeName},
            {QStringLiteral("Price"), &CarData::price},
            {QStringLiteral("Pic"), &CarData::pic},
        };
        addNumbered(all, kS, QLatin1Char('S'), 1);
        addNumbered(all, kA, QLatin1Char('A'), 2);
        addNumbered(all, kT, QLatin1Char('T'), 3);
        all.append({QStringLiteral("KYouHao"), &CarData::kYouHao});
        for (std::size_t i = 0; i < kK.size(); ++i) {
            // K01A, K01B, ... K04B, K06A, ...: pairs numbered 1 to 9 without 5.
            const int number = int(i / 2) + 1 + (i >= 8 ? 1 : 0);
            const QChar side = i % 2 == 0 ? QLatin1Char('A') : QLatin1Char('B');
            all.append({QStringLiteral("K%1").arg(number, 2, 10, QLatin1Char('0')) + side, kK[i]});
        }
        return all;
    }();
    return list;
}

const RecordFields<CarData> &carData()
{
    static const auto fields = [] {
        RecordFields<CarData> table;
        for (const Member &member : members()) {
            const Text field = member.field;
            // The lambda captures only the member pointer, so each setter writes its own field of
            // whatever car the reader passes in.
            table.custom(member.name.toLatin1().constData(),
                         [field](CarData &car, const QJsonValue &v) { car.*field = sheetValue(v); });
        }
        return table;
    }();
    return fields;
}

} // namespace VehicleModelFields

namespace Tool {

std::optional<CarData> readCarDataFromJson(const QString &text)
{
    // Only the empty text yields none; any other text, readable or not, goes on to a sheet, and a
    // "d" that is no object becomes an empty object through toObject.
    if (text.isEmpty())
        return std::nullopt;
    // From here on there is always a record; a "d" that is no object fills nothing.
    return VehicleModelFields::carData().read(ServiceAnswer::d(text).toObject());
}

std::optional<QList<QStringList>> readBrandListFromJson(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QList<QStringList> rows;
    const QJsonValue d = ServiceAnswer::d(text);
    // A missing, null or non-text "d" returns an empty row list rather than none.
    if (!d.isString())
        return rows;
    // Empty parts are dropped between rows but kept inside a row: "a,b;;c," gives the rows
    // ["a","b"] and ["c",""].
    const QStringList parts = d.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    rows.reserve(parts.size());
    for (const QString &part : parts)
        rows.append(part.split(QLatin1Char(',')));
    return rows;
}

} // namespace Tool
