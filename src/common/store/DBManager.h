#pragma once

#include "DeviceListRecords.h"
#include "MessageRecords.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class SqliteDatabase;
class SqliteTransaction;

// The local store: the messages of each conversation, one row per conversation, and the current device.
// One connection is opened at first use and kept for the process (WAL, synchronous=NORMAL). All calls
// run on the main thread. "The current user" is the setting "kLoginName2". Times are stored as local
// texts and read back as UTC instants, as the service's dates are.
namespace DBManager {

// The connection, opened and given its tables on first use; null when the file cannot be opened
// (the next call tries again).
SqliteDatabase *createDataBase();
// Closes the connection; the next operation opens it again.
void closeDataBase();
// Uses another database file from now on (benchmarks and tests); an empty path restores
// "dataBase.sqlite" in the data folder.
void setDatabaseFile(const QString &path);

bool isTableExist(const QString &tableName);
// True when the table exists afterwards; false when the database cannot be opened.
bool createTableUserMessageQuery();
bool createTableMobileDeviceDB();
bool createTableUserMessageList();

// Inserts the message; false when its "id_" is already stored (the stored row stays) or on any failure.
bool saveOrUpdataUserMessageQuery(const UserMessageQuery &message);
// The user's messages from the peer to the user and from the user to the peer, oldest first; messages
// without a readable time count as the earliest.
QList<UserMessageQuery> selectUserMessageQueryByUserName(const QString &userName, const QString &from);
bool deleteAllUserMessageQuery();
// Deletes the current user's messages to and from the peer.
bool deleteUserMessageQueryByFrom(const QString &from);
bool deleteUserMessageQueryByid(const QString &messageId);

// Makes the row the one stored current device, of the current user. In one transaction: when the
// insert fails, the row stored before stays.
bool saveOrUpdataMobileDeviceDB(const MobileDeviceAndLocation &device);
// The current user's stored device, or none.
std::optional<MobileDeviceAndLocation> readSingleMobileDevice();
// Forgets the current user's device rows.
bool deleteAllMobileDevice();

// Makes the message the latest of its peer's conversation row: the receiver when the message's "from" is
// its "userName", else the sender. In one transaction: when the insert fails, the old row stays.
bool saveOrUpdataUserMessageList(const UserMessageQuery &message);
// The user's conversation rows, newest first; rows without a readable time come last.
QList<UserMessageList> selectUserMessageListByUserName(const QString &userName);
// Deletes the peer's conversation row, whichever user owns it.
bool deleteUserMessageListByFrom(const QString &from);
// The peer's conversation row, whichever user owns it; none when there is none or the store cannot be read.
std::optional<UserMessageList> selectUserMessageListByFrom(const QString &from);

// Groups the operations made while it lives into one transaction: a fetch of many messages then reaches
// the file once instead of once per row. Each operation keeps its own result and its own all-or-nothing
// writes; the batch commits when it ends.
class Batch
{
public:
    Batch();
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    // Commits now; false when the rows could not be written (they are then lost).
    bool commit();

private:
    std::shared_ptr<SqliteDatabase> m_db;
    std::unique_ptr<SqliteTransaction> m_transaction;
};

} // namespace DBManager
