/*
 * Holds the process-wide state behind Singleton::shared(). Message-file calls are forwarded to a
 * MessageFolder. The last serial number and the replay speed are loaded lazily from settings into
 * members, and each setter writes through to settings. The voice player is kept in a QPointer,
 * parented to this object and replaced only through setPlayer. Relogin calls are passed to a child
 * Relogin.
 */
#include "Singleton.h"

#include "AppConfig.h"
#include "AppPaths.h"
#include "HelperSettings.h"
#include "Relogin.h"
#include "SettingsKeys.h"
#include "ValueKinds.h"

#include <QDir>

#include <cmath>

namespace {

// Speeds at 6 or above would make the replay step 0 s or negative: a timer that fires on every turn of the
// event loop, or never.
double usableSpeed(double speed)
{
    // NaN would fail every comparison; it becomes 0, which playerSpeed treats as not loaded and
    // reads again from settings next time. Values below 6 pass through unchanged.
    if (std::isnan(speed))
        return 0;
    return speed >= 6.0 ? Singleton::kFastestPlayerSpeed : speed;
}

} // namespace

Singleton &Singleton::shared()
{
    // Kept for the whole process: the player and the relogin must not die after the application object.
    static Singleton *instance = new Singleton;
    return *instance;
}

Singleton::Singleton()
    : m_messageFolder(QDir(AppPaths::dataDir()).filePath(QStringLiteral("message")))
    , m_relogin(new Relogin(this))
{
}

void Singleton::initOthers()
{
    m_plistDic = AppConfig::dictionary();
    setMessagePath(QDir(AppPaths::dataDir()).filePath(QStringLiteral("message")));
    m_messageFolder.create();
}

std::optional<QByteArray> Singleton::readMessageFile(const QString &name) const
{
    return m_messageFolder.readMessageFile(name);
}

bool Singleton::writeMessageFileName(const QString &name, const QByteArray &file) const
{
    return m_messageFolder.writeMessageFileName(name, file);
}

QString Singleton::lastSerialnumber()
{
    // A cached value that is absent or blank is read again from settings on each call.
    if (!Helper::isNOTStringNullOrWhitespace(m_lastSerialnumber))
        m_lastSerialnumber = Helper::readSettingsByKey(SettingsKeys::kLastSerialNumber);
    // Settings held nothing, so the empty text is cached and also stored; later calls then find a
    // value.
    if (!m_lastSerialnumber) {
        m_lastSerialnumber = QString();
        Helper::saveSettingValue(QString(), SettingsKeys::kLastSerialNumber);
    }
    return *m_lastSerialnumber;
}

void Singleton::setLastSerialnumber(const QString &serialNumber)
{
    m_lastSerialnumber = serialNumber;
    Helper::saveSettingValue(serialNumber, SettingsKeys::kLastSerialNumber);
}

double Singleton::playerSpeed()
{
    // 0 means not loaded yet, so a cached speed of 0 or below is looked up in settings again on
    // every call.
    if (m_playerSpeed > 0)
        return m_playerSpeed;
    const std::optional<QString> stored = Helper::readSettingsByKey(SettingsKeys::kPlayerSpeed);
    if (Helper::isNOTStringNullOrWhitespace(stored)) {
        // For example, a stored 7 becomes 5, which gives a step of (6 - 5) x 0.24 = 0.24 s.
        m_playerSpeed = usableSpeed(ValueKinds::leadingNumber(*stored));
    } else {
        m_playerSpeed = kDefaultPlayerSpeed;
        Helper::saveSettingValue(QStringLiteral("3.0"), SettingsKeys::kPlayerSpeed);
    }
    return m_playerSpeed;
}

void Singleton::setPlayerSpeed(double speed)
{
    m_playerSpeed = usableSpeed(speed);
    Helper::saveSettingValue(QString::number(m_playerSpeed, 'g', 6), SettingsKeys::kPlayerSpeed);
}

double Singleton::getReplayTimerInterval()
{
    // For example, speed 3 gives (6 - 3) x 0.24 = 0.72 s, and the fastest speed, 5, gives 0.24 s.
    return (6.0 - playerSpeed()) * 0.24;
}

void Singleton::setPlayer(std::unique_ptr<VoicePlayer> player)
{
    // Passing the player already held neither stops it nor deletes it.
    if (m_player && m_player != player.get()) {
        m_player->stop();
        // Its own signals may be on the way to this call.
        m_player->deleteLater();
    }
    // The parent makes this object delete the player along with itself, and the QPointer turns
    // null if the player is deleted elsewhere.
    m_player = player.release();
    if (m_player)
        m_player->setParent(this);
}

VoicePlayer *Singleton::createPlayer(const QByteArray &data, QString *error)
{
    // A test factory, while set, is used instead of the default.
    const PlayerFactory &factory = m_playerFactory ? m_playerFactory : m_defaultPlayerFactory;
    if (!factory) {
        if (error)
            *error = QStringLiteral("no voice player");
        return nullptr;
    }
    std::unique_ptr<VoicePlayer> player = factory(data, error);
    // The factory failed: the current player stays, and error holds whatever the factory wrote.
    if (!player)
        return nullptr;
    setPlayer(std::move(player));
    return m_player;
}

bool Singleton::relogin()
{
    return m_relogin->start();
}

void Singleton::loginFinished()
{
    m_relogin->loginFinished();
}
