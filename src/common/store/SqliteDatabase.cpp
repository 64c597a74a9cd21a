/*
 * Wraps the SQLite C interface in three pieces: a connection, its cached prepared statements, and
 * savepoints. SqliteDatabase opens one file and keeps each statement it is asked for, keyed by its
 * SQL text, for as long as the connection is open. It lends that statement out through
 * SqliteQuery, which rewinds it when the borrow ends. A statement takes its values through bind(),
 * walks its rows with step(), and reads columns by name through a list of names copied when it is
 * prepared. A bind or step that fails sets a flag that stops every later step until reset().
 * SqliteTransaction is a savepoint named "vg_write" that rolls back when destroyed unless commit()
 * succeeded.
 */
#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <cstring>

Q_LOGGING_CATEGORY(lcStore, "vg.store", QtWarningMsg)

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql)
    : m_db(db)
{
    // SQLITE_PREPARE_PERSISTENT suits statements that SqliteDatabase keeps for the connection's
    // life. On failure m_statement ends up null, so every bind below does nothing and step() and
    // execute() return false.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) != SQLITE_OK) {
        qCWarning(lcStore) << "prepare failed:" << sqlite3_errmsg(db) << sql;
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    // The names are copied once so that columnIndex() only compares strings on each lookup.
    const int count = sqlite3_column_count(m_statement);
    m_columns.reserve(count);
    for (int i = 0; i < count; ++i)
        m_columns.emplace_back(sqlite3_column_name(m_statement, i));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement &SqliteStatement::bind(int position, const QString &value)
{
    if (!m_statement)
        return *this;
    // A null QString binds SQL NULL, but an empty non-null one binds an empty text.
    if (value.isNull())
        return bindNull(position);
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this method returns. A failed bind sets the sticky flag, so the next step() returns false
    // without running the statement.
    if (sqlite3_bind_text64(m_statement, position, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8)
        != SQLITE_OK)
        m_failed = true;
    return *this;
}

SqliteStatement &SqliteStatement::bind(int position, const std::optional<QString> &value)
{
    // An optional without a value binds NULL, and so does an optional that holds a null QString,
    // through the QString overload.
    return value ? bind(position, *value) : bindNull(position);
}

SqliteStatement &SqliteStatement::bind(int position, qint64 value)
{
    if (m_statement && sqlite3_bind_int64(m_statement, position, value) != SQLITE_OK)
        m_failed = true;
    return *this;
}

SqliteStatement &SqliteStatement::bind(int position, double value)
{
    if (m_statement && sqlite3_bind_double(m_statement, position, value) != SQLITE_OK)
        m_failed = true;
    return *this;
}

SqliteStatement &SqliteStatement::bindNull(int position)
{
    if (m_statement && sqlite3_bind_null(m_statement, position) != SQLITE_OK)
        m_failed = true;
    return *this;
}

bool SqliteStatement::step()
{
    if (!m_statement || m_failed)
        return false;
    // SQLITE_DONE ends the rows without marking a failure. Any other code except SQLITE_ROW sets
    // m_failed, and step() then returns false until reset().
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE) {
        m_failed = true;
        qCDebug(lcStore) << "step failed:" << sqlite3_errmsg(m_db);
    }
    return false;
}

bool SqliteStatement::execute()
{
    if (!m_statement || m_failed)
        return false;
    // The rows are stepped through and thrown away; the loop stops at SQLITE_DONE or at the first
    // error.
    while (step()) {
    }
    return !m_failed;
}

int SqliteStatement::changes() const
{
    // This is the connection-wide count from sqlite3_changes, so it reflects the last INSERT,
    // UPDATE or DELETE run on this connection by any statement.
    return sqlite3_changes(m_db);
}

int SqliteStatement::columnIndex(const char *column) const
{
    // This is a linear search in which the first match wins. For example, with "SELECT * FROM
    // UserMessageQuery", the call columnIndex("from") gives 2.
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (std::strcmp(m_columns[i].c_str(), column) == 0)
            return int(i);
    }
    return -1;
}

