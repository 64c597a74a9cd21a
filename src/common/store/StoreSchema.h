/*
 * Holds the SQL text for the local store's three tables and every statement run on them: messages
 * in UserMessageQuery, devices in MobileDeviceDB, and one row per peer in UserMessageList.
 * SqliteDatabase::statement caches prepared statements by their text, so each constant is prepared
 * once per connection. Numbered parameters such as ?1 are reused inside a statement, so the owner
 * is bound once and appears in several conditions.
 */
#pragma once

// The tables of the local store and the statements run on them. Columns whose names are SQL words ("from",
// "to", "desc") are quoted everywhere; every value goes in as a bound argument.
namespace StoreSchema {

// Each primary key is NOT NULL and also checked to be stored as text, so a row whose key arrives
// as another type is refused. The other columns accept NULL.
inline constexpr const char *kCreateUserMessageQuery =
    R"(CREATE TABLE "UserMessageQuery" ("id_" TEXT PRIMARY KEY NOT NULL check(typeof("id_") = 'text'),)"
    R"( "username" TEXT, "from" TEXT, "fromIconName" TEXT, "to" TEXT, "toIconName" TEXT, "msgType" INTEGER,)"
    R"( "url" TEXT, "createtime" TEXT, "title" TEXT, "context" TEXT, "desc" TEXT, "contextdata" TEXT))";
// A conversation is looked up by its owner and the two ends.
inline constexpr const char *kCreateConversationIndex =
    R"(CREATE INDEX IF NOT EXISTS "UserMessageQuery_conversation")"
    R"( ON "UserMessageQuery" ("username", "from", "to"))";
// A device is keyed by serial number, and "userName" groups a user's devices for kSelectDevice and
// kDeleteUserDevices.
inline constexpr const char *kCreateMobileDeviceDB =
    R"(CREATE TABLE "MobileDeviceDB" ("serialNumber" TEXT PRIMARY KEY NOT NULL)"
    R"( check(typeof("serialNumber") = 'text'), "address" TEXT, "deviceName" TEXT, "deviceTypeID" INTEGER,)"
    R"( "electricity" INTEGER, "gpsTime" TEXT, "offsetLat" REAL, "offsetLng" REAL, "telPhoneNum" TEXT,)"
    R"( "userName" TEXT))";
// "from" is the primary key, so there is one row per peer. kInsertConversationRow fails on a peer
// that already exists, which means replacing a row is kDeleteConversationRow followed by the
// insert.
inline constexpr const char *kCreateUserMessageList =
    R"(CREATE TABLE "UserMessageList" ("from" TEXT PRIMARY KEY NOT NULL check(typeof("from") = 'text'),)"
    R"( "fromIconName" TEXT, "id_" TEXT, "username" TEXT, "msgType" INTEGER, "createtime" TEXT, "context" TEXT))";

// The table name is bound at 1, and the result column is named count, holding 0 or 1.
inline constexpr const char *kTableExists =
    "select count(*) as 'count' from sqlite_master where type ='table' and name = ?";

// Parameters ?1 to ?13 follow the order of the column list.
inline constexpr const char *kInsertMessage =
    R"(INSERT INTO "UserMessageQuery" ("id_", "username", "from", "fromIconName", "to", "toIconName", "msgType",)"
    R"( "url", "createtime", "title", "context", "desc", "contextdata"))"
    R"( VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13))";
// A conversation is two exact lookups in the conversation index, one per direction; a conversation with
// oneself has only the one.
inline constexpr const char *kSelectConversation =
    R"(SELECT * FROM "UserMessageQuery" WHERE "username" = ?1 AND "from" = ?2 AND "to" = ?1)"
    R"( UNION ALL SELECT * FROM "UserMessageQuery" WHERE "username" = ?1 AND "from" = ?1 AND "to" = ?2)";
// When the peer is the owner, both halves of kSelectConversation match the same rows, and UNION
// ALL would give each row twice. This statement reads them once.
inline constexpr const char *kSelectOwnConversation =
    R"(SELECT * FROM "UserMessageQuery" WHERE "username" = ?1 AND "from" = ?1 AND "to" = ?1)";
inline constexpr const char *kCountConversation =
    R"(SELECT (SELECT count(*) FROM "UserMessageQuery" WHERE "username" = ?1 AND "from" = ?2 AND "to" = ?1))"
    R"( + (SELECT count(*) FROM "UserMessageQuery" WHERE "username" = ?1 AND "from" = ?1 AND "to" = ?2) AS n)";
// A row matching both directions is still deleted once, as the two conditions are joined by OR.
inline constexpr const char *kDeleteConversation =
    R"(DELETE FROM "UserMessageQuery" WHERE ("username" = ?1 AND "from" = ?2 AND "to" = ?1))"
    R"( OR ("username" = ?1 AND "from" = ?1 AND "to" = ?2))";
// This clears the messages of every user, not only one.
inline constexpr const char *kDeleteAllMessages = R"(DELETE FROM "UserMessageQuery")";
inline constexpr const char *kDeleteMessageById = R"(DELETE FROM "UserMessageQuery" WHERE "id_" = ?1)";

inline constexpr const char *kDeleteAllDevices = R"(DELETE FROM "MobileDeviceDB")";
// Parameters ?1 to ?10 follow the order of the column list.
inline constexpr const char *kInsertDevice =
    R"(INSERT INTO "MobileDeviceDB" ("serialNumber", "address", "deviceName", "deviceTypeID", "electricity",)"
    R"( "gpsTime", "offsetLat", "offsetLng", "telPhoneNum", "userName"))"
    R"( VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10))";
inline constexpr const char *kSelectDevice = R"(SELECT * FROM "MobileDeviceDB" WHERE "userName" = ?1)";
inline constexpr const char *kDeleteUserDevices = R"(DELETE FROM "MobileDeviceDB" WHERE "userName" = ?1)";

inline constexpr const char *kDeleteConversationRow = R"(DELETE FROM "UserMessageList" WHERE "from" = ?1)";
// Parameters ?1 to ?7 follow the order of the column list.
inline constexpr const char *kInsertConversationRow =
    R"(INSERT INTO "UserMessageList" ("from", "fromIconName", "id_", "username", "msgType", "createtime",)"
    R"( "context") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))";
inline constexpr const char *kSelectConversationRows = R"(SELECT * FROM "UserMessageList" WHERE "username" = ?1)";
inline constexpr const char *kSelectConversationRowOfPeer = R"(SELECT * FROM "UserMessageList" WHERE "from" = ?1)";

} // namespace StoreSchema
