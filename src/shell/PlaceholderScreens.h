#pragma once

#include <QList>
#include <QString>

// Placeholders in ScreenFactory for the screens of later subsystems that the shell opens: the tab
// screens and the message, OBD and SIM screens.
namespace PlaceholderScreens {

struct Entry
{
    QString screen;     // ScreenFactory name
    QString titleKey;   // string-table key of its title
};

QList<Entry> entries();

} // namespace PlaceholderScreens

// Registers a placeholder for each entry that has no real screen yet; main calls it after the real
// registrations.
void registerPlaceholderScreens();
