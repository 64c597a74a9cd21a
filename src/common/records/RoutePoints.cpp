#include "RoutePoints.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using Coordinate = std::pair<double, double>;

// A plain decimal ("-113.123456") of at most 15 digits: an exact integer divided by an exact power of ten is
// correctly rounded, so this is the double from_chars gives, at a fraction of its cost. Anything else (an
// exponent, more digits, no digit) is left to from_chars.
std::optional<double> plainDecimal(const char *begin, const char *end)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char *p = begin;
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits)
        mantissa = mantissa * 10 + std::uint64_t(*p - '0');
    if (p < end && *p == '.') {
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++digits, ++fractionDigits)
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
    }
    if (digits == 0 || digits > 15 || (p < end && (*p == 'e' || *p == 'E')))
        return std::nullopt;
    const double value = double(mantissa) / kPowersOfTen[fractionDigits];
    return negative ? -value : value;
}

// The leading decimal number of [begin, end): blanks skipped, an optional sign; none without a finite one.
std::optional<double> leadingNumber(const char *begin, const char *end)
{
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin < end && *begin == '+') {
        ++begin;
        if (begin < end && *begin == '-')
            return std::nullopt;
    }
    if (const std::optional<double> plain = plainDecimal(begin, end))
        return plain;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop == begin || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<Coordinate> pieceAt(const char *begin, const char *end)
{
    const char *comma = static_cast<const char *>(std::memchr(begin, ',', std::size_t(end - begin)));
    if (!comma)
        return std::nullopt;
    // A number never holds a ",", so the latitude's reading stops at a third part by itself.
    const std::optional<double> longitude = leadingNumber(begin, comma);
    const std::optional<double> latitude = leadingNumber(comma + 1, end);
    if (!longitude || !latitude)
        return std::nullopt;
    return Coordinate{*latitude, *longitude};
}

} // namespace

namespace Tool {

std::shared_ptr<MapPath> readPointsFromArray(const QStringList &stepPolylines)
{
    std::shared_ptr<MapPath> path;
    for (const QString &polyline : stepPolylines) {
        // Numbers are ASCII; anything outside Latin-1 becomes '?' and fails to read, as it should.
        const QByteArray bytes = polyline.toLatin1();
        const char *cursor = bytes.constData();
        const char *const end = cursor + bytes.size();
        while (cursor < end) {
            const char *semicolon = static_cast<const char *>(std::memchr(cursor, ';', std::size_t(end - cursor)));
            const char *pieceEnd = semicolon ? semicolon : end;
            if (const std::optional<Coordinate> c = pieceAt(cursor, pieceEnd)) {
                if (path)
                    path->addCoordinate(c->first, c->second);
                else
                    path = MapPath::initWithCoordinate(c->first, c->second);
            }
            if (!semicolon)
                break;
            cursor = semicolon + 1;
        }
    }
    return path;
}

} // namespace Tool

namespace RoutePoints {

std::optional<std::pair<double, double>> pieceCoordinate(QStringView piece)
{
    const QByteArray bytes = piece.toLatin1();
    return pieceAt(bytes.constData(), bytes.constData() + bytes.size());
}

std::optional<std::pair<double, double>> firstCoordinate(QStringView polyline)
{
    const qsizetype semicolon = polyline.indexOf(QLatin1Char(';'));
    return pieceCoordinate(semicolon < 0 ? polyline : polyline.first(semicolon));
}

} // namespace RoutePoints
