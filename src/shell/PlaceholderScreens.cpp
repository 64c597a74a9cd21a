/*
 * Lists the screens of later subsystems with their title keys. For each one, it registers a
 * placeholder in ScreenFactory, titled from the string table and carrying the shared placeholder
 * note.
 */
#include "PlaceholderScreens.h"

#include "ScreenFactory.h"
#include "Texts.h"

namespace PlaceholderScreens {

QList<Entry> entries()
{
    return {
        {QStringLiteral("MainMenuVC"), QStringLiteral("home_page")},
        {QStringLiteral("DeviceListVC"), QStringLiteral("device_list")},
        {QStringLiteral("OnlineTrackVC"), QStringLiteral("online_monitoring")},
        {QStringLiteral("DeviceWarningVC"), QStringLiteral("device_alarm")},
        {QStringLiteral("MessageInfoVC"), QStringLiteral("message")},
        {QStringLiteral("VehicleOBDVC"), QStringLiteral("obd")},
        {QStringLiteral("MobileCartHistoreVC"), QStringLiteral("tel_expenses_list")},
    };
}

} // namespace PlaceholderScreens

void registerPlaceholderScreens()
{
    const QString note = Texts::text(QStringLiteral("placeholder_note"));
    for (const PlaceholderScreens::Entry &entry : PlaceholderScreens::entries()) {
        // Names already registered are skipped, so a real screen registered earlier keeps its
        // place.
        if (!ScreenFactory::contains(entry.screen))
            ScreenFactory::registerPlaceholder(entry.screen, Texts::text(entry.titleKey), note);
    }
}
