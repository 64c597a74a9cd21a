/*
 * Holds one process-wide store, built lazily by instance() or replaced through setInstance() and
 * reset(). It sends each key to one of two places. Secret keys go to a SecretCache wrapping a
 * SecretStore. Other keys go to an INI file in the config folder, which is synced and restricted
 * after every write or removal. Secret reads are answered from the cache, which loadSecrets fills.
 */
#include "SettingsStore.h"

#include "AppPaths.h"
#include "OwnerOnlyFiles.h"
#include "SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettings, "vg.settings", QtWarningMsg)

namespace {

// A function-local static, so the store is built on the first call rather than at static
// initialisation. After reset() the next instance() builds a fresh one.
std::unique_ptr<SettingsStore> &processStore()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

QString prepareFile(const QString &folder)
{
    OwnerOnlyFiles::ensureDir(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("settings.ini"));
    // Created owner-only before the first write, so that it is never readable by others.
    if (!QFile::exists(path))
        OwnerOnlyFiles::writeDurably(path, {});
    // The file is restricted on every construction, not just on creation, so an existing file is
    // narrowed as well.
    OwnerOnlyFiles::restrictFile(path);
    return path;
}

} // namespace

SettingsStore::SettingsStore(const QString &folder, std::unique_ptr<SecretStore> secrets)
    : m_settings(prepareFile(folder), QSettings::IniFormat)
    , m_secrets(std::make_unique<SecretCache>(std::move(secrets)))
{
}

SettingsStore &SettingsStore::instance()
{
    auto &store = processStore();
    if (!store) {
        const QString folder = AppPaths::configDir();
        store = std::make_unique<SettingsStore>(folder, SecretStore::createDefault(folder));
    }
    return *store;
}

void SettingsStore::reset()
{
    processStore().reset();
}

void SettingsStore::setInstance(std::unique_ptr<SettingsStore> store)
{
    processStore() = std::move(store);
}

void SettingsStore::loadSecrets(QObject *context, std::function<void(bool)> done)
{
    m_secrets->load(SettingsKeys::secretKeys(), context, std::move(done));
}

QString SettingsStore::filePath() const
{
    return m_settings.fileName();
}

bool SettingsStore::sync()
{
    m_settings.sync();
    // restrictFile runs after each sync whatever its outcome; only the QSettings status decides
    // the answer.
    OwnerOnlyFiles::restrictFile(m_settings.fileName());
    if (m_settings.status() != QSettings::NoError) {
        qCWarning(lcSettings) << "the settings file could not be written";
        return false;
    }
    return true;
}

bool SettingsStore::save(const QString &key, const QString &value)
{
    // Secret writes answer true at once, because the cache takes them; a later failure in the
    // secret store is not reported here.
    if (SettingsKeys::isSecret(key)) {
        m_secrets->write(key, value);
        return true;
    }
    m_settings.setValue(key, value);
    return sync();
}

std::optional<QString> SettingsStore::read(const QString &key)
{
    if (SettingsKeys::isSecret(key))
        return m_secrets->value(key);
    const QVariant value = m_settings.value(key);
    // An invalid QVariant means the key was never written. A stored empty text stays present as
    // the empty string.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool SettingsStore::remove(const QString &key)
{
    if (SettingsKeys::isSecret(key)) {
        // A secret is removed by writing none through the cache, which again answers true at once.
        m_secrets->write(key, std::nullopt);
        return true;
    }
    m_settings.remove(key);
    return sync();
}
