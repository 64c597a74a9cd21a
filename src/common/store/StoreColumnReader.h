#pragma once

#include <QByteArray>
#include <QJsonValue>

class SqliteStatement;

// One text column of rows read in bulk, as record fields. Names and icons repeat from row to row: for
// such a column a repeated value shares the previous row's field instead of building its own.
class StoreColumnReader
{
public:
    enum Kind { Unique, Repeating };

    // blankIsNull reads the column as Helper::isNotNullString does: empty or only spaces and tabs is
    // without value.
    StoreColumnReader(const SqliteStatement &row, const char *name, bool blankIsNull, Kind kind);

    // The column of the statement's current row; NULL is without value.
    QJsonValue value();

    // A text column as a field; ASCII goes in without a detour through QString.
    static QJsonValue textValue(const SqliteStatement &row, int column);
    static QJsonValue textValue(QByteArrayView utf8);

private:
    QJsonValue read(bool null, QByteArrayView bytes) const;

    const SqliteStatement &m_row;
    int m_column;
    bool m_blankIsNull;
    Kind m_kind;
    bool m_hasLast = false;
    bool m_lastNull = false;
    QByteArray m_lastBytes;
    QJsonValue m_last;
};
