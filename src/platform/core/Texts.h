#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The application's string tables (resources/strings/<language>.json): key to text.
namespace Texts {

// The text of key in the current language; the empty text when the key has none.
QString text(const QString &key);

// Language of the table in use: "en" or "zh_CN".
QString language();

// Chooses the table from a list of preferred languages ("zh-Hans-CN", "en-US", ...).
// Chinese first gives "zh_CN"; anything else, or an empty list, gives "en".
void useLanguages(const QStringList &preferred);

// Every key of one shipped table.
QHash<QString, QString> table(const QString &language);

QStringList shippedLanguages();

} // namespace Texts
