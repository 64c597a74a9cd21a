/*
 * Reads one JSON text front to back through a cursor over the caller's bytes, which the view does
 * not own. Two parallel stacks track open containers: m_closers holds the bracket that ends each
 * one and m_started records whether it has had an entry yet, so nextEntry can demand commas and
 * match closers. A caller enters a container, loops on nextMember or nextElement, reads or skips
 * each value, and ends with finish. Every error goes through fail, so all later scanning stops.
 */
#include "JsonScanner.h"

#include <charconv>
#include <cstring>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(QByteArray &out, char32_t code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

JsonScanner::JsonScanner(QByteArrayView text)
    : m_cursor(text.data())
    , m_end(text.data() + text.size())
{
}

void JsonScanner::skipBlanks()
{
    while (m_cursor < m_end && (*m_cursor == ' ' || *m_cursor == '\n' || *m_cursor == '\r' || *m_cursor == '\t'))
        ++m_cursor;
}

// Moving the cursor to the end stops every loop at once, and returning false lets callers write
// return fail().
bool JsonScanner::fail()
{
    m_failed = true;
    m_cursor = m_end;
    return false;
}

bool JsonScanner::expect(char c)
{
    skipBlanks();
    if (m_cursor == m_end || *m_cursor != c)
        return fail();
    ++m_cursor;
    return true;
}

JsonScanner::Kind JsonScanner::peek()
{
    if (m_failed)
        return Kind::End;
    skipBlanks();
    if (m_cursor == m_end)
        return Kind::End;
    // Only the first character is checked here: skipLiteral checks a literal in full and
    // scanNumber checks a number. Anything else, including a stray closer or comma, fails.
    switch (*m_cursor) {
    case '{':
        return Kind::Object;
    case '[':
        return Kind::Array;
    case '"':
        return Kind::String;
    case 't':
    case 'f':
    case 'n':
        return Kind::Literal;
    default:
        if (*m_cursor == '-' || isDigit(*m_cursor))
            return Kind::Number;
        fail();
        return Kind::End;
    }
}

bool JsonScanner::enter(char open)
{
    // The depth check comes before the opening bracket is consumed, and callers have already seen
    // that bracket through peek.
    if (m_closers.size() >= std::size_t(kMaxDepth))
        return fail();
    ++m_cursor;
    m_closers.push_back(open == '{' ? '}' : ']');
    m_started.push_back(false);
    return true;
}

bool JsonScanner::beginObject()
{
    return peek() == Kind::Object && enter('{');
}

bool JsonScanner::beginArray()
{
    return peek() == Kind::Array && enter('[');
}

bool JsonScanner::nextEntry(char closer)
{
    // The innermost container must be the one that closer ends, so nextMember inside an array
    // fails. A closer directly after the opening bracket or after an entry ends the container;
    // otherwise a comma must come before every entry except the first. With [1,] the comma is
    // taken and the next skipValue fails on the bracket; with [1 2] expect fails.
    if (m_failed || m_closers.empty() || m_closers.back() != closer)
        return fail();
    skipBlanks();
    if (m_cursor < m_end && *m_cursor == closer) {
        ++m_cursor;
        m_closers.pop_back();
        m_started.pop_back();
        return false;
    }
    if (m_started.back() && !expect(','))
        return false;
    m_started.back() = true;
    return true;
}

bool JsonScanner::nextMember(QString &name)
{
    if (!nextEntry('}'))
        return false;
    skipBlanks();
    // A member name must be a string, and the colon after it is consumed as well.
    if (m_cursor == m_end || *m_cursor != '"')
        return fail();
    name.clear();
    return readStringInto(name) && expect(':');
}

bool JsonScanner::nextElement()
{
    // The element itself is checked by whoever reads or skips it.
    return nextEntry(']');
}

bool JsonScanner::readStringInto(QString &out)
{
    ++m_cursor;   // the opening quote
    // Unescaped stretches are appended as whole runs from run to the cursor, and the bytes become
    // a QString only at the closing quote.
    QByteArray bytes;
    const char *run = m_cursor;
    while (m_cursor < m_end) {
        const char c = *m_cursor;
        if (c == '"') {
            bytes.append(run, m_cursor - run);
            ++m_cursor;
            out = QString::fromUtf8(bytes);
            return true;
        }
        // Raw control characters are not allowed inside a string.
        if (static_cast<unsigned char>(c) < 0x20)
            return fail();
        if (c != '\\') {
            ++m_cursor;
            continue;
        }
        bytes.append(run, m_cursor - run);
        if (m_end - m_cursor < 2)
            return fail();
        const char escaped = m_cursor[1];
        m_cursor += 2;
        switch (escaped) {
        case '"': bytes.append('"'); break;
        case '\\': bytes.append('\\'); break;
        case '/': bytes.append('/'); break;
        case 'b': bytes.append('\b'); break;
        case 'f': bytes.append('\f'); break;
        case 'n': bytes.append('\n'); break;
        case 'r': bytes.append('\r'); break;
        case 't': bytes.append('\t'); break;
        case 'u': {
            const auto unit = [this]() -> int {
                if (m_end - m_cursor < 4)
                    return -1;
                int value = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(m_cursor[i]);
                    if (digit < 0)
                        return -1;
                    value = value * 16 + digit;
                }
                m_cursor += 4;
                return value;
            };
            const int first = unit();
            if (first < 0)
                return fail();
            char32_t code = char32_t(first);
            if (first >= 0xD800 && first <= 0xDBFF && m_end - m_cursor >= 6 && m_cursor[0] == '\\' && m_cursor[1] == 'u') {
                const char *before = m_cursor;
                m_cursor += 2;
                const int second = unit();
                if (second >= 0xDC00 && second <= 0xDFFF)
                    code = 0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(second) - 0xDC00);
                else
                    m_cursor = before;
            }
            // A lone surrogate stands for no character.
            appendUtf8(bytes, code >= 0xD800 && code <= 0xDFFF ? char32_t(0xFFFD) : code);
            break;
        }
        default:
            return fail();
        }
        run = m_cursor;
    }
    // Text that ends before the closing quote fails.
    return fail();
}

