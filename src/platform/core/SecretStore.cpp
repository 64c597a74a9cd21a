/*
 * Builds the default store: a secrets.json file in folder, used alone when VG_SECRET_STORE is
 * "file", otherwise placed behind a keychain store as its fallback.
 */
#include "SecretStore.h"

#include "FallbackSecretStore.h"
#include "FileSecretStore.h"
#include "KeychainSecretStore.h"

#include <QDir>

Q_LOGGING_CATEGORY(lcSecrets, "vg.secrets", QtWarningMsg)

std::unique_ptr<SecretStore> SecretStore::createDefault(const QString &folder)
{
    auto file = std::make_unique<FileSecretStore>(QDir(folder).filePath(QStringLiteral("secrets.json")));
    if (qEnvironmentVariable("VG_SECRET_STORE") == QLatin1String("file"))
        return file;
    return std::make_unique<FallbackSecretStore>(std::make_unique<KeychainSecretStore>(), std::move(file));
}
