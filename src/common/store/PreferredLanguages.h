#pragma once

#include <QString>
#include <QStringList>

// The phone's list of preferred languages, kept under "AppleLanguages" in the settings: the report page and
// the time picker read it. It is formed as the phone forms it from the language the interface shows, so
// they speak the interface's language whatever the desktop's locale names look like ("en-US", "C").
namespace PreferredLanguages {

// The list for a string table's language: "en" gives {"en"}, "zh_CN" gives {"zh-Hans"}.
QStringList forInterface(const QString &textsLanguage);

// Stores the list of the interface in use (Texts::language()); writes only when it changed. False when the
// write failed.
bool store();

// The stored list; the interface's when none is stored.
QStringList appleLanguages();

} // namespace PreferredLanguages
