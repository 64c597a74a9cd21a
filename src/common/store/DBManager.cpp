/*
 * Keeps one SQLite connection for the process in a function-static Store and builds the message,
 * device and conversation-list tables on it. connection() opens the file once, owner-only, in WAL
 * mode and memory-mapped, and opens it again after closeDataBase. createDataBase adds a
 * once-per-connection table check, and the reads and writes here go through it. Writes bind
 * JSON-valued fields as text, integer or real, or as NULL when absent; dates are stored as local
 * kStorePattern text and read back through one LocalZone per query. Batch keeps the connection and
 * a transaction open for its lifetime and commits on destruction.
 */
#include "DBManager.h"

#include "AppPaths.h"
#include "HelperSettings.h"
#include "LocalDates.h"
#include "LocalZone.h"
#include "SettingsKeys.h"
#include "SqliteDatabase.h"
#include "StoreColumnReader.h"
#include "StoreSchema.h"
#include "ValueKinds.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace StoreSchema;

namespace {

const QString kFileName = QStringLiteral("dataBase.sqlite");

struct Store
{
    // Shared, so the reset in closeDataBase does not destroy a connection a Batch still holds.
    std::shared_ptr<SqliteDatabase> db;   // shared with a running Batch
    // Empty means the application data directory; setDatabaseFile sets it.
    QString fileOverride;
    // Reset whenever a new connection opens, so the tables are checked once per connection.
    bool tablesChecked = false;
};

Store &store()
{
    static Store instance;
    return instance;
}

QString databasePath()
{
    const Store &s = store();
    return s.fileOverride.isEmpty() ? QDir(AppPaths::dataDir()).filePath(kFileName) : s.fileOverride;
}

// SQLite gives its WAL and shared-memory files the mode of the database file: create that owner-only.
void createOwnerOnly(const QString &path)
{
    // O_EXCL makes this do nothing when the file exists, so an existing file keeps its mode; only
    // a new file is created with 0600 before SQLite opens it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

// The open connection without looking at its tables.
SqliteDatabase *connection()
{
    Store &s = store();
    // An open connection is reused; a closed or never-made one is opened again.
    if (s.db && s.db->isOpen())
        return s.db.get();
    // A file set through setDatabaseFile is used as it is; only the default location gets its
    // directory created.
    if (s.fileOverride.isEmpty())
        AppPaths::ensureDir(AppPaths::dataDir());
    const QString path = databasePath();
    createOwnerOnly(path);
    auto db = std::make_shared<SqliteDatabase>(path);
    // A file that is not a database opens without complaint; the first read tells.
    if (!db->isOpen() || !db->execute("PRAGMA busy_timeout = 2000; SELECT count(*) FROM sqlite_master")) {
        // Every caller fails on nullptr. Because s.db was not replaced, the next call tries to
        // open the file again.
        qCWarning(lcStore).noquote() << "the local store cannot be opened:" << db->lastError();
        return nullptr;
    }
    // These settings are applied without checking their results; a setting that fails leaves
    // SQLite's default in place.
    db->execute("PRAGMA journal_mode = WAL");
    db->execute("PRAGMA synchronous = NORMAL");
    // A large write leaves a large log file behind; cut it back after each checkpoint.
    db->execute("PRAGMA journal_size_limit = 4194304");
    // Reading a conversation touches one page per message, spread over the table: map them instead of
    // copying each through a read call.
    db->execute("PRAGMA mmap_size = 268435456");
    s.db = std::move(db);
    // The tables of the new connection have not been checked yet.
    s.tablesChecked = false;
    return s.db.get();
}

bool createTable(const char *table, const char *createStatement)
{
    SqliteDatabase *db = connection();
    if (!db)
        return false;
    // Short-circuit: the create statement runs only when the table is missing.
    return DBManager::isTableExist(QString::fromLatin1(table)) || db->execute(createStatement);
}

// None binds NULL, which matches no row.
std::optional<QString> currentUser()
{
    return Helper::readSettingsByKey(SettingsKeys::kLoginName2);
}

// A text or number field as stored text; NULL without value.
void bindText(SqliteStatement &statement, int position, const QJsonValue &value)
{
    // Fields that ValueKinds::hasValue rejects become NULL rather than empty text or 0;
    // bindInteger and bindReal follow the same rule.
    if (ValueKinds::hasValue(value))
        statement.bind(position, ValueKinds::display(value));
    else
        statement.bindNull(position);
}

void bindInteger(SqliteStatement &statement, int position, const QJsonValue &value)
{
    if (ValueKinds::hasValue(value))
        statement.bind(position, qint64(ValueKinds::integer(value)));
    else
        statement.bindNull(position);
}

void bindReal(SqliteStatement &statement, int position, const QJsonValue &value)
{
    if (ValueKinds::hasValue(value))
        statement.bind(position, ValueKinds::real(value));
    else
        statement.bindNull(position);
}

void bindTime(SqliteStatement &statement, int position, const std::optional<QDateTime> &time)
{
    // An invalid date is stored as NULL, the same as no date.
    if (time && time->isValid())
        statement.bind(position, LocalDates::format(*time, LocalDates::kStorePattern));
    else
        statement.bindNull(position);
}

std::optional<QDateTime> storedTime(const SqliteStatement &row, int column, const LocalZone &zone)
{
    // NULL reads as no time; text that does not match kStorePattern also gives none, through
    // LocalZone::parse.
    if (row.isNull(column))
        return std::nullopt;
    return zone.parse(row.utf8(column), LocalDates::kStorePattern);
}

// Sorts by time, oldest first or newest first; records without a time count as the earliest. The sort is
// stable and its keys are computed once per record; records already in order are not moved.
template<typename Record>
QList<Record> sortedByTime(QList<Record> records, bool newestFirst)
{
    // Each key is a time in milliseconds paired with the record's index; stable_sort keeps equal
    // times in list order, and the index lets the list be rebuilt.
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const std::optional<QDateTime> &time = records.at(i).createTime;
        // The smallest qint64 sorts first when oldest first and last when newest first.
        keys.emplace_back(time ? time->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), i);
    }
    std::stable_sort(keys.begin(), keys.end(), [newestFirst](const auto &a, const auto &b) {
        return newestFirst ? a.first > b.first : a.first < b.first;
    });
    qsizetype position = 0;
    // The indexes read 0, 1, 2... after sorting only when nothing moved; the list is then returned
    // as it came, without building a copy.
    const bool inOrder = std::all_of(keys.begin(), keys.end(), [&position](const auto &key) {
        return key.second == position++;
    });
    if (inOrder)
        return records;
    QList<Record> sorted;
    sorted.reserve(records.size());
    for (const auto &key : keys)
        sorted.append(std::move(records[key.second]));
    return sorted;
}

