#include "TraceReader.h"

#include "ByteWords.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Well-formed UTF-8: no overlong forms, surrogates or code points above U+10FFFF.
bool isValidUtf8(const unsigned char *p, const unsigned char *end)
{
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += length;
    }
    return true;
}

// Reads the text of "d" in place, from just after its opening quote: one pass finds the closing quote,
// reports each ";" to onSeparator in order, and checks that every byte stands for itself (no escape, no
// control character, valid UTF-8). Gives the offset of the closing quote; none when the text needs the
// JSON parser to decode it or has no closing quote (the separators reported so far are then void).
template<typename OnSeparator>
std::optional<qsizetype> scanPlainText(const QByteArray &data, qsizetype begin, OnSeparator onSeparator)
{
    using namespace ByteWords;
    enum class Stop { None, Quote, NotPlain };
    const char *base = data.constData();
    const char *end = base + data.size();
    const char *quote = nullptr;
    bool ascii = true;
    // Byte by byte, for blocks that hold anything but plain ASCII, and for the tail.
    const auto slowly = [&](const char *from, const char *to) {
        for (const char *q = from; q < to; ++q) {
            const auto c = static_cast<unsigned char>(*q);
            if (c == '"') {
                quote = q;
                return Stop::Quote;
            }
            if (c < 0x20 || c == '\\')
                return Stop::NotPlain;
            ascii = ascii && c < 0x80;
            if (c == ';')
                onSeparator(q - base);
        }
        return Stop::None;
    };
    const char *p = base + begin;
    Stop stop = Stop::None;
#if defined(__SSE2__)
    const __m128i quotes = _mm_set1_epi8('"');
    const __m128i backslashes = _mm_set1_epi8('\\');
    const __m128i spaces = _mm_set1_epi8(0x20);
    const __m128i semicolons = _mm_set1_epi8(';');
    for (; stop == Stop::None && end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Signed: below 0x20 also takes the bytes from 0x80 on, the non-ASCII ones.
        const __m128i special = _mm_or_si128(_mm_cmplt_epi8(block, spaces),
                                             _mm_or_si128(_mm_cmpeq_epi8(block, quotes),
                                                          _mm_cmpeq_epi8(block, backslashes)));
        if (_mm_movemask_epi8(special)) {
            stop = slowly(p, p + 16);
            continue;
        }
        auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, semicolons)));
        for (; found; found &= found - 1)
            onSeparator(p - base + std::countr_zero(found));
    }
#endif
    for (; stop == Stop::None && end - p >= 8; p += 8) {
        const std::uint64_t word = load(p);
        if (below(word, 0x20) | equal(word, '"') | equal(word, '\\') | (word & highs)) {
            stop = slowly(p, p + 8);
            continue;
        }
        for (std::uint64_t found = equal(word, ';'); found; found &= found - 1)
            onSeparator(p - base + first(found));
    }
    if (stop == Stop::None)
        stop = slowly(p, end);
    if (stop != Stop::Quote)
        return std::nullopt;
    if (!ascii && !isValidUtf8(reinterpret_cast<const unsigned char *>(base + begin),
                               reinterpret_cast<const unsigned char *>(quote)))
        return std::nullopt;
    return quote - base;
}

// The service's own answer is exactly {"d":"..."} with a plain text. The functions below read the envelope
// around that text and leave any other answer to the JSON parser.
const char *skipSpace(const char *p, const char *end)
{
    while (p < end && isJsonSpace(*p))
        ++p;
    return p;
}

const char *expect(const char *p, const char *end, std::string_view token)
{
    p = skipSpace(p, end);
    if (size_t(end - p) < token.size() || std::memcmp(p, token.data(), token.size()) != 0)
        return nullptr;
    return p + token.size();
}

// Offset of the text of "d", just after its opening quote.
std::optional<qsizetype> plainTextBegin(const QByteArray &utf8)
{
    const char *end = utf8.constData() + utf8.size();
    const char *p = utf8.constData();
    for (const std::string_view token : {"{", "\"d\"", ":", "\""}) {
        if (!(p = expect(p, end, token)))
            return std::nullopt;
    }
    return p - utf8.constData();
}

// True when nothing but the object's end follows the closing quote of "d".
bool endsAfter(const QByteArray &utf8, qsizetype quote)
{
    const char *end = utf8.constData() + utf8.size();
    const char *p = expect(utf8.constData() + quote + 1, end, "}");
    return p && skipSpace(p, end) == end;
}

// The text of "d" by the JSON parser, for answers the byte scan does not take; empty without one.
QByteArray parsedText(const QByteArray &utf8)
{
    const QJsonDocument document = QJsonDocument::fromJson(utf8);
    const QJsonValue d = document.isObject() ? document.object().value(QLatin1String("d")) : QJsonValue();
    return d.isString() ? d.toString().toUtf8() : QByteArray();
}

