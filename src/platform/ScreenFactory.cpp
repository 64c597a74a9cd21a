/*
 * Keeps a name-to-factory map in a function-local static made on first use and checks every name
 * against ScreenTable before using it. create falls back to a PlaceholderScreen titled from the
 * table when no factory is registered.
 */
#include "ScreenFactory.h"

#include "PlaceholderScreen.h"
#include "Screen.h"
#include "ScreenTable.h"
#include "Texts.h"

#include <QHash>

namespace {

QHash<QString, ScreenFactory::Factory> &registry()
{
    static QHash<QString, ScreenFactory::Factory> factories;
    return factories;
}

const ScreenEntry *tableEntry(const QString &name)
{
    const ScreenEntry *entry = ScreenTable::find(name);
    // Every lookup of a name outside the table logs a critical message, whether it comes from
    // registering or from creating.
    if (!entry)
        qCCritical(lcScreens).noquote() << name << "is not in the screen table";
    return entry;
}

Screen *named(Screen *screen, const QString &name)
{
    // A name the factory already gave its screen is kept.
    if (screen && screen->objectName().isEmpty())
        screen->setObjectName(name);
    return screen;
}

} // namespace

bool ScreenFactory::registerScreen(const QString &name, Factory factory)
{
    if (!tableEntry(name))
        return false;
    // An empty factory is a request to unregister, still allowed only for a name in the table.
    if (!factory) {
        unregisterScreen(name);
        return true;
    }
    registry().insert(name, std::move(factory));
    return true;
}

void ScreenFactory::unregisterScreen(const QString &name)
{
    registry().remove(name);
}

bool ScreenFactory::hasFactory(const QString &name)
{
    return registry().contains(name);
}

QStringList ScreenFactory::registeredNames()
{
    QStringList list = registry().keys();
    list.sort();
    return list;
}

Screen *ScreenFactory::create(const QString &name, const QVariantMap &args)
{
    const ScreenEntry *entry = tableEntry(name);
    if (!entry)
        return nullptr;
    // Unknown keys only warn; args still reach the factory unchanged.
    if (const QStringList unknown = ScreenTable::unknownArguments(*entry, args); !unknown.isEmpty())
        qCWarning(lcScreens).noquote() << name << "takes no argument" << unknown.join(u", ") << "in the screen table";
    const auto found = registry().constFind(name);
    if (found == registry().constEnd())
        return createPlaceholder(name);
    return named((*found)(args), name);
}

Screen *ScreenFactory::createPlaceholder(const QString &name)
{
    const ScreenEntry *entry = tableEntry(name);
    if (!entry)
        return nullptr;
    // The placeholder gets no args.
    return named(new PlaceholderScreen(Texts::text(entry->titleKey), Texts::text(ScreenTable::kPlaceholderNoteKey)),
                 name);
}
