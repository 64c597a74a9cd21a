/*
 * Thin layer over the process-wide SettingsStore: settings reads and writes go straight to it, the
 * blank tests work on optional texts and JSON values, and the package facts are looked up in
 * AppConfig under their bundle keys.
 */
#include "HelperSettings.h"

#include "AppConfig.h"
#include "SettingsStore.h"
#include "ValueKinds.h"

namespace Helper {

bool saveSettingValue(const QString &value, const QString &key)
{
    return SettingsStore::instance().save(key, value);
}

std::optional<QString> readSettingsByKey(const QString &key)
{
    return SettingsStore::instance().read(key);
}

bool isNOTStringNullOrWhitespace(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

// Undefined and null count as absent and a string needs one character, while numbers, booleans,
// arrays and objects always count as present, even 0, false or an empty array.
bool isNOTStringNullOrWhitespace(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return false;
    case QJsonValue::String:
        return !value.toString().isEmpty();
    default:
        return true;
    }
}

std::optional<QString> isNotNullString(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    // Only spaces and tabs are skipped, and only to decide emptiness: "  a " is returned as "  a
    // ", untrimmed.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype first = 0;
    qsizetype last = value->size();
    while (first < last && blank(value->at(first)))
        ++first;
    while (last > first && blank(value->at(last - 1)))
        --last;
    if (first == last)
        return std::nullopt;
    return value;
}

QString ensureNotNull(const QJsonValue &value)
{
    return ValueKinds::display(value);
}

QString formatToken(const QString &description)
{
    // A text of zero or one character has no inner part; "<>" gives the empty text through mid(1,
    // 0).
    if (description.size() < 2)
        return {};
    QString token = description.mid(1, description.size() - 2);
    token.remove(QLatin1Char(' '));
    return token;
}

QString appVersion()
{
    return AppConfig::info(QStringLiteral("CFBundleVersion"));
}

QString appBundleID()
{
    return AppConfig::info(QStringLiteral("CFBundleIdentifier"));
}

} // namespace Helper
