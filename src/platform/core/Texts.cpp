/*
 * Holds one process-wide language and its key-to-text table, loaded from a JSON resource. The
 * first call to text() or language() chooses from the system's UI languages, unless useLanguages()
 * has run before; any later useLanguages() call replaces both the language and the table.
 */
#include "Texts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

struct State
{
    QString language;
    QHash<QString, QString> table;
};

State &state()
{
    // Until a language is chosen, the state reads "en" with an empty table.
    static State s = [] {
        State initial;
        initial.language = QStringLiteral("en");
        return initial;
    }();
    return s;
}

bool &chosen()
{
    static bool value = false;
    return value;
}

void ensureChosen()
{
    if (!chosen())
        Texts::useLanguages(QLocale::system().uiLanguages());
}

} // namespace

namespace Texts {

QHash<QString, QString> table(const QString &language)
{
    QHash<QString, QString> result;
    QFile file(QStringLiteral(":/strings/%1.json").arg(language));
    // A missing resource gives an empty table, so every text() returns empty.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        result.insert(it.key(), it.value().toString());
    return result;
}

QStringList shippedLanguages()
{
    return {QStringLiteral("en"), QStringLiteral("zh_CN")};
}

void useLanguages(const QStringList &preferred)
{
    const QString first = preferred.value(0);
    // Only the first preferred language counts: "zh-Hant-TW" or "zh" gives "zh_CN", while "en-US"
    // or an empty list gives "en".
    const QString language = first.startsWith(QLatin1String("zh")) ? QStringLiteral("zh_CN") : QStringLiteral("en");
    state().language = language;
    state().table = table(language);
    chosen() = true;
}

QString language()
{
    ensureChosen();
    return state().language;
}

QString text(const QString &key)
{
    ensureChosen();
    return state().table.value(key);
}

} // namespace Texts