std::optional<TraceEntries> entriesOfParsed(const QByteArray &utf8)
{
    const QByteArray text = parsedText(utf8);
    if (text.isEmpty())
        return std::nullopt;
    // The service ends the trace with ";"; a trace that does not keeps its last character.
    return TraceEntries::split(text, 0, text.endsWith(';') ? text.size() - 1 : text.size());
}

// True for {"d":null}, blanks allowed between the tokens.
bool isPlainNull(const QByteArray &utf8)
{
    const char *end = utf8.constData() + utf8.size();
    const char *p = utf8.constData();
    for (const std::string_view token : {"{", "\"d\"", ":", "null", "}"}) {
        if (!(p = expect(p, end, token)))
            return false;
    }
    return skipSpace(p, end) == end;
}

bool hasCoordinate(const TraceEntries &entries)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.coordinate(i))
            return true;
    }
    return false;
}

TraceAnswer judged(TraceEntries entries)
{
    if (!hasCoordinate(entries))
        return {TraceAnswer::Kind::NoMovement, {}};
    return {TraceAnswer::Kind::Entries, std::move(entries)};
}

size_t expectedEntries(const QByteArray &utf8, qsizetype begin)
{
    return size_t((utf8.size() - begin) / TraceEntries::expectedEntryBytes + 2);
}

// The entries of an answer in the service's own form, read in place (none entries for an empty text);
// none when the answer has another form.
std::optional<TraceEntries> plainEntries(const QByteArray &utf8)
{
    const auto begin = plainTextBegin(utf8);
    if (!begin)
        return std::nullopt;
    std::vector<qsizetype> starts;
    starts.reserve(expectedEntries(utf8, *begin));
    starts.push_back(*begin);
    const auto quote = scanPlainText(utf8, *begin, [&](qsizetype separator) { starts.push_back(separator + 1); });
    if (!quote || !endsAfter(utf8, *quote))
        return std::nullopt;
    if (*quote == *begin)
        return TraceEntries();
    qsizetype last = *quote;
    // The service ends the trace with ";"; a trace that does not keeps its last character.
    if (starts.size() > 1 && starts.back() == last) {
        starts.pop_back();
        --last;
    }
    starts.push_back(last + 1);
    return TraceEntries(utf8, std::move(starts));
}

} // namespace

namespace Tool {

std::optional<TraceEntries> readLocationsFromJson(const QByteArray &utf8)
{
    if (utf8.isEmpty())
        return std::nullopt;
    if (std::optional<TraceEntries> entries = plainEntries(utf8))
        return entries->isEmpty() ? std::nullopt : std::move(entries);
    return entriesOfParsed(utf8);
}

TraceAnswer readTraceAnswer(const QByteArray &utf8)
{
    if (std::optional<TraceEntries> entries = plainEntries(utf8))
        return judged(std::move(*entries));
    if (isPlainNull(utf8))
        return {TraceAnswer::Kind::NoMovement, {}};
    const QJsonDocument document = QJsonDocument::fromJson(utf8);
    if (!document.isObject() || !document.object().contains(QLatin1String("d")))
        return {};
    const QJsonValue d = document.object().value(QLatin1String("d"));
    if (d.isNull())
        return {TraceAnswer::Kind::NoMovement, {}};
    if (!d.isString())
        return {};
    const QByteArray text = d.toString().toUtf8();
    return judged(TraceEntries::split(text, 0, text.endsWith(';') ? text.size() - 1 : text.size()));
}

std::optional<TraceEntries> readLocationsFromJson(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return readLocationsFromJson(text.toUtf8());
}

std::optional<std::vector<TraceCoordinate>> readTraceCoordinatesFromJson(const QByteArray &utf8)
{
    if (utf8.isEmpty())
        return std::nullopt;
    const auto begin = plainTextBegin(utf8);
    if (begin) {
        // Each entry is read as soon as its separator is found, while its bytes are still in the cache.
        std::vector<TraceCoordinate> points;
        points.reserve(expectedEntries(utf8, *begin));
        const char *base = utf8.constData();
        qsizetype entry = *begin;
        const auto read = [&](qsizetype separator) {
            if (const auto point = TraceEntries::coordinateOf(QByteArrayView(base + entry, separator - entry)))
                points.push_back(*point);
            entry = separator + 1;
        };
        const auto quote = scanPlainText(utf8, *begin, read);
        if (quote && endsAfter(utf8, *quote)) {
            if (*quote == *begin)
                return std::nullopt;
            read(*quote);   // an empty last entry, after the trailing ";", has no coordinate anyway
            return points;
        }
    }
    const auto entries = entriesOfParsed(utf8);
    return entries ? std::optional(entries->coordinates()) : std::nullopt;
}

std::optional<TraceCoordinate> getCoordsFromString(QByteArrayView entry)
{
    return TraceEntries::coordinateOf(entry);
}

std::optional<TraceCoordinate> getCoordsFromString(const QString &entry)
{
    return TraceEntries::coordinateOf(entry.toUtf8());
}

} // namespace Tool