bool JsonScanner::scanNumber(const char *&begin, const char *&end)
{
    // The scan works on a copy, so the cursor moves only on success. A leading zero takes one
    // digit only: in 01 the number is 0, and the 1 then breaks the next comma or end check.
    const char *p = m_cursor;
    if (p < m_end && *p == '-')
        ++p;
    if (p < m_end && *p == '0') {
        ++p;
    } else if (p < m_end && isDigit(*p)) {
        while (p < m_end && isDigit(*p))
            ++p;
    } else {
        return fail();
    }
    if (p < m_end && *p == '.') {
        ++p;
        if (p == m_end || !isDigit(*p))
            return fail();
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < m_end && (*p == '+' || *p == '-'))
            ++p;
        if (p == m_end || !isDigit(*p))
            return fail();
        while (p < m_end && isDigit(*p))
            ++p;
    }
    begin = m_cursor;
    end = p;
    m_cursor = p;
    return true;
}

bool JsonScanner::skipLiteral()
{
    // The text only has to start with the literal: in truex the literal is taken and the x fails
    // at the next step.
    for (const char *literal : {"true", "false", "null"}) {
        const std::size_t length = std::strlen(literal);
        if (std::size_t(m_end - m_cursor) >= length && std::memcmp(m_cursor, literal, length) == 0) {
            m_cursor += length;
            return true;
        }
    }
    return fail();
}

std::optional<QString> JsonScanner::readString()
{
    // A value of another kind is still consumed, so the reader stays in step; failed() tells a
    // wrong kind apart from broken text.
    if (peek() != Kind::String) {
        skipValue();
        return std::nullopt;
    }
    QString text;
    if (!readStringInto(text))
        return std::nullopt;
    return text;
}

std::optional<double> JsonScanner::readNumber()
{
    if (peek() != Kind::Number) {
        skipValue();
        return std::nullopt;
    }
    const char *begin = nullptr;
    const char *end = nullptr;
    if (!scanNumber(begin, end))
        return std::nullopt;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // from_chars reports an error for values a double cannot hold. With a negative exponent, as in
    // -1e-400, the result is a zero with the number's sign. With 1e400 no value comes back, yet
    // the scanner has not failed.
    if (error == std::errc() && stop == end)
        return value;
    // Out of range: too small a magnitude is zero; too large has no double.
    const char *exponent = static_cast<const char *>(std::memchr(begin, 'e', std::size_t(end - begin)));
    if (!exponent)
        exponent = static_cast<const char *>(std::memchr(begin, 'E', std::size_t(end - begin)));
    if (exponent && exponent + 1 < end && exponent[1] == '-')
        return *begin == '-' ? -0.0 : 0.0;
    return std::nullopt;
}

bool JsonScanner::skipValue()
{
    // Recursion follows the nesting and is bounded by the depth check in enter. When enter fails,
    // the first nextMember or nextElement sees the flag and this case returns false.
    switch (peek()) {
    case Kind::Object: {
        enter('{');
        QString name;
        while (nextMember(name)) {
            if (!skipValue())
                return false;
        }
        return !m_failed;
    }
    case Kind::Array:
        enter('[');
        while (nextElement()) {
            if (!skipValue())
                return false;
        }
        return !m_failed;
    case Kind::String: {
        QString text;
        return readStringInto(text);
    }
    case Kind::Number: {
        const char *begin = nullptr;
        const char *end = nullptr;
        return scanNumber(begin, end);
    }
    case Kind::Literal:
        return skipLiteral();
    case Kind::End:
        break;
    }
    return fail();
}

bool JsonScanner::finish()
{
    // Every container must be closed, and only blanks may follow the top value.
    if (m_failed || !m_closers.empty())
        return fail();
    skipBlanks();
    return m_cursor == m_end || fail();
}
