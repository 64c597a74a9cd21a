#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class Screen;

// The registry through which a screen of one subsystem opens a screen of another without including it.
// main fills it; screens not built yet are registered as placeholders. Main thread only.
class ScreenFactory
{
public:
    using Factory = std::function<Screen *(const QVariantMap &args)>;

    // A later registration under the same name replaces the earlier one.
    static void registerScreen(const QString &name, Factory factory);
    // A simple screen that says its feature comes later: title in its navigation item (or, as a tab, in the
    // tab bar controller's), title and note in the middle.
    static void registerPlaceholder(const QString &name, const QString &title, const QString &note = {});
    static void unregisterScreen(const QString &name);
    static bool contains(const QString &name);
    static QStringList names();

    // A new screen, the caller's to place; none for an unknown name.
    static Screen *create(const QString &name, const QVariantMap &args = {});
};
