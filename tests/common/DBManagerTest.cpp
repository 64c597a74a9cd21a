/*
 * Tests DBManager's SQLite store against a fresh database file for each test. init points
 * DBManager at a new temporary directory and stores kUser as the login name under
 * SettingsKeys::kLoginName2; the device tests change that setting to switch the current owner. The
 * anonymous helpers build message and device records whose fields follow from their arguments, so
 * expected values can be worked out from each call. The tests cover table layout, connection
 * reuse, journal mode, query plans, the insert or refuse rules of the three tables, conversation
 * ordering, deletion, failed writes, Batch commits and failure reporting when the file cannot be
 * opened.
 */
#include "DBManager.h"
#include "HelperSettings.h"
#include "SettingsKeys.h"
#include "SqliteDatabase.h"
#include "StoreSchema.h"
#include "TestRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kUser = QStringLiteral("demo");
const QString kPeer = QStringLiteral("service");

// Every timestamp falls in one fixed local month, so tests vary only the day, hour and minute. It
// is local time, which is the form timeIsStoredAsLocalText expects the stored text to use.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// Icon names and context are derived from the arguments. For example, message("m1", kPeer, kUser,
// t) gets fromIconName "icon-service" and context "text of m1", which later comparisons rely on.
// userName is the owning account that the selection functions filter on, and it defaults to kUser.
UserMessageQuery message(const QString &id, const QString &from, const QString &to, const QDateTime &time,
                         const QString &userName = kUser)
{
    UserMessageQuery m;
    m.id_ = id;
    m.userName = userName;
    m.from = from;
    m.to = to;
    m.fromIconName = QStringLiteral("icon-") + from;
    m.toIconName = QStringLiteral("icon-") + to;
    m.msgType = 1;
    m.createTime = time;
    m.context = QStringLiteral("text of ") + id;
    m.title = QStringLiteral("title");
    return m;
}

// deviceTypeID is given as text here, but after a round trip it is compared as a JSON number,
// because its column is declared INTEGER.
MobileDeviceAndLocation device(const QString &serial)
{
    MobileDeviceAndLocation d;
    d.Serialnumber = serial;
    d.Address = QStringLiteral("Main Street 1");
    d.DeviceName = QStringLiteral("car ") + serial;
    d.deviceTypeID = QStringLiteral("606");
    d.Electricity = 87;
    d.GpsTime = QStringLiteral("/Date(1389189000000)/");
    d.OffsetLat = 22.5431;
    d.OffsetLng = 114.0579;
    d.telPhoneNum = QStringLiteral("13800000000");
    return d;
}

// Keeps result order, so a test can compare an ordering as one string list.
QStringList ids(const QList<UserMessageQuery> &messages)
{
    QStringList out;
    for (const UserMessageQuery &m : messages)
        out << m.id_.toString();
    return out;
}

// Runs a one-row query on DBManager's shared connection and returns column "n". It returns -1 when
// no row comes back, so a failed query cannot pass for an expected count of 0.
qint64 count(const char *sql)
{
    SqliteQuery query = DBManager::createDataBase()->statement(sql);
    return query->step() ? query->integer("n") : -1;
}

} // namespace

class DBManagerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    // Runs before every test, so each test starts from an empty file in its own directory. The
    // login name is reset because the device tests overwrite it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        DBManager::setDatabaseFile(m_dir->filePath(QStringLiteral("store.sqlite")));
        QVERIFY(Helper::saveSettingValue(kUser, SettingsKeys::kLoginName2));
    }
    // Clears the configured database file once all tests have run.
    void cleanupTestCase() { DBManager::setDatabaseFile(QString()); }

    // Each row lists the columns in declaration order as "name type pk", and pk 1 marks the
    // primary key. UserMessageQuery is keyed by id_, MobileDeviceDB by serialNumber and
    // UserMessageList by from, giving one list row per sender.
    void tablesAsSpecified_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("UserMessageQuery")
            << QStringLiteral("UserMessageQuery")
            << QStringLiteral("id_ TEXT 1,username TEXT 0,from TEXT 0,fromIconName TEXT 0,to TEXT 0,toIconName TEXT 0,"
                              "msgType INTEGER 0,url TEXT 0,createtime TEXT 0,title TEXT 0,context TEXT 0,desc TEXT 0,"
                              "contextdata TEXT 0");
        QTest::newRow("MobileDeviceDB")
            << QStringLiteral("MobileDeviceDB")
            << QStringLiteral("serialNumber TEXT 1,address TEXT 0,deviceName TEXT 0,deviceTypeID INTEGER 0,"
                              "electricity INTEGER 0,gpsTime TEXT 0,offsetLat REAL 0,offsetLng REAL 0,"
                              "telPhoneNum TEXT 0,userName TEXT 0");
        QTest::newRow("UserMessageList")
            << QStringLiteral("UserMessageList")
            << QStringLiteral("from TEXT 1,fromIconName TEXT 0,id_ TEXT 0,username TEXT 0,msgType INTEGER 0,"
                              "createtime TEXT 0,context TEXT 0");
    }
    void tablesAsSpecified()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        // Nothing here calls a createTable function, so the test relies on opening the database to
        // create all three tables.
        QVERIFY(DBManager::createDataBase());
        QVERIFY(DBManager::isTableExist(table));
        SqliteQuery info = DBManager::createDataBase()->statement(
            "SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid");
        info->bind(1, table);
        QStringList found;
        while (info->step())
            found << QStringLiteral("%1 %2 %3").arg(*info->text("name"), *info->text("type"),
                                                  QString::number(info->integer("pk")));
        QCOMPARE(found.join(QLatin1Char(',')), columns);
        // The lowercased name with "x" appended matches no table, so isTableExist must report
        // false for it.
        QVERIFY(!DBManager::isTableExist(table.toLower() + QStringLiteral("x")));
    }

    // Checks that repeated createDataBase calls return the same connection, that the journal mode
    // reads back as wal, and that the file gives no read permission to group or others.
    void connectionIsKeptInWalMode()
    {
        SqliteDatabase *db = DBManager::createDataBase();
        QVERIFY(db);
        QCOMPARE(DBManager::createDataBase(), db);
        SqliteQuery mode = db->statement("PRAGMA journal_mode");
        QVERIFY(mode->step());
        QCOMPARE(mode->text("journal_mode"), QStringLiteral("wal"));
        const auto others = QFileInfo(db->path()).permissions() & (QFile::ReadGroup | QFile::ReadOther);
        QCOMPARE(int(others), 0);
    }

    // Prefixes the conversation query with EXPLAIN QUERY PLAN. Any SCAN step would mean a full
    // table walk. The index condition on username, from and to must appear exactly twice, as two
    // exact lookups.
    void conversationIsTwoExactIndexLookups()
    {
        const QByteArray explain = QByteArray("EXPLAIN QUERY PLAN ") + StoreSchema::kSelectConversation;
        SqliteQuery plan = DBManager::createDataBase()->statement(explain.constData());
        QStringList details;
        while (plan->step())
            details << *plan->text("detail");
        const QString joined = details.join(QLatin1Char('\n'));
        QVERIFY2(!joined.contains(QLatin1String("SCAN")), qPrintable(joined));
        QVERIFY2(joined.count(QLatin1String("(username=? AND from=? AND to=?)")) == 2, qPrintable(joined));
    }

    // A second save with the same id_ returns false and does not overwrite. The row read back
    // keeps the first context and the day-1 time, not "changed" or day 2.
    void messageStoredTwiceIsRefusedOnce()
    {
        QVERIFY(DBManager::saveOrUpdataUserMessageQuery(message(QStringLiteral("m1"), kPeer, kUser, at(1, 8))));
        UserMessageQuery again = message(QStringLiteral("m1"), kPeer, kUser, at(2, 8));
        again.context = QStringLiteral("changed");
        QVERIFY(!DBManager::saveOrUpdataUserMessageQuery(again));
        const QList<UserMessageQuery> stored = DBManager::selectUserMessageQueryByUserName(kUser, kPeer);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().context, QJsonValue(QStringLiteral("text of m1")));
        QCOMPARE(stored.first().createTime.value_or(QDateTime()), at(1, 8));
    }

    // The id holds quotes, a semicolon and SQL keywords, and it must read back unchanged. msgType
    // given as text "5" reads back as the number 5. A blank desc and a null toIconName both read
    // back as null. The non-ASCII contextData must survive the round trip.
    void messageFieldsRoundTrip()
    {
        UserMessageQuery m = message(QStringLiteral("x'); DROP TABLE \"UserMessageQuery\";--"), kPeer, kUser,
                                     at(3, 23, 59));
        m.msgType = QStringLiteral("5");
        m.url = QStringLiteral("http://127.0.0.1/file?a=1&b='2'");
        m.desc = QStringLiteral("  ");          // blank reads back without value
        m.contextData = QStringLiteral("数据");
        m.toIconName = QJsonValue::Null;
        QVERIFY(DBManager::saveOrUpdataUserMessageQuery(m));
        const UserMessageQuery read = DBManager::selectUserMessageQueryByUserName(kUser, kPeer).value(0);
        QCOMPARE(read.id_, m.id_);
        QCOMPARE(read.userName, m.userName);
        QCOMPARE(read.from, m.from);
        QCOMPARE(read.to, m.to);
        QCOMPARE(read.fromIconName, m.fromIconName);
        QCOMPARE(read.toIconName, QJsonValue(QJsonValue::Null));
        QCOMPARE(read.msgType, QJsonValue(5));
        QCOMPARE(read.url, m.url);
        QCOMPARE(read.title, m.title);
        QCOMPARE(read.context, m.context);
        QCOMPARE(read.desc, QJsonValue(QJsonValue::Null));
        QCOMPARE(read.contextData, m.contextData);
        QCOMPARE(read.createTime.value_or(QDateTime()), m.createTime.value());
    }

    // The time is converted to UTC before saving, yet the stored text is the local wall-clock time
    // formatted as year/month/day hour:minute:second. So the store converts to local time before
    // formatting.
    void timeIsStoredAsLocalText()
    {
        const QDateTime utc = at(4, 10, 30).toUTC();
        QVERIFY(DBManager::saveOrUpdataUserMessageQuery(message(QStringLiteral("t"), kPeer, kUser, utc)));
        SqliteQuery row = DBManager::createDataBase()->statement(R"(SELECT "createtime" FROM "UserMessageQuery")");
        QVERIFY(row->step());
        QCOMPARE(row->text("createtime"), QStringLiteral("2024/03/04 10:30:00"));
    }

    // Messages are saved out of time order. The conversation must contain only rows owned by kUser
    // that pass between kUser and kPeer, in either direction. The "someone" sender and the two
    // rows owned by "dealer" fall outside it.
    void conversationIsInterleavedByTimeForOneUser()
    {
        const QString other = QStringLiteral("dealer");
        const QList<UserMessageQuery> messages{
            message(QStringLiteral("in-late"), kPeer, kUser, at(5, 12)),
            message(QStringLiteral("out-early"), kUser, kPeer, at(5, 9)),
            message(QStringLiteral("in-middle"), kPeer, kUser, at(5, 10)),
            message(QStringLiteral("out-late"), kUser, kPeer, at(5, 13)),
            message(QStringLiteral("third-party"), QStringLiteral("someone"), kUser, at(5, 11)),
            message(QStringLiteral("other-user"), kPeer, other, at(5, 11), other),
            message(QStringLiteral("other-owner"), kPeer, kUser, at(5, 11), other),
        };
        for (const UserMessageQuery &m : messages)
            QVERIFY(DBManager::saveOrUpdataUserMessageQuery(m));
        // A row whose time does not read counts as the earliest.
        QVERIFY(DBManager::createDataBase()->execute(
            R"(INSERT INTO "UserMessageQuery" ("id_", "username", "from", "to", "createtime"))"
            R"( VALUES ('no-time', 'demo', 'service', 'demo', '5/3/2024 10:00'))"));

        // Traced order: the unreadable time sorts first, then 9:00 out-early, 10:00 in-middle,
        // 12:00 in-late and 13:00 out-late.
        QCOMPARE(ids(DBManager::selectUserMessageQueryByUserName(kUser, kPeer)),
                 QStringList({"no-time", "out-early", "in-middle", "in-late", "out-late"}));
        // A peer with no messages gives an empty list rather than a failure.
        QCOMPARE(DBManager::selectUserMessageQueryByUserName(kUser, QStringLiteral("nobody")).size(), 0);

        // A note to oneself is one message, not one per direction.
        QVERIFY(DBManager::saveOrUpdataUserMessageQuery(message(QStringLiteral("note"), kUser, kUser, at(5, 14))));
        QCOMPARE(ids(DBManager::selectUserMessageQueryByUserName(kUser, kUser)), QStringList{QStringLiteral("note")});
    }

    // Deleting by sender removes a and c, whatever their owner, because both were sent by kPeer; b
    // and d remain, so the count is 2. Deleting d by id leaves 1, and deleting all leaves 0.
    void deletingMessages()
    {
        const QString other = QStringLiteral("dealer");
        for (const UserMessageQuery &m : {message(QStringLiteral("a"), kPeer, kUser, at(6, 1)),
                                          message(QStringLiteral("b"), kUser, kPeer, at(6, 2)),
                                          message(QStringLiteral("c"), kPeer, other, at(6, 3), other),
                                          message(QStringLiteral("d"), QStringLiteral("x"), kUser, at(6, 4))})
            QVERIFY(DBManager::saveOrUpdataUserMessageQuery(m));
        QVERIFY(DBManager::deleteUserMessageQueryByFrom(kPeer));
        QCOMPARE(count(R"(SELECT count(*) AS n FROM "UserMessageQuery")"), 2);
        QVERIFY(DBManager::deleteUserMessageQueryByid(QStringLiteral("d")));
        QCOMPARE(count(R"(SELECT count(*) AS n FROM "UserMessageQuery")"), 1);
        QVERIFY(DBManager::deleteAllUserMessageQuery());
        QCOMPARE(count(R"(SELECT count(*) AS n FROM "UserMessageQuery")"), 0);
    }

    // UserMessageList keeps one row per conversation. After a received and then a sent message,
    // from and fromIconName still name the peer, while id_, context, msgType and time come from
    // the later, sent message.
    void receivedThenSentLeavesOneRowShowingTheSent()
    {
        QVERIFY(DBManager::saveOrUpdataUserMessageList(message(QStringLiteral("in"), kPeer, kUser, at(7, 8))));
        QVERIFY(DBManager::saveOrUpdataUserMessageList(message(QStringLiteral("out"), kUser, kPeer, at(7, 9))));
        const QList<UserMessageList> rows = DBManager::selectUserMessageListByUserName(kUser);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().from, QJsonValue(kPeer));
        QCOMPARE(rows.first().fromIconName, QJsonValue(QStringLiteral("icon-") + kPeer));
        QCOMPARE(rows.first().id_, QJsonValue(QStringLiteral("out")));
        QCOMPARE(rows.first().context, QJsonValue(QStringLiteral("text of out")));
        QCOMPARE(rows.first().msgType, QJsonValue(1));
        QCOMPARE(rows.first().createTime.value_or(QDateTime()), at(7, 9));
    }

    // The list for kUser is newest first: b at 10:00, c at 9:00, a at 8:00, then the timeless d
    // last. Row e belongs to "dealer" and is excluded.
    void conversationRowsNewestFirst()
    {
        QVERIFY(DBManager::saveOrUpdataUserMessageList(message(QStringLiteral("a"), QStringLiteral("p1"), kUser, at(8, 8))));
        QVERIFY(DBManager::saveOrUpdataUserMessageList(message(QStringLiteral("b"), QStringLiteral("p2"), kUser, at(8, 10))));
        QVERIFY(DBManager::saveOrUpdataUserMessageList(message(QStringLiteral("c"), QStringLiteral("p3"), kUser, at(8, 9))));
        // Resetting the optional stores a row with no time at all, not an invalid QDateTime.
        UserMessageQuery noTime = message(QStringLiteral("d"), QStringLiteral("p4"), kUser, {});
        noTime.createTime.reset();
        QVERIFY(DBManager::saveOrUpdataUserMessageList(noTime));
        QVERIFY(DBManager::saveOrUpdataUserMessageList(
            message(QStringLiteral("e"), QStringLiteral("p5"), QStringLiteral("dealer"), at(8, 11), QStringLiteral("dealer"))));
        QStringList peers;
        for (const UserMessageList &row : DBManager::selectUserMessageListByUserName(kUser))
            peers << row.from.toString();
        QCOMPARE(peers, QStringList({"p2", "p3", "p1", "p4"}));

        // Deleting by sender p5 removes dealer's only row, so dealer's list is empty afterwards.
        QVERIFY(DBManager::deleteUserMessageListByFrom(QStringLiteral("p5")));
        QVERIFY(DBManager::selectUserMessageListByUserName(QStringLiteral("dealer")).isEmpty());
    }

    // The device table holds one row. Saving while logged in as kUser replaces the row saved under
    // "dealer", so the count is 1. readSingleMobileDevice returns the row only while its owner is
    // the current login name, which is why it yields nothing after switching back to "dealer".
    void anotherUsersDeviceRowIsReplaced()
    {
        QVERIFY(Helper::saveSettingValue(QStringLiteral("dealer"), SettingsKeys::kLoginName2));
        QVERIFY(DBManager::saveOrUpdataMobileDeviceDB(device(QStringLiteral("111"))));
        QVERIFY(Helper::saveSettingValue(kUser, SettingsKeys::kLoginName2));
        QVERIFY(DBManager::saveOrUpdataMobileDeviceDB(device(QStringLiteral("222"))));
        QCOMPARE(count(R"(SELECT count(*) AS n FROM "MobileDeviceDB")"), 1);

        const std::optional<MobileDeviceAndLocation> stored = DBManager::readSingleMobileDevice();
        QVERIFY(stored);
        const MobileDeviceAndLocation expected = device(QStringLiteral("222"));
        QCOMPARE(stored->Serialnumber, expected.Serialnumber);
        QCOMPARE(stored->Address, expected.Address);
        QCOMPARE(stored->DeviceName, expected.DeviceName);
        // The type id was saved as text but reads back as a JSON number.
        QCOMPARE(stored->deviceTypeID, QJsonValue(606));
        QCOMPARE(stored->Electricity, 87);
        QCOMPARE(stored->GpsTime, expected.GpsTime);
        QCOMPARE(stored->OffsetLat.toDouble(), 22.5431);
        QCOMPARE(stored->OffsetLng.toDouble(), 114.0579);
        QCOMPARE(stored->telPhoneNum, expected.telPhoneNum);

        QVERIFY(Helper::saveSettingValue(QStringLiteral("dealer"), SettingsKeys::kLoginName2));
        QVERIFY(!DBManager::readSingleMobileDevice());
    }

    // After deleteAllMobileDevice, logging in again as the same user brings nothing back.
    void deviceIsForgottenAtLogout()
    {
        QVERIFY(DBManager::saveOrUpdataMobileDeviceDB(device(QStringLiteral("333"))));
        QVERIFY(DBManager::deleteAllMobileDevice());
        QVERIFY(!DBManager::readSingleMobileDevice());
        QVERIFY(Helper::saveSettingValue(kUser, SettingsKeys::kLoginName2));   // the same user logs in again
        QVERIFY(!DBManager::readSingleMobileDevice());
    }

    // A device with a null serial is refused, and the earlier row survives the failed save. The
    // second half uses a temporary trigger to abort every insert into UserMessageList. The failed
    // save for the same peer must keep the old row, so the replacement is all-or-nothing.
    void failedInsertKeepsTheOldRows()
    {
        QVERIFY(DBManager::saveOrUpdataMobileDeviceDB(device(QStringLiteral("444"))));
        MobileDeviceAndLocation withoutKey = device(QString());
        withoutKey.Serialnumber = QJsonValue::Null;
        QVERIFY(!DBManager::saveOrUpdataMobileDeviceDB(withoutKey));
        QCOMPARE(DBManager::readSingleMobileDevice().value_or(MobileDeviceAndLocation()).Serialnumber,
                 QJsonValue(QStringLiteral("444")));

        QVERIFY(DBManager::saveOrUpdataUserMessageList(message(QStringLiteral("old"), kPeer, kUser, at(9, 8))));
        SqliteDatabase *db = DBManager::createDataBase();
        QVERIFY(db->execute(R"(CREATE TEMP TRIGGER refuse BEFORE INSERT ON "UserMessageList")"
                            R"( BEGIN SELECT RAISE(ABORT, 'refused'); END)"));
        const bool written = DBManager::saveOrUpdataUserMessageList(message(QStringLiteral("new"), kPeer, kUser, at(9, 9)));
        // The trigger is dropped before any check. A failing QVERIFY returns at once and would
        // otherwise leave it on the shared connection.
        QVERIFY(db->execute("DROP TRIGGER temp.refuse"));
        QVERIFY(!written);
        const QList<UserMessageList> rows = DBManager::selectUserMessageListByUserName(kUser);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().id_, QJsonValue(QStringLiteral("old")));
    }

    // Inside a Batch, each call still returns its own result: the duplicate id and the missing
    // sender fail, while the other writes go through commit together. Traced: the query table gets
    // b1 and b3, and the list row for kPeer changes from old to b1, because the list holds one row
    // per sender.
    void batchKeepsEachOperationsResult()
    {
        QVERIFY(DBManager::saveOrUpdataUserMessageList(message(QStringLiteral("old"), kPeer, kUser, at(10, 8))));
        {
            DBManager::Batch batch;
            QVERIFY(DBManager::saveOrUpdataUserMessageQuery(message(QStringLiteral("b1"), kPeer, kUser, at(10, 9))));
            QVERIFY(!DBManager::saveOrUpdataUserMessageQuery(message(QStringLiteral("b1"), kPeer, kUser, at(10, 9))));
            QVERIFY(DBManager::saveOrUpdataUserMessageList(message(QStringLiteral("b1"), kPeer, kUser, at(10, 9))));
            UserMessageQuery withoutPeer = message(QStringLiteral("b2"), kPeer, kUser, at(10, 10));
            withoutPeer.from = QJsonValue::Null;
            QVERIFY(!DBManager::saveOrUpdataUserMessageList(withoutPeer));
            QVERIFY(DBManager::saveOrUpdataUserMessageQuery(message(QStringLiteral("b3"), kUser, kPeer, at(10, 11))));
            QVERIFY(batch.commit());
        }
        DBManager::closeDataBase();   // what the batch wrote is in the file
        QCOMPARE(ids(DBManager::selectUserMessageQueryByUserName(kUser, kPeer)), QStringList({"b1", "b3"}));
        const QList<UserMessageList> rows = DBManager::selectUserMessageListByUserName(kUser);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().id_, QJsonValue(QStringLiteral("b1")));
    }

    // Two ways the file can be unusable: its folder does not exist, or it holds 4096 bytes that
    // are not a SQLite file.
    void unusableDatabaseFile_data()
    {
        QTest::addColumn<bool>("missingFolder");
        QTest::newRow("folder missing") << true;
        QTest::newRow("not a database") << false;
    }
    // Once opening fails, the create, save and delete calls return false, the selections come back
    // empty and the device read returns no value.
    void unusableDatabaseFile()
    {
        QFETCH(bool, missingFolder);
        QString path = m_dir->filePath(QStringLiteral("missing/store.sqlite"));
        if (!missingFolder) {
            path = m_dir->filePath(QStringLiteral("garbage.sqlite"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        DBManager::setDatabaseFile(path);
        QVERIFY(!DBManager::createDataBase());
        QVERIFY(!DBManager::createTableUserMessageQuery());
        QVERIFY(!DBManager::createTableMobileDeviceDB());
        QVERIFY(!DBManager::createTableUserMessageList());
        QVERIFY(!DBManager::saveOrUpdataUserMessageQuery(message(QStringLiteral("m"), kPeer, kUser, at(1, 1))));
        QVERIFY(!DBManager::saveOrUpdataUserMessageList(message(QStringLiteral("m"), kPeer, kUser, at(1, 1))));
        QVERIFY(!DBManager::saveOrUpdataMobileDeviceDB(device(QStringLiteral("1"))));
        QVERIFY(DBManager::selectUserMessageQueryByUserName(kUser, kPeer).isEmpty());
        QVERIFY(DBManager::selectUserMessageListByUserName(kUser).isEmpty());
        QVERIFY(!DBManager::readSingleMobileDevice());
        QVERIFY(!DBManager::deleteAllMobileDevice());
    }
};

VG_TEST(DBManagerTest)
#include "DBManagerTest.moc"
