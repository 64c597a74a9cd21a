#include "TraceEntries.h"

#include "ByteWords.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace {

using ByteWords::find;

// A number as the service writes degrees ("22.543210"): the digits before and after the point read as
// integers and joined exactly, then divided once by a power of ten, both exact in a double, so the one
// rounding gives the correctly rounded value, the same as from_chars<double> (whose own fast path this
// is), at a third of its cost. None for any other form, which from_chars<double> then reads.
std::optional<double> plainDecimal(const char *p, const char *end, const char **stop)
{
    static constexpr std::uint64_t exactLimit = std::uint64_t(1) << 53;
    static constexpr std::uint64_t powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                               100000000, 1000000000, 10000000000, 100000000000,
                                               1000000000000, 10000000000000, 100000000000000,
                                               1000000000000000};
    // The largest whole part that still leaves room for that many fraction digits below 2^53.
    static constexpr auto wholeLimits = [] {
        std::array<std::uint64_t, std::size(powers)> limits{};
        for (size_t i = 0; i < limits.size(); ++i)
            limits[i] = exactLimit / powers[i];
        return limits;
    }();
    std::uint64_t mantissa = 0;
    const auto [afterWhole, wholeError] = std::from_chars(p, end, mantissa);
    if (wholeError != std::errc() || mantissa > exactLimit)
        return std::nullopt;
    const char *after = afterWhole;
    int digits = 0;
    if (after < end && *after == '.') {
        std::uint64_t fraction = 0;
        const auto [afterFraction, fractionError] = std::from_chars(after + 1, end, fraction);
        digits = int(afterFraction - (after + 1));
        if (fractionError != std::errc() || digits == 0 || digits >= int(std::size(powers))
            || mantissa > wholeLimits[digits])
            return std::nullopt;
        mantissa = mantissa * powers[digits] + fraction;
        if (mantissa > exactLimit)
            return std::nullopt;
        after = afterFraction;
    }
    if (after < end && (*after == 'e' || *after == 'E'))
        return std::nullopt;
    *stop = after;
    return double(mantissa) / double(powers[digits]);
}

// The decimal number a part begins with (blanks and a "+" allowed before it), and where it ends; none when
// the part does not begin with one. Infinity, NaN and values out of range are not coordinates.
std::optional<double> leadingNumber(const char *p, const char *end, const char **stop)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    const bool negative = p < end && *p == '-';
    const char *digits = negative ? p + 1 : p;
    if (digits == end || !((*digits >= '0' && *digits <= '9') || *digits == '.'))
        return std::nullopt;
    if (const auto value = plainDecimal(digits, end, stop))
        return negative ? -*value : *value;
    double value = 0;
    const auto [after, error] = std::from_chars(p, end, value);
    if (error != std::errc() || after == p)
        return std::nullopt;
    *stop = after;
    return value;
}

} // namespace

TraceEntries::TraceEntries(const QByteArray &data, std::vector<qsizetype> starts)
    : m_data(data)
    , m_starts(std::make_shared<const std::vector<qsizetype>>(std::move(starts)))
{
}

TraceEntries TraceEntries::split(const QByteArray &data, qsizetype begin, qsizetype end)
{
    std::vector<qsizetype> starts;
    starts.reserve(size_t((end - begin) / expectedEntryBytes + 2));
    const char *base = data.constData();
    const char *stop = base + end;
    starts.push_back(begin);
    for (const char *p = base + begin; const char *separator = find(p, stop, ';'); p = separator + 1)
        starts.push_back(separator - base + 1);
    starts.push_back(end + 1);
    return TraceEntries(data, std::move(starts));
}

QByteArrayView TraceEntries::bytes(qsizetype index) const
{
    if (index < 0 || index >= size())
        return {};
    const std::vector<qsizetype> &starts = *m_starts;
    const qsizetype begin = starts[size_t(index)];
    return QByteArrayView(m_data.constData() + begin, starts[size_t(index) + 1] - 1 - begin);
}

QString TraceEntries::text(qsizetype index) const
{
    return QString::fromUtf8(bytes(index));
}

QStringList TraceEntries::toStringList() const
{
    QStringList texts;
    texts.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        texts.append(text(i));
    return texts;
}

std::optional<TraceCoordinate> TraceEntries::coordinateOf(QByteArrayView entry)
{
    const char *p = entry.data();
    const char *end = p + entry.size();
    const char *second = ByteWords::findSecond(p, end, ',');
    if (!second)
        return std::nullopt;
    // A number never holds a comma: each parse stops at or before the end of its part, most often at
    // the comma that ends it.
    const char *stop = nullptr;
    const auto latitude = leadingNumber(second + 1, end, &stop);
    if (!latitude)
        return std::nullopt;
    const char *comma = stop < end && *stop == ',' ? stop : find(stop, end, ',');
    if (!comma)
        return std::nullopt;
    const auto longitude = leadingNumber(comma + 1, end, &stop);
    if (!longitude)
        return std::nullopt;
    return TraceCoordinate{*latitude, *longitude};
}

std::vector<TraceCoordinate> TraceEntries::coordinates() const
{
    std::vector<TraceCoordinate> points;
    const qsizetype count = size();
    points.reserve(size_t(count));
    const char *base = m_data.constData();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype begin = (*m_starts)[size_t(i)];
        const qsizetype end = (*m_starts)[size_t(i) + 1] - 1;
        if (const auto point = coordinateOf(QByteArrayView(base + begin, end - begin)))
            points.push_back(*point);
    }
    return points;
}
