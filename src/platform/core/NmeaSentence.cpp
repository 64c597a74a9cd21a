/*
 * Checks one NMEA line and decodes its RMC or GGA fields. parse strips the line end and checks the
 * leading '$' and the two-hex-digit XOR checksum after '*'. It then splits the body on commas and
 * reads the kind-specific fields before the shared time and position. Each helper in the anonymous
 * namespace returns nullopt for a field that does not parse in full.
 */
#include "NmeaSentence.h"

#include <QList>

#include <charconv>
#include <cmath>

namespace {

// The whole field must be a finite number: an empty field, "12a" or an infinite value gives
// nullopt.
std::optional<double> number(QByteArrayView field)
{
    if (field.isEmpty())
        return std::nullopt;
    double value = 0.0;
    const char *begin = field.data();
    const char *end = begin + field.size();
    const auto [rest, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || rest != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Hex digits of either case are accepted, and -1 marks anything else.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "ddmm.mmmm" (or "dddmm.mmmm") and a hemisphere letter.
std::optional<double> angle(QByteArrayView field, QByteArrayView hemisphere, char negative, double limit)
{
    const auto raw = number(field);
    if (!raw || *raw < 0 || hemisphere.size() != 1)
        return std::nullopt;
    // Splits NMEA's degrees-and-minutes form: 4807.038 gives 48 degrees and 7.038 minutes, which
    // is 48.1173 degrees; minutes of 60 or more, or a result past the limit, are rejected.
    const double degrees = std::floor(*raw / 100.0);
    const double minutes = *raw - degrees * 100.0;
    if (minutes >= 60.0)
        return std::nullopt;
    double value = degrees + minutes / 60.0;
    if (value > limit)
        return std::nullopt;
    // The positive letter is the counterpart of the negative one, N for S and E for W; any other
    // letter rejects the angle.
    if (hemisphere[0] == negative)
        value = -value;
    else if (hemisphere[0] != (negative == 'S' ? 'N' : 'E'))
        return std::nullopt;
    return value;
}

std::optional<QTime> utcTime(QByteArrayView field)
{
    // Reads hhmmss with an optional fraction: 123519.50 gives 12:35:19.500; the modulo turns a
    // fraction that rounds up to 1000 ms into 0.
    if (field.size() < 6)
        return std::nullopt;
    const auto seconds = number(field.sliced(4));
    const auto hhmm = number(field.first(4));
    if (!seconds || !hhmm)
        return std::nullopt;
    const int hours = int(*hhmm) / 100;
    const int minutes = int(*hhmm) % 100;
    const QTime time(hours, minutes, int(*seconds), int(std::lround((*seconds - std::floor(*seconds)) * 1000.0)) % 1000);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

std::optional<QDate> utcDate(QByteArrayView field)
{
    const auto ddmmyy = number(field);
    // Takes ddmmyy in exactly six characters and reads the year as 2000 + yy: 150624 gives 15 June
    // 2024.
    if (field.size() != 6 || !ddmmyy)
        return std::nullopt;
    const int value = int(*ddmmyy);
    const QDate date(2000 + value % 100, value / 100 % 100, value / 10000);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

std::optional<NmeaSentence> NmeaSentence::parse(QByteArrayView line)
{
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    if (line.size() < 10 || line[0] != '$')
        return std::nullopt;
    const qsizetype star = line.lastIndexOf('*');
    // The checksum must be exactly the two characters after the last '*', ending the line.
    if (star < 0 || star + 3 != line.size())
        return std::nullopt;
    const int high = hexDigit(line[star + 1]);
    const int low = hexDigit(line[star + 2]);
    if (high < 0 || low < 0)
        return std::nullopt;
    // The checksum is the XOR of every byte between '$' and '*', compared with the two hex digits.
    unsigned char sum = 0;
    for (char c : line.sliced(1, star - 1))
        sum ^= static_cast<unsigned char>(c);
    if (sum != ((high << 4) | low))
        return std::nullopt;

    QList<QByteArrayView> fields;
    const QByteArrayView body = line.sliced(1, star - 1);
    qsizetype from = 0;
    // Running i up to body.size() appends the field after the last comma; adjacent commas give
    // empty fields, which the number helpers turn into nullopt.
    for (qsizetype i = 0; i <= body.size(); ++i) {
        if (i == body.size() || body[i] == ',') {
            fields.append(body.sliced(from, i - from));
            from = i + 1;
        }
    }
    // The first field is a two-letter talker followed by a three-letter type, so any talker is
    // accepted.
    if (fields.isEmpty() || fields[0].size() != 5)
        return std::nullopt;

    NmeaSentence sentence;
    const QByteArrayView type = fields[0].sliced(2);
    if (type == "RMC") {
        // Field 9 is the highest index read, the date for RMC and the altitude for GGA, so both
        // kinds need at least ten fields.
        if (fields.size() < 10)
            return std::nullopt;
        sentence.kind = Kind::RMC;
        // RMC layout: 1 time, 2 status, 3 to 6 position, 7 speed, 8 course, 9 date; a date that
        // does not parse just leaves date invalid.
        sentence.hasFix = fields[2] == "A";
        if (const auto date = utcDate(fields[9]))
            sentence.date = *date;
        sentence.speedKnots = number(fields[7]);
        sentence.course = number(fields[8]);
    } else if (type == "GGA") {
        if (fields.size() < 10)
            return std::nullopt;
        sentence.kind = Kind::GGA;
        // GGA layout: 1 time, 2 to 5 position, 6 fix quality, 8 HDOP, 9 altitude.
        const auto quality = number(fields[6]);
        sentence.hasFix = quality && *quality > 0;
        sentence.hdop = number(fields[8]);
        sentence.altitude = number(fields[9]);
    } else {
        return std::nullopt;
    }
    const auto time = utcTime(fields[1]);
    if (!time)
        return std::nullopt;
    sentence.time = *time;
    // The position starts at field 3 in RMC and at field 2 in GGA: latitude and its hemisphere,
    // then longitude and its hemisphere.
    const int latitudeField = sentence.kind == Kind::RMC ? 3 : 2;
    const auto latitude = angle(fields[latitudeField], fields[latitudeField + 1], 'S', 90.0);
    const auto longitude = angle(fields[latitudeField + 2], fields[latitudeField + 3], 'W', 180.0);
    // A bad position rejects only a sentence with a fix; without a fix it becomes 0.0, and
    // readFixes skips such sentences by hasFix.
    if (sentence.hasFix && (!latitude || !longitude))
        return std::nullopt;
    sentence.latitude = latitude.value_or(0.0);
    sentence.longitude = longitude.value_or(0.0);
    return sentence;
}
