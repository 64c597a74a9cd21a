#pragma once

#include "DeviceScreensSession.h"

#include "DBManager.h"
#include "FakeVoicePlayer.h"
#include "MessageInbox.h"
#include "MessageOperations.h"
#include "ScreenProbes.h"
#include "NotificationCenter.h"
#include "ServiceClient.h"
#include "Singleton.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace MessagesTest {

using ScreenProbes::notices;

// The messages' times where their order or date matters: a morning away from any change of clocks.
inline const QDateTime kMorning(QDate(2026, 1, 14), QTime(10, 0));

// The simulator with account's session, a store and a message folder of the test's own, and a fake player.
class MessagesFixture
{
public:
    explicit MessagesFixture(const QString &account = QStringLiteral("demo"))
        : session(account)
    {
        DBManager::setDatabaseFile(dir.filePath(QStringLiteral("messages.sqlite")));
        QVERIFY(dir.isValid());
        folder = dir.filePath(QStringLiteral("message"));
        QVERIFY(QDir().mkpath(folder));
        m_savedFolder = Singleton::shared().messagePath();
        Singleton::shared().setMessagePath(folder);
        Singleton::shared().setPlayerFactory(&FakeVoicePlayer::make);
    }

    ~MessagesFixture()
    {
        ServiceClient::sharedClient().setTransferTimeouts(ServiceClient::kTransferTimeoutMs,
                                                          ServiceClient::kTraceTransferTimeoutMs);
        Singleton::shared().setPlayer(nullptr);
        Singleton::shared().setPlayerFactory({});
        Singleton::shared().setMessagePath(m_savedFolder);
        DBManager::setDatabaseFile(QString());
    }

    ServiceSimulator &sim() { return session.sim(); }

    // The requests recorded on paths starting with prefix (leading slashes ignored).
    QList<RecordedRequest> requestsTo(const QString &prefix)
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : sim().requests()) {
            QStringView path(request.path);
            while (path.startsWith(u'/'))
                path = path.mid(1);
            if (path.startsWith(prefix))
                found.append(request);
        }
        return found;
    }

    QString fileUrl(const QString &name) const
    {
        return ServiceClient::sharedClient().operationURL(QStringLiteral("MessageFiles/") + name);
    }

    bool hasFile(const QString &name) const { return QFileInfo::exists(QDir(folder).filePath(name)); }

    // A message of peer to the user (or of the user to peer), as a fetch would store it.
    static UserMessageQuery message(const QString &id, const QString &from, const QString &to, int type,
                                    const QDateTime &time, const QString &context = {}, const QString &url = {})
    {
        UserMessageQuery m;
        m.id_ = id;
        m.userName = QStringLiteral("demo");
        m.from = from;
        m.to = to;
        m.fromIconName = QStringLiteral("icon02.png");
        m.toIconName = QStringLiteral("icon02.png");
        m.msgType = type;
        if (time.isValid())   // else a message without a time
            m.createTime = time;
        if (!context.isEmpty())
            m.context = context;
        if (!url.isEmpty())
            m.url = url;
        return m;
    }

    DeviceScreensSession session;
    QTemporaryDir dir;
    QString folder;

private:
    QString m_savedFolder;
};

} // namespace MessagesTest
