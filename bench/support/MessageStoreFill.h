#pragma once

#include "LocalDates.h"
#include "SqliteDatabase.h"
#include "StoreSchema.h"

#include <QDateTime>
#include <QString>

namespace MessageStoreFill {

// count text messages of many users and peers, every 100th one between user and peer (a hundred received,
// then a hundred sent, and so on), 7 s apart. Written straight through the store's own statement: building
// a million records first would leave the heap of this process unlike the application's.
inline void fillMessages(SqliteDatabase &db, qint64 count, const QString &user, const QString &peerName)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    SqliteTransaction fill(db);
    for (qint64 i = 0; i < count; ++i) {
        const bool inConversation = i % 100 == 0;
        const bool received = (i / 100) % 2 == 0;
        const QString owner = inConversation ? user : QStringLiteral("user%1").arg(i % 500);
        const QString peer = inConversation ? peerName : QStringLiteral("peer%1").arg(i % 37);
        const QString id = QStringLiteral("msg-%1").arg(i);
        SqliteQuery insert = db.statement(StoreSchema::kInsertMessage);
        insert->bind(1, id).bind(2, owner);
        insert->bind(3, received || !inConversation ? peer : owner).bind(4, QStringLiteral("icon02.png"));
        insert->bind(5, received || !inConversation ? owner : peer).bind(6, QStringLiteral("icon02.png"));
        insert->bind(7, 1).bind(8, QStringLiteral("http://127.0.0.1/files/") + id);
        insert->bind(9, LocalDates::format(start.addSecs(i * 7), LocalDates::kStorePattern));
        insert->bind(10, QStringLiteral("Alarm"));
        insert->bind(11, QStringLiteral("Vibration alarm of device 8800112233 at Main Street %1").arg(i));
        insert->bind(12, QStringLiteral("desc")).bind(13, QStringLiteral("{\"lat\":22.5,\"lng\":114.0}"));
        if (!insert->execute())
            qFatal("fill failed");
    }
    fill.commit();
}

} // namespace MessageStoreFill