bool SqliteStatement::isNull(int index) const
{
    // Index -1 counts as NULL, so an unknown column reads as none, 0 or 0.0 in the readers below.
    return index < 0 || sqlite3_column_type(m_statement, index) == SQLITE_NULL;
}

std::optional<QString> SqliteStatement::text(int index) const
{
    if (isNull(index))
        return std::nullopt;
    // sqlite3_column_bytes is called after sqlite3_column_text, so it gives the size of the UTF-8
    // form that was just fetched.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, index));
}

QByteArrayView SqliteStatement::utf8(int index) const
{
    if (index < 0)
        return {};
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
    // For SQL NULL, sqlite3_column_text gives a null pointer, which makes a null view of size 0.
    // An empty text gives a non-null pointer and so an empty view.
    return QByteArrayView(bytes, bytes ? sqlite3_column_bytes(m_statement, index) : 0);
}

qint64 SqliteStatement::integer(int index) const
{
    return index < 0 ? 0 : sqlite3_column_int64(m_statement, index);
}

double SqliteStatement::real(int index) const
{
    return index < 0 ? 0.0 : sqlite3_column_double(m_statement, index);
}

void SqliteStatement::reset()
{
    if (!m_statement)
        return;
    // Rewinding also ends the statement's read, and clearing m_failed lets a statement that failed
    // run again.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_failed = false;
}

SqliteDatabase::SqliteDatabase(const QString &path)
    : m_path(path)
{
    // With SQLITE_OPEN_NOMUTEX, SQLite does not serialize calls on this connection, so it must be
    // used from one thread at a time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // A handle may exist even when opening fails, so its message is read before it is closed.
        // The text is kept because lastError() falls back to m_openError once m_db is null.
        m_openError = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // Result codes from this connection come back as extended codes.
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

QString SqliteDatabase::lastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : m_openError;
}

bool SqliteDatabase::execute(const char *sql)
{
    if (!m_db)
        return false;
    char *message = nullptr;
    // sqlite3_exec runs every statement in the text in order. SQLite allocates the error message,
    // so it is freed with sqlite3_free.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        qCDebug(lcStore) << "execute failed:" << message;
        sqlite3_free(message);
        return false;
    }
    return true;
}

SqliteQuery SqliteDatabase::statement(const char *sql)
{
    auto found = m_statements.find(sql);
    // The first use of a given text prepares it. A statement that fails to prepare stays cached as
    // invalid, so each later use of that text does nothing.
    if (found == m_statements.end())
        found = m_statements.emplace(sql, std::make_unique<SqliteStatement>(m_db, sql)).first;
    return SqliteQuery(*found->second);
}

bool SqliteDatabase::close()
{
    if (!m_db)
        return true;
    // The cached statements are finalized first because sqlite3_close refuses while prepared
    // statements remain. If it still refuses, m_db stays set and isOpen() remains true.
    m_statements.clear();
    if (sqlite3_close(m_db) != SQLITE_OK)
        return false;
    m_db = nullptr;
    return true;
}

SqliteTransaction::SqliteTransaction(SqliteDatabase &db)
    : m_db(db)
    , m_active(db.execute("SAVEPOINT vg_write"))
{
}

SqliteTransaction::~SqliteTransaction()
{
    if (!m_active)
        return;
    // ROLLBACK TO undoes the changes but leaves the savepoint open. The RELEASE that follows
    // closes it, and when it is the outermost savepoint it also ends the transaction.
    m_db.execute("ROLLBACK TO vg_write");
    m_db.execute("RELEASE vg_write");
}

bool SqliteTransaction::commit()
{
    // Releasing the outermost savepoint commits, while releasing a nested one merges it into the
    // enclosing one. A failed RELEASE leaves m_active true, so the destructor still rolls back.
    if (!m_active || !m_db.execute("RELEASE vg_write"))
        return false;
    m_active = false;
    return true;
}
