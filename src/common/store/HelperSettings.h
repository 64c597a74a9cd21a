#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// Helper's settings operations, its blank tests and the facts of the application package.
namespace Helper {

// Stores the value under key; on disk when it returns (false when the write failed). The secret keys are
// kept in memory at once and reach the secret store in the background, in order (see SettingsStore).
bool saveSettingValue(const QString &value, const QString &key);
// The stored value, or none when the key was never written (or is a secret not read yet, see SettingsStore).
std::optional<QString> readSettingsByKey(const QString &key);

// True when the value is present, not null and has at least one character. No trimming.
bool isNOTStringNullOrWhitespace(const std::optional<QString> &value);
bool isNOTStringNullOrWhitespace(const QJsonValue &value);

// The text itself, or none when absent, null or empty after removing leading and trailing spaces and tabs
// (line breaks are kept: they are not blanks here).
std::optional<QString> isNotNullString(const std::optional<QString> &value);

// The text, or the empty text for the null placeholder.
QString ensureNotNull(const QJsonValue &value);

// "<ab12 cd34>" gives "ab12cd34": the first and last character dropped, every blank removed.
QString formatToken(const QString &description);

QString appVersion();
QString appBundleID();

} // namespace Helper
