#pragma once

#include "MapPath.h"
#include "MessageFolder.h"
#include "VoicePlayer.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Relogin;

// What the screens share while the application runs: the "config" dictionary, the message folder, the
// last chosen device, the replay speed, the network kind of the last probe, the one audio player, the
// live tracks and the silent relogin. One instance for the process, used on the main thread.
class Singleton : public QObject
{
    Q_OBJECT
public:
    using TrackTable = QHash<QString, std::shared_ptr<MapPath>>;   // serial number -> live track
    // Makes a player for a voice's bytes; none, with the reason in error, when it cannot.
    using PlayerFactory = std::function<std::unique_ptr<VoicePlayer>(const QByteArray &data, QString *error)>;

    static constexpr double kDefaultPlayerSpeed = 3.0;
    // The fastest speed of the replay slider; a stored speed whose step would be 0 s or less reads as this.
    static constexpr double kFastestPlayerSpeed = 5.0;

    // Created on first use; thread-safe.
    static Singleton &shared();

    // Loads the "config" dictionary and creates the message folder. Called once at launch.
    void initOthers();

    // 0 none, 1 mobile data, 2 WiFi; 0 until the first probe.
    int CurrentNetworkContional() const { return m_currentNetworkContional; }
    void setCurrentNetworkContional(int kind) { m_currentNetworkContional = kind; }

    QString messagePath() const { return m_messageFolder.path(); }
    void setMessagePath(const QString &path) { m_messageFolder.setPath(path); }

    const QJsonObject &plistDic() const { return m_plistDic; }
    void setPlistDic(const QJsonObject &dictionary) { m_plistDic = dictionary; }

    // Message files by name; names from outside are checked (see MessageFolder).
    bool fileExist(const QString &name) const { return m_messageFolder.fileExist(name); }
    std::optional<QByteArray> readMessageFile(const QString &name) const;
    bool writeMessageFileName(const QString &name, const QByteArray &file) const;
    bool clearMessageFile() const { return m_messageFolder.clearMessageFile(); }
    static quint64 fileSizeAtPath(const QString &path) { return MessageFolder::fileSizeAtPath(path); }
    float messageBufferSizeAtPath() const { return m_messageFolder.messageBufferSizeAtPath(); }

    // Never none: on a fresh installation the empty text, which is then stored under "kLastSerialNumber".
    QString lastSerialnumber();
    void setLastSerialnumber(const QString &serialNumber);

    // The replay speed, mirrored in "PlayerSpeed" ("%g"); 3.0 (stored as "3.0") when nothing is stored.
    double playerSpeed();
    void setPlayerSpeed(double speed);
    // Seconds between two replay steps: (6 - speed) x 0.24, always above 0.
    double getReplayTimerInterval();

    TrackTable &allPath() { return m_allPath; }
    void setAllPath(const TrackTable &table) { m_allPath = table; }

    // The one player of voice messages; none until a voice is played. The session owns the player it
    // holds: setting another (or none) stops the old one and deletes it.
    VoicePlayer *player() const { return m_player; }
    void setPlayer(std::unique_ptr<VoicePlayer> player);
    // A new player for the voice's bytes, made the one player; none (the old one stays) when it cannot be made.
    VoicePlayer *createPlayer(const QByteArray &data, QString *error = nullptr);
    // How players are made: the application hands in the one of its audio output at start (the session
    // plays nothing itself); none until then.
    void setDefaultPlayerFactory(PlayerFactory factory) { m_defaultPlayerFactory = std::move(factory); }
    // Takes the place of the default while set (tests); none gives the default back.
    void setPlayerFactory(PlayerFactory factory) { m_playerFactory = std::move(factory); }

    // Renews the session in the background with the stored name and password; posts
    // "notice_recover_from" on success. True when a request went out.
    bool relogin();
    // The login screen calls this when its login finished, so an older relogin answer is not applied.
    void loginFinished();

private:
    Singleton();

    int m_currentNetworkContional = 0;
    MessageFolder m_messageFolder;
    QJsonObject m_plistDic;
    TrackTable m_allPath;
    QPointer<VoicePlayer> m_player;
    PlayerFactory m_defaultPlayerFactory;
    PlayerFactory m_playerFactory;
    std::optional<QString> m_lastSerialnumber;
    double m_playerSpeed = 0;
    Relogin *m_relogin = nullptr;
};
