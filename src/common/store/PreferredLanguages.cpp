/*
 * Derives the phone-style language list from the interface's string-table language. It writes the
 * list to the settings only when it differs, and reads it back split on commas.
 */
#include "PreferredLanguages.h"

#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "Texts.h"

namespace {

// The settings hold texts: the list is stored with its entries joined by commas.
const QChar kSeparator = QLatin1Char(',');

} // namespace

namespace PreferredLanguages {

// Only the prefix is tested: "zh", "zh_CN" and "zh_TW" all give zh-Hans, and anything else, even
// the empty text, gives en.
QStringList forInterface(const QString &textsLanguage)
{
    if (textsLanguage.startsWith(QLatin1String("zh")))
        return {QStringLiteral("zh-Hans")};
    return {QStringLiteral("en")};
}

bool store()
{
    const QString list = forInterface(Texts::language()).join(kSeparator);
    SettingsStore &settings = SettingsStore::instance();
    // Comparing first avoids a settings-file write and sync when nothing changed.
    if (settings.read(SettingsKeys::kAppleLanguages) == list)
        return true;
    return settings.save(SettingsKeys::kAppleLanguages, list);
}

QStringList appleLanguages()
{
    const std::optional<QString> stored = SettingsStore::instance().read(SettingsKeys::kAppleLanguages);
    if (!stored || stored->isEmpty())
        return forInterface(Texts::language());
    return stored->split(kSeparator, Qt::SkipEmptyParts);
}

} // namespace PreferredLanguages
