#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// "vg.store": the local database.
Q_DECLARE_LOGGING_CATEGORY(lcStore)

// One prepared statement. Values go in through bind() only; results are read by column name.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }

    // Positions count from 1, as in SQL. A null QString binds SQL NULL.
    SqliteStatement &bind(int position, const QString &value);
    SqliteStatement &bind(int position, const std::optional<QString> &value);
    SqliteStatement &bind(int position, qint64 value);
    SqliteStatement &bind(int position, int value) { return bind(position, qint64(value)); }
    SqliteStatement &bind(int position, double value);
    SqliteStatement &bindNull(int position);

    // Next result row: true while there is one. False at the end and on error (see failed()).
    bool step();
    // Runs to the end; true when the statement completed without error.
    bool execute();
    bool failed() const { return m_failed; }
    // Rows the last completed INSERT, UPDATE or DELETE changed.
    int changes() const;

    // Values of the current row by column name. An unknown column reads as NULL.
    bool isNull(const char *column) const { return isNull(columnIndex(column)); }
    std::optional<QString> text(const char *column) const { return text(columnIndex(column)); }   // none for NULL
    qint64 integer(const char *column) const { return integer(columnIndex(column)); }
    double real(const char *column) const { return real(columnIndex(column)); }
    // The UTF-8 bytes of a text column without copying them, valid until the next step(); a null view for NULL
    // (an empty text gives an empty view that is not null).
    QByteArrayView utf8(const char *column) const { return utf8(columnIndex(column)); }

    // The same by position, for rows read in bulk: look the positions up once. -1 for an unknown name.
    int columnIndex(const char *column) const;
    bool isNull(int index) const;
    std::optional<QString> text(int index) const;
    qint64 integer(int index) const;
    double real(int index) const;
    QByteArrayView utf8(int index) const;

    // Clears the bindings and rewinds, so the statement can run again.
    void reset();

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    std::vector<std::string> m_columns;
    bool m_failed = false;
};

// A borrowed prepared statement of a connection; rewinds it when it goes out of scope, so a read stopped
// before its last row does not hold the connection's read transaction open.
class SqliteQuery
{
public:
    explicit SqliteQuery(SqliteStatement &statement) : m_statement(&statement) {}
    ~SqliteQuery() { m_statement->reset(); }
    SqliteQuery(const SqliteQuery &) = delete;
    SqliteQuery &operator=(const SqliteQuery &) = delete;

    SqliteStatement *operator->() const { return m_statement; }
    SqliteStatement &operator*() const { return *m_statement; }

private:
    SqliteStatement *m_statement;
};

// One connection to a database file.
class SqliteDatabase
{
public:
    // Opens (creating when missing) the file; isOpen() tells whether it worked.
    explicit SqliteDatabase(const QString &path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    QString lastError() const;

    // Statements without values only (pragmas, schema).
    bool execute(const char *sql);

    // A statement kept prepared for the life of the connection, ready to bind.
    // Do not hold two uses of the same text at once.
    [[nodiscard]] SqliteQuery statement(const char *sql);

    // Closes now; false when SQLite refuses (statements still running). The object stays usable for isOpen().
    bool close();

    sqlite3 *handle() const { return m_db; }

private:
    QString m_path;
    QString m_openError;
    sqlite3 *m_db = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> m_statements;
};

// A savepoint: a transaction of its own, or a nested part of one already running. Rolls back on
// destruction unless commit() succeeded.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteDatabase &db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    SqliteDatabase &m_db;
    bool m_active = false;
};
