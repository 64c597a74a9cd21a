#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class Screen;

// The registry through which a screen of one folder opens a screen of another without including it.
// Only names of the screen table (ScreenTable.h) are known: each folder registers its real screens,
// in any order, and every other entry of the table opens as a placeholder with its title and the note
// that it comes later. Main thread only.
class ScreenFactory
{
public:
    using Factory = std::function<Screen *(const QVariantMap &args)>;

    // Makes name a real screen; a later registration under the same name replaces the earlier one. A
    // name the table does not list is refused (false).
    static bool registerScreen(const QString &name, Factory factory);
    // Back to the placeholder.
    static void unregisterScreen(const QString &name);
    // Whether name has a real screen.
    static bool hasFactory(const QString &name);
    static QStringList registeredNames();

    // A new screen, the caller's to place, named name: the real one when registered, else the
    // placeholder. None for a name outside the table. Argument keys the table does not list for name are
    // handed on, with a warning.
    static Screen *create(const QString &name, const QVariantMap &args = {});
    // The placeholder of name, registered or not; none for a name outside the table.
    static Screen *createPlaceholder(const QString &name);
};
