#include "ScreenFactory.h"

#include "PlaceholderScreen.h"
#include "Screen.h"

#include <QHash>

namespace {

QHash<QString, ScreenFactory::Factory> &registry()
{
    static QHash<QString, ScreenFactory::Factory> factories;
    return factories;
}

} // namespace

void ScreenFactory::registerScreen(const QString &name, Factory factory)
{
    if (!factory) {
        unregisterScreen(name);
        return;
    }
    registry().insert(name, std::move(factory));
}

void ScreenFactory::registerPlaceholder(const QString &name, const QString &title, const QString &note)
{
    registerScreen(name, [title, note](const QVariantMap &) { return new PlaceholderScreen(title, note); });
}

void ScreenFactory::unregisterScreen(const QString &name)
{
    registry().remove(name);
}

bool ScreenFactory::contains(const QString &name)
{
    return registry().contains(name);
}

QStringList ScreenFactory::names()
{
    QStringList list = registry().keys();
    list.sort();
    return list;
}

Screen *ScreenFactory::create(const QString &name, const QVariantMap &args)
{
    const auto found = registry().constFind(name);
    if (found == registry().constEnd()) {
        qCWarning(lcScreens) << "no screen registered as" << name;
        return nullptr;
    }
    Screen *screen = (*found)(args);
    if (screen && screen->objectName().isEmpty())
        screen->setObjectName(name);
    return screen;
}
