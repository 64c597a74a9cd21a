/*
 * Picks where secrets are kept: the keychain store, unless VG_SECRET_STORE is "file" or the
 * keychain does not answer, else a store on secrets.json inside folder.
 */
#include "SecretStore.h"

#include "FileSecretStore.h"
#include "KeychainSecretStore.h"

#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSecrets, "vg.secrets", QtWarningMsg)

std::unique_ptr<SecretStore> SecretStore::createDefault(const QString &folder)
{
    if (qEnvironmentVariable("VG_SECRET_STORE") != QLatin1String("file") && KeychainSecretStore::answers())
        return std::make_unique<KeychainSecretStore>();
    qCInfo(lcSecrets) << "no keychain answers; using the owner-only secrets file";
    return std::make_unique<FileSecretStore>(QDir(folder).filePath(QStringLiteral("secrets.json")));
}