bool runWithText(const char *sql, const QString &value)
{
    // Goes through createDataBase, so the tables are checked before the statement runs.
    SqliteDatabase *db = DBManager::createDataBase();
    if (!db)
        return false;
    SqliteQuery query = db->statement(sql);
    query->bind(1, value);
    return query->execute();
}

template<typename First, typename Second>
bool runTwoInOneTransaction(SqliteDatabase &db, const First &first, const Second &second)
{
    SqliteTransaction transaction(db);
    // A failed step returns before commit, which leaves the uncommitted transaction to
    // SqliteTransaction's destructor.
    if (!transaction.isActive() || !first() || !second())
        return false;
    return transaction.commit();
}

} // namespace

namespace DBManager {

SqliteDatabase *createDataBase()
{
    SqliteDatabase *db = connection();
    if (!db)
        return nullptr;
    Store &s = store();
    if (!s.tablesChecked) {
        // && stops at the first table that cannot be made, and the conversation index is created
        // only when all three exist.
        const bool ready = createTableUserMessageQuery() && createTableMobileDeviceDB() && createTableUserMessageList();
        // If anything failed, the flag stays false and the next call checks again.
        s.tablesChecked = ready && db->execute(kCreateConversationIndex);
    }
    return db;
}

void closeDataBase()
{
    Store &s = store();
    // The connection is dropped even when close reports a failure; a Batch that holds it keeps its
    // own reference.
    if (s.db && !s.db->close())
        qCWarning(lcStore).noquote() << QStringLiteral("数据库关闭异常，请检查");
    s.db.reset();
}

void setDatabaseFile(const QString &path)
{
    // Closing first makes the next connection() open the new file.
    closeDataBase();
    store().fileOverride = path;
}

bool isTableExist(const QString &tableName)
{
    SqliteDatabase *db = connection();
    if (!db)
        return false;
    SqliteQuery query = db->statement(kTableExists);
    query->bind(1, tableName);
    // When no row comes back, the count is 0 and the table counts as absent.
    const qint64 count = query->step() ? query->integer("count") : 0;
    qCDebug(lcStore).noquote() << QStringLiteral("%1 isOK %2").arg(tableName, QString::number(count));
    return count != 0;
}

bool createTableUserMessageQuery()
{
    return createTable("UserMessageQuery", kCreateUserMessageQuery);
}

bool createTableMobileDeviceDB()
{
    return createTable("MobileDeviceDB", kCreateMobileDeviceDB);
}

bool createTableUserMessageList()
{
    return createTable("UserMessageList", kCreateUserMessageList);
}

bool saveOrUpdataUserMessageQuery(const UserMessageQuery &message)
{
    SqliteDatabase *db = createDataBase();
    if (!db)
        return false;
    SqliteQuery insert = db->statement(kInsertMessage);
    bindText(*insert, 1, message.id_);
    bindText(*insert, 2, message.userName);
    bindText(*insert, 3, message.from);
    bindText(*insert, 4, message.fromIconName);
    bindText(*insert, 5, message.to);
    bindText(*insert, 6, message.toIconName);
    bindInteger(*insert, 7, message.msgType);
    bindText(*insert, 8, message.url);
    bindTime(*insert, 9, message.createTime);
    bindText(*insert, 10, message.title);
    bindText(*insert, 11, message.context);
    bindText(*insert, 12, message.desc);
    bindText(*insert, 13, message.contextData);
    return insert->execute();
}

QList<UserMessageQuery> selectUserMessageQueryByUserName(const QString &userName, const QString &from)
{
    SqliteDatabase *db = createDataBase();
    if (!db)
        return {};
    const LocalZone zone;
    // A conversation with oneself uses its own statement, which binds only the user name.
    const bool withOneself = userName == from;
    QList<UserMessageQuery> messages;
    if (!withOneself) {
        // Counted first, so the list is made once at its size: records are large and would be moved on
        // every growth.
        SqliteQuery count = db->statement(kCountConversation);
        count->bind(1, userName).bind(2, from);
        // When the count query returns no row, nothing is reserved and the list grows as needed.
        messages.reserve(count->step() ? qsizetype(count->integer("n")) : 0);
    }
    {
        SqliteQuery select = db->statement(withOneself ? kSelectOwnConversation : kSelectConversation);
        select->bind(1, userName);
        if (!withOneself)
            select->bind(2, from);
        const SqliteStatement &row = *select;
        using C = StoreColumnReader;
        C id(row, "id_", false, C::Unique), owner(row, "username", false, C::Repeating),
            sender(row, "from", false, C::Repeating), receiver(row, "to", false, C::Repeating),
            fromIconName(row, "fromIconName", true, C::Repeating), toIconName(row, "toIconName", true, C::Repeating),
            url(row, "url", true, C::Unique), title(row, "title", true, C::Repeating),
            context(row, "context", true, C::Unique), desc(row, "desc", true, C::Repeating),
            contextData(row, "contextdata", true, C::Repeating);
        // Column indexes are looked up once, before the loop, not for each row.
        const int msgType = row.columnIndex("msgType");
        const int createTime = row.columnIndex("createtime");
        while (select->step()) {
            // Each record is built in place, inside the reserved capacity.
            UserMessageQuery &message = messages.emplace_back();
            message.id_ = id.value();
            message.userName = owner.value();
            message.from = sender.value();
            message.to = receiver.value();
            message.fromIconName = fromIconName.value();
            message.toIconName = toIconName.value();
            message.url = url.value();
            message.title = title.value();
            message.context = context.value();
            message.desc = desc.value();
            message.contextData = contextData.value();
            message.msgType = int(row.integer(msgType));
            // The shared zone caches its offset span, so rows close in time skip the zone lookup.
            message.createTime = storedTime(row, createTime, zone);
        }
    }
    // A conversation is listed oldest first.
    return sortedByTime(std::move(messages), false);
}

bool deleteAllUserMessageQuery()
{
    SqliteDatabase *db = createDataBase();
    // The table's rows are deleted for every user, not only the current one.
    return db && db->statement(kDeleteAllMessages)->execute();
}

bool deleteUserMessageQueryByFrom(const QString &from)
{
    SqliteDatabase *db = createDataBase();
    if (!db)
        return false;
    SqliteQuery query = db->statement(kDeleteConversation);
    // Deletes the current user's messages with from; with no user, NULL is bound and nothing
    // matches.
    query->bind(1, currentUser()).bind(2, from);
    return query->execute();
}

bool deleteUserMessageQueryByid(const QString &messageId)
{
    return runWithText(kDeleteMessageById, messageId);
}

bool saveOrUpdataMobileDeviceDB(const MobileDeviceAndLocation &device)
{
    SqliteDatabase *db = createDataBase();
    if (!db)
        return false;
    // The clear step and the insert run in one transaction and are committed only when both
    // succeed, leaving this one device in the table.
    const auto clear = [db] { return db->statement(kDeleteAllDevices)->execute(); };
    const auto insert = [db, &device] {
        SqliteQuery query = db->statement(kInsertDevice);
        bindText(*query, 1, device.Serialnumber);
        bindText(*query, 2, device.Address);
        bindText(*query, 3, device.DeviceName);
        bindInteger(*query, 4, device.deviceTypeID);
        query->bind(5, device.Electricity);
        bindText(*query, 6, device.GpsTime);
        bindReal(*query, 7, device.OffsetLat);
        bindReal(*query, 8, device.OffsetLng);
        bindText(*query, 9, device.telPhoneNum);
        // Tags the row with the current user, the key that readSingleMobileDevice and
        // deleteAllMobileDevice select on.
        query->bind(10, currentUser());
        return query->execute();
    };
    return runTwoInOneTransaction(*db, clear, insert);
}

std::optional<MobileDeviceAndLocation> readSingleMobileDevice()
{
    SqliteDatabase *db = createDataBase();
    if (!db)
        return std::nullopt;
    SqliteQuery select = db->statement(kSelectDevice);
    select->bind(1, currentUser());
    // No row for this user gives none.
    if (!select->step())
        return std::nullopt;
    const SqliteStatement &row = *select;
    MobileDeviceAndLocation device;
    const auto text = [&row](const char *column) { return StoreColumnReader::textValue(row, row.columnIndex(column)); };
    device.Serialnumber = text("serialNumber");
    device.Address = text("address");
    device.DeviceName = text("deviceName");
    // deviceTypeID is read as text and converted the way the JSON field is; NULL becomes empty
    // text first.
    device.deviceTypeID = ValueKinds::integer(QJsonValue(row.text("deviceTypeID").value_or(QString())));
    device.Electricity = int(row.integer("electricity"));
    device.GpsTime = text("gpsTime");
    device.OffsetLat = row.real("offsetLat");
    device.OffsetLng = row.real("offsetLng");
    device.telPhoneNum = text("telPhoneNum");
    return device;
}

bool deleteAllMobileDevice()
{
    SqliteDatabase *db = createDataBase();
    if (!db)
        return false;
    SqliteQuery query = db->statement(kDeleteUserDevices);
    query->bind(1, currentUser());
    return query->execute();
}

bool saveOrUpdataUserMessageList(const UserMessageQuery &message)
{
    SqliteDatabase *db = createDataBase();
    if (!db)
        return false;
    // The peer is the other side: when from equals userName, the user sent the message and the row
    // is keyed by to; otherwise it is keyed by from.
    const bool sentByUser = ValueKinds::hasValue(message.from) && ValueKinds::hasValue(message.userName)
                            && ValueKinds::display(message.from) == ValueKinds::display(message.userName);
    const QJsonValue &peer = sentByUser ? message.to : message.from;
    const QJsonValue &peerIcon = sentByUser ? message.toIconName : message.fromIconName;

    // Each peer has one row: the old row for this peer is deleted and the new last message
    // written, committed together or not at all.
    const auto clear = [db, &peer] {
        SqliteQuery query = db->statement(kDeleteConversationRow);
        bindText(*query, 1, peer);
        return query->execute();
    };
    const auto insert = [db, &message, &peer, &peerIcon] {
        SqliteQuery query = db->statement(kInsertConversationRow);
        bindText(*query, 1, peer);
        bindText(*query, 2, peerIcon);
        bindText(*query, 3, message.id_);
        bindText(*query, 4, message.userName);
        bindInteger(*query, 5, message.msgType);
        bindTime(*query, 6, message.createTime);
        bindText(*query, 7, message.context);
        return query->execute();
    };
    return runTwoInOneTransaction(*db, clear, insert);
}

namespace {
QList<UserMessageList> selectConversationRows(const char *sql, const QString &key)
{
    SqliteDatabase *db = DBManager::createDataBase();
    if (!db)
        return {};
    // One zone for all rows, so its span cache serves the whole result.
    const LocalZone zone;
    QList<UserMessageList> rows;
    {
        SqliteQuery select = db->statement(sql);
        select->bind(1, key);
        const SqliteStatement &row = *select;
        using C = StoreColumnReader;
        C id(row, "id_", false, C::Unique), owner(row, "username", false, C::Repeating),
            peer(row, "from", false, C::Unique), fromIconName(row, "fromIconName", true, C::Unique),
            context(row, "context", true, C::Unique);
        const int msgType = row.columnIndex("msgType");
        const int createTime = row.columnIndex("createtime");
        while (select->step()) {
            UserMessageList &conversation = rows.emplace_back();
            conversation.id_ = id.value();
            conversation.userName = owner.value();
            conversation.from = peer.value();
            conversation.fromIconName = fromIconName.value();
            conversation.context = context.value();
            conversation.msgType = int(row.integer(msgType));
            conversation.createTime = storedTime(row, createTime, zone);
        }
    }
    return rows;
}
} // namespace

QList<UserMessageList> selectUserMessageListByUserName(const QString &userName)
{
    // The conversation list is newest first.
    return sortedByTime(selectConversationRows(kSelectConversationRows, userName), true);
}

std::optional<UserMessageList> selectUserMessageListByFrom(const QString &from)
{
    const QList<UserMessageList> rows = selectConversationRows(kSelectConversationRowOfPeer, from);
    if (rows.isEmpty())
        return std::nullopt;
    // When several rows match, only the first one in statement order is returned.
    return rows.first();
}

bool deleteUserMessageListByFrom(const QString &from)
{
    // This statement binds only the peer, so the row is deleted whatever user it belongs to.
    return runWithText(kDeleteConversationRow, from);
}

Batch::Batch()
{
    // Without a database, the Batch stays empty and commit returns false.
    if (!createDataBase())
        return;
    m_db = store().db;
    // Holding the shared pointer keeps this connection alive even if closeDataBase runs before the
    // Batch ends; writes made through it meanwhile fall inside this transaction.
    m_transaction = std::make_unique<SqliteTransaction>(*m_db);
}

Batch::~Batch()
{
    // A destructor can only log a failed commit; call commit() to learn the result.
    if (m_transaction && m_transaction->isActive() && !m_transaction->commit())
        qCWarning(lcStore) << "a batch of writes could not be committed:" << m_db->lastError();
}

bool Batch::commit()
{
    // False with no database or no active transaction.
    return m_transaction && m_transaction->isActive() && m_transaction->commit();
}

} // namespace DBManager
