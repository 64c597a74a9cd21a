// The tour's device menus: three families' menus, both information screens, the power, radar and sound popups,
// the number, alarm and interval popups, and the security settings of the OBD pickup. Menu rows carry their
// string keys as objectNames.

#include "TourStages.h"

#include "ModalPopup.h"
#include "ScreenTable.h"
#include "TourScreens.h"
#include "TourUi.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

// The demo account's device families by type: 007, 008, 606, new 006, 201A and the 302 OBD pickup.
constexpr int k007 = 2;
constexpr int k008 = 3;
constexpr int k606 = 13;
constexpr int kNew006 = 16;
constexpr int k302Obd = 21;
constexpr int k201A = 33;

} // namespace

namespace TourStages {

QList<TourStage> operations(TourScreens &screens, QObject *context)
{
    const auto menu = [&screens] { return screens.top(ScreenName::kDeviceDetailVC); };
    const auto table = [menu] { return TourUi::find<QScrollArea>(menu(), QStringLiteral("tableView")); };
    // The menu with its record: the loading row gone, its answers in and the record's rows shown. The table is
    // rebuilt a turn after the answer and shows the new rows a turn later still: in between it shows neither.
    const auto loaded = [menu, table] {
        QWidget *shown = menu();
        return shown && !TourUi::find(shown, QStringLiteral("loadingRow")) && TourUi::networkIdle()
               && TourUi::rowCount(table()) > 0;
    };
    // The menu of the demo device of typeId, pushed over the main interface.
    const auto openMenu = [&screens](int typeId) {
        ModalPopup::shared()->hideAnimated(false);
        return screens.pushForDevice(typeId, ScreenName::kDeviceDetailVC, {{ScreenArg::kStyle, 1}});
    };
    // The operations in sight: their first row (a 606's "obd") near the top, two rows' height above the end.
    const auto scrollToOperations = [menu, table] {
        QScrollArea *area = table();
        QWidget *first = TourUi::find(menu(), QStringLiteral("obd"));
        if (area && first)
            area->ensureWidgetVisible(first, 0, area->height() - 2 * first->height());
        return area && first;
    };
    const auto tap = [menu](const QString &row) {
        ModalPopup::shared()->hideAnimated(false);
        return TourUi::tap(TourUi::find(menu(), row));
    };
    const auto popupShown = [] { return ModalPopup::shared()->isShowing(); };
    // No popup or alert of one picture stays over the next.
    const auto clearOverlays = [] {
        ModalPopup::shared()->hideAnimated(false);
        TourUi::closeAlerts();
    };
    // The menu of typeId, loaded.
    const auto menuStage = [openMenu, loaded](const QString &picture, int typeId, const std::function<bool()> &beforeShot = {}) {
        return TourStage{picture, [openMenu, typeId] { return openMenu(typeId); }, loaded, 20000, beforeShot};
    };
    // The step to the menu of typeId on the way to one of its popups.
    const auto menuForPopup = [openMenu, clearOverlays, loaded](int typeId) {
        return TourStage{QString(),
                         [openMenu, clearOverlays, typeId] {
                             clearOverlays();
                             return openMenu(typeId);
                         },
                         loaded, 20000};
    };
    // Back on the menu, which loads its record again before a row can be tapped.
    const auto backToMenu = [&screens, loaded] { return TourStage{QString(), [&screens] { return screens.pop(); }, loaded, 20000}; };
    // Another row of the menu shown, and the popup it opens.
    const auto nextPopup = [tap, popupShown](const QString &picture, const QString &row,
                                             const std::function<bool()> &scroll = {}) {
        return TourStage{picture, [tap, scroll, row] { return (!scroll || scroll()) && tap(row); }, popupShown, 5000};
    };
    // An information screen of the menu, opened by its row.
    const auto infoScreen = [&screens, tap](const QString &picture, const QString &row, const QString &screen) {
        return TourStage{picture, [tap, row] { return tap(row); },
                         [&screens, screen] { return screens.top(screen) != nullptr; }, 5000};
    };

    return {
        TourStages::loadDevices(screens, context),
        menuStage(QStringLiteral("menu-007.png"), k007),
        menuStage(QStringLiteral("menu-606.png"), k606, scrollToOperations),
        infoScreen(QStringLiteral("info-basic.png"), QStringLiteral("device_info"), QStringLiteral("DeviceBasicInfoVC")),
        backToMenu(),
        infoScreen(QStringLiteral("info-location.png"), QStringLiteral("gps_info"), QStringLiteral("DeviceLocationInfoVC")),
        backToMenu(),
        nextPopup(QStringLiteral("menu-606-radar.png"), QStringLiteral("radar_switch"), scrollToOperations),
        nextPopup(QStringLiteral("menu-606-sound.png"), QStringLiteral("send_sound_command")),
        menuStage(QStringLiteral("menu-008.png"), k008),
        nextPopup(QStringLiteral("menu-008-power-cut.png"), QStringLiteral("close_electric")),
        nextPopup(QStringLiteral("menu-008-power-restore.png"), QStringLiteral("open_electric")),
        menuStage(QStringLiteral("menu-new006.png"), kNew006),
        // The end of the 007 family's rows, with its locate row.
        menuStage(QStringLiteral("menu-007-operations.png"), k007,
                  [table] {
                      QScrollArea *area = table();
                      if (area)
                          area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                      return area != nullptr;
                  }),
        menuForPopup(k007),
        nextPopup(QStringLiteral("popup-like-number.png"), QStringLiteral("like_number")),
        nextPopup(QStringLiteral("popup-over-speed.png"), QStringLiteral("over_speed_alarm")),
        nextPopup(QStringLiteral("popup-movement.png"), QStringLiteral("movement_alarm")),
        nextPopup(QStringLiteral("popup-interval-007.png"), QStringLiteral("upload_interval")),
        menuForPopup(k008),
        nextPopup(QStringLiteral("popup-center-number.png"), QStringLiteral("center_number")),
        nextPopup(QStringLiteral("popup-listen-number.png"), QStringLiteral("listen_number")),
        menuForPopup(k201A),
        nextPopup(QStringLiteral("popup-vibration.png"), QStringLiteral("vibration_sensitivity")),
        menuForPopup(k606),
        nextPopup(QStringLiteral("popup-interval-606.png"), QStringLiteral("upload_interval"), scrollToOperations),
        // The home screen's security entry, with the OBD pickup made the current device.
        {QStringLiteral("security.png"),
         [&screens, clearOverlays] {
             clearOverlays();
             const std::optional<MobileDeviceAndLocation> pickup = screens.device(k302Obd);
             if (!pickup)
                 return false;
             TourScreens::makeCurrent(*pickup);
             return TourUi::tap(TourUi::find(screens.home(), QStringLiteral("security")));
         },
         [&screens] {
             QWidget *shown = screens.top(ScreenName::kSecuritySettingVC);
             return shown && TourUi::find(shown, QStringLiteral("AlarmInfoCell")) && TourUi::networkIdle()
                    && TourUi::rowCount(TourUi::find(shown, QStringLiteral("tableView"))) > 0;
         },
         20000},
    };
}

} // namespace TourStages
