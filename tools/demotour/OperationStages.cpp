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
    // The menu with its record: the loading row gone and its answers in.
    const auto loaded = [menu] {
        QWidget *shown = menu();
        return shown && !TourUi::find(shown, QStringLiteral("loadingRow")) && TourUi::networkIdle();
    };
    // The menu of the demo device of typeId, pushed over the main interface.
    const auto openMenu = [&screens](int typeId) {
        ModalPopup::shared()->hideAnimated(false);
        screens.pushForDevice(typeId, ScreenName::kDeviceDetailVC, {{ScreenArg::kStyle, 1}});
    };
    // The operations in sight: their first row (a 606's "obd") near the top, two rows' height above the end.
    const auto scrollToOperations = [menu, table] {
        QScrollArea *area = table();
        QWidget *first = TourUi::find(menu(), QStringLiteral("obd"));
        if (area && first)
            area->ensureWidgetVisible(first, 0, area->height() - 2 * first->height());
    };
    const auto tap = [menu](const QString &row) {
        ModalPopup::shared()->hideAnimated(false);
        TourUi::tap(TourUi::find(menu(), row));
    };
    const auto popupShown = [] { return ModalPopup::shared()->isShowing(); };
    const auto menuStage = [openMenu, loaded, scrollToOperations](const QString &picture, int typeId) {
        return TourStage{picture, [openMenu, typeId] { openMenu(typeId); }, loaded, 20000, scrollToOperations};
    };
    // Another row of the menu shown, and the popup it opens.
    const auto nextPopup = [tap, popupShown](const QString &picture, const QString &row) {
        return TourStage{picture, [tap, row] { tap(row); }, popupShown, 5000};
    };
    // No popup or alert of one picture stays over the next.
    const auto clearOverlays = [] {
        ModalPopup::shared()->hideAnimated(false);
        TourUi::closeAlerts();
    };
    // The menu of typeId, then the popup of one of its rows.
    const auto menuPopup = [openMenu, loaded, tap, clearOverlays](const QString &picture, int typeId, const QString &row,
                                                                 const std::function<void()> &scroll = {}) {
        return TourStage{picture,
                         [openMenu, clearOverlays, typeId] {
                             clearOverlays();
                             openMenu(typeId);
                         },
                         loaded, 20000, [tap, scroll, row] {
                             if (scroll)
                                 scroll();
                             tap(row);
                         }};
    };
    const auto pop = [&screens] { screens.pop(); };

    return {
        {QStringLiteral("menu-007.png"), [&screens, context, openMenu] { screens.loadDevices(context, [openMenu] { openMenu(k007); }); },
         loaded, 20000},
        menuStage(QStringLiteral("menu-606.png"), k606),
        {QStringLiteral("info-basic.png"), [tap] { tap(QStringLiteral("device_info")); }, [] { return true; }, 5000},
        // Back on the menu, which loads its record again before a row can be tapped.
        {QStringLiteral("info-location.png"), pop, loaded, 20000, [tap] { tap(QStringLiteral("gps_info")); }},
        {QStringLiteral("menu-606-radar.png"), pop, loaded, 20000,
         [tap, scrollToOperations] {
             scrollToOperations();
             tap(QStringLiteral("radar_switch"));
         }},
        nextPopup(QStringLiteral("menu-606-sound.png"), QStringLiteral("send_sound_command")),
        menuStage(QStringLiteral("menu-008.png"), k008),
        nextPopup(QStringLiteral("menu-008-power-cut.png"), QStringLiteral("close_electric")),
        nextPopup(QStringLiteral("menu-008-power-restore.png"), QStringLiteral("open_electric")),
        menuStage(QStringLiteral("menu-new006.png"), kNew006),
        // The end of the 007 family's rows, with its locate row.
        {QStringLiteral("menu-007-operations.png"), [openMenu] { openMenu(k007); }, loaded, 20000,
         [table] {
             if (QScrollArea *area = table())
                 area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
         }},
        menuPopup(QStringLiteral("popup-like-number.png"), k007, QStringLiteral("like_number")),
        nextPopup(QStringLiteral("popup-over-speed.png"), QStringLiteral("over_speed_alarm")),
        nextPopup(QStringLiteral("popup-movement.png"), QStringLiteral("movement_alarm")),
        nextPopup(QStringLiteral("popup-interval-007.png"), QStringLiteral("upload_interval")),
        menuPopup(QStringLiteral("popup-center-number.png"), k008, QStringLiteral("center_number")),
        nextPopup(QStringLiteral("popup-listen-number.png"), QStringLiteral("listen_number")),
        menuPopup(QStringLiteral("popup-vibration.png"), k201A, QStringLiteral("vibration_sensitivity")),
        menuPopup(QStringLiteral("popup-interval-606.png"), k606, QStringLiteral("upload_interval"), scrollToOperations),
        // The home screen's security entry, with the OBD pickup made the current device.
        {QStringLiteral("security.png"),
         [&screens, clearOverlays] {
             clearOverlays();
             if (const std::optional<MobileDeviceAndLocation> pickup = screens.device(k302Obd)) {
                 TourScreens::makeCurrent(*pickup);
                 TourUi::tap(TourUi::find(screens.home(), QStringLiteral("security")));
             }
         },
         [&screens] {
             QWidget *shown = screens.top(ScreenName::kSecuritySettingVC);
             return shown && TourUi::find(shown, QStringLiteral("AlarmInfoCell")) && TourUi::networkIdle();
         },
         20000},
    };
}

} // namespace TourStages
