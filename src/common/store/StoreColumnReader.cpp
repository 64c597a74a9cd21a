/*
 * Turns one text column of a statement's current row into a QJsonValue, with the column position
 * looked up once when the reader is built. value() is meant to be called once per row after each
 * step(). A Repeating reader keeps a copy of the previous row's bytes and whether it was NULL, and
 * gives back the previous QJsonValue when both match; a Unique reader converts every row. With
 * blankIsNull set, text that is empty or only spaces and tabs reads as Null. The static textValue
 * converts pure ASCII through QLatin1String and anything else through QString::fromUtf8.
 */
#include "StoreColumnReader.h"

#include "SqliteDatabase.h"

#include <QLatin1String>
#include <QString>

#include <algorithm>

namespace {

bool isBlank(QByteArrayView bytes)
{
    // An empty view counts as blank because all_of on no bytes is true, so with blankIsNull an
    // empty text becomes Null.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t'; });
}

} // namespace

StoreColumnReader::StoreColumnReader(const SqliteStatement &row, const char *name, bool blankIsNull, Kind kind)
    : m_row(row)
    , m_column(row.columnIndex(name))
    , m_blankIsNull(blankIsNull)
    , m_kind(kind)
{
}

QJsonValue StoreColumnReader::value()
{
    const QByteArrayView bytes = m_row.utf8(m_column);
    const bool null = bytes.isNull();
    if (m_kind == Unique)
        return read(null, bytes);
    // NULL and empty text both have zero bytes and compare equal as views, so nullness is compared
    // too. For example, a NULL previous row must not answer for a current ''.
    if (m_hasLast && null == m_lastNull && bytes == QByteArrayView(m_lastBytes))
        return m_last;
    m_hasLast = true;
    m_lastNull = null;
    // The view is only valid until the next step(), so the bytes are copied to be compared on the
    // next row.
    m_lastBytes.resize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), m_lastBytes.begin());
    m_last = read(null, bytes);
    return m_last;
}

QJsonValue StoreColumnReader::read(bool null, QByteArrayView bytes) const
{
    if (null || (m_blankIsNull && isBlank(bytes)))
        return QJsonValue(QJsonValue::Null);
    return textValue(bytes);
}

QJsonValue StoreColumnReader::textValue(const SqliteStatement &row, int column)
{
    const QByteArrayView bytes = row.utf8(column);
    return bytes.isNull() ? QJsonValue(QJsonValue::Null) : textValue(bytes);
}

QJsonValue StoreColumnReader::textValue(QByteArrayView bytes)
{
    // When no byte has its high bit set, reading the bytes as Latin-1 gives the same text as
    // UTF-8. For example, "abc" goes through QLatin1String, while the bytes 0xC3 0xA9 go through
    // fromUtf8.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii)
        return QJsonValue(QLatin1String(bytes.data(), bytes.size()));
    return QJsonValue(QString::fromUtf8(bytes));
}
