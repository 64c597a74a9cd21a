// The demo run's pictures of the device menu, its information screens and its command popups.

#include "DemoRun.h"

#include "AlertBox.h"
#include "AppDelegate.h"
#include "CommandPopup.h"
#include "DBManager.h"
#include "DeviceDetailVC.h"
#include "DeviceListQuery.h"
#include "DeviceListReaders.h"
#include "GroupedTableView.h"
#include "HomePageButton.h"
#include "MainMenuVC.h"
#include "ModalPopup.h"
#include "NavViewController.h"
#include "RootWindow.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "SecuritySettingVC.h"
#include "ServiceRequest.h"
#include "Singleton.h"
#include "TableRowView.h"
#include "ValueKinds.h"
#include "WaitingOverlay.h"

#include <QApplication>
#include <QPushButton>

#include <QScrollBar>

// Builds the menu and information stages in the order they must run. Several stages act on the
// screen an earlier stage left on top, so the list cannot be reordered freely. The popup stages
// reuse the same helper lambdas.
QList<DemoRun::Stage> DemoRun::operationStages()
{
    // Each helper that uses menu checks its result for null. A stage whose menu is not on top
    // therefore does nothing instead of failing.
    const auto menu = [this] { return topScreen<DeviceDetailVC>(); };
    // Ready only when a detail screen is on top, has stopped loading and holds its device record.
    const auto loaded = [menu] {
        const DeviceDetailVC *shown = menu();
        return shown && !shown->isLoading() && shown->deviceDetail();
    };
    // The menu of the demo device of typeId, pushed over the main interface.
    const auto openMenu = [this](int typeId) {
        // Hidden without animation so that a popup left by an earlier stage does not stand over
        // the new menu.
        ModalPopup::shared()->hideAnimated(false);
        pushDeviceScreen(typeId, ScreenName::kDeviceDetailVC, {{ScreenArg::kStyle, 1}});
    };
    // Asks for a vertical margin of the table's height less two row heights around the first
    // Operation row, so that row is brought well into view. Nothing happens when the row is
    // absent.
    const auto scrollToOperations = [menu] {
        if (DeviceDetailVC *shown = menu()) {
            if (TableRowView *first = shown->tableView()->row(DeviceDetailVC::Operation, 0))
                shown->tableView()->ensureWidgetVisible(first, 0, shown->tableView()->height() - 2 * DeviceDetailVC::kRowHeight);
        }
    };
    // Hides any popup first, so each tap starts from a bare menu. A missing row is skipped without
    // error.
    const auto tap = [menu](int section, int row) {
        ModalPopup::shared()->hideAnimated(false);
        if (DeviceDetailVC *shown = menu()) {
            if (TableRowView *cell = shown->tableView()->row(section, row))
                cell->tap();
        }
    };
    const auto popupShown = [] { return ModalPopup::shared()->isShowing(); };
    // Goes back one screen without animation. With no navigation controller it does nothing.
    const auto pop = [this] {
        if (NavViewController *nav = navigation())
            nav->popViewControllerAnimated(false);
    };
    // Opens the menu of typeId and waits on loaded with a limit of 20000. It passes
    // scrollToOperations as the stage's fifth member.
    const auto menuStage = [openMenu, loaded, scrollToOperations](const QString &picture, int typeId) {
        return Stage{picture, [openMenu, typeId] { openMenu(typeId); }, loaded, 20000, scrollToOperations};
    };

    // The information and radar stages pop back to the 606 menu and tap their row in the fifth
    // member, once the menu has loaded again. The sound and power stages tap a row of the menu the
    // previous stage opened.
    const QList<Stage> menus{
        {QStringLiteral("menu-007.png"),
         [this, openMenu] {
             // Fetches page 1 (50 rows) of the device list before the first menu opens.
             // openHomeEntryWithCurrent later picks the security stage's device from these rows.
             ServiceRequest::operation(DeviceListQuery::operation(false),
                                       DeviceListQuery::parameters(1, 50, QJsonValue::Null, QJsonValue::Null))
                 .read(this, &Tool::readDeviceListFromJson,
                       [this, openMenu](const ServiceRequest::Result<EasyUIDataGrid<MobileDeviceAndLocation>> &result) {
                           // On a failed answer m_menuDevices keeps what it held. The menu still
                           // opens, so the stage gets its picture.
                           if (result.ok())
                               m_menuDevices = result.value->rows;
                           openMenu(2);
                       });
         },
         loaded, 20000},
        menuStage(QStringLiteral("menu-606.png"), 13),
        {QStringLiteral("info-basic.png"), [tap] { tap(DeviceDetailVC::Information, 3); }, [] { return true; }, 5000},
        // Back on the menu, which loads its record again before a row can be tapped.
        {QStringLiteral("info-location.png"), pop, loaded, 20000, [tap] { tap(DeviceDetailVC::Information, 4); }},
        {QStringLiteral("menu-606-radar.png"), pop, loaded, 20000,
         [tap, scrollToOperations] {
             // Row 5 of the Operation section may lie below the view, so the table scrolls before
             // the tap.
             scrollToOperations();
             tap(DeviceDetailVC::Operation, 5);
         }},
        {QStringLiteral("menu-606-sound.png"), [tap] { tap(DeviceDetailVC::Operation, 7); }, popupShown, 5000},
        menuStage(QStringLiteral("menu-008.png"), 3),
        {QStringLiteral("menu-008-power-cut.png"), [tap] { tap(DeviceDetailVC::Operation, 3); }, popupShown, 5000},
        {QStringLiteral("menu-008-power-restore.png"), [tap] { tap(DeviceDetailVC::Operation, 4); }, popupShown, 5000},
        menuStage(QStringLiteral("menu-new006.png"), 16),
        // The end of the 007 family's rows, with its locate row.
        {QStringLiteral("menu-007-operations.png"), [openMenu] { openMenu(2); }, loaded, 20000,
         [menu] {
             if (DeviceDetailVC *shown = menu())
                 shown->tableView()->verticalScrollBar()->setValue(shown->tableView()->verticalScrollBar()->maximum());
         }},
    };
    return menus + popupStages(openMenu, loaded, tap, popupShown, scrollToOperations);
}

// Each menuPopup stage opens a fresh menu. Each nextPopup stage taps another row of the menu
// already shown, so a nextPopup entry must come after a menuPopup one.
QList<DemoRun::Stage> DemoRun::popupStages(const std::function<void(int)> &openMenu, const std::function<bool()> &loaded,
                                           const std::function<void(int, int)> &tap,
                                           const std::function<bool()> &popupShown,
                                           const std::function<void()> &scrollToOperations)
{
    // No popup or alert of one picture stays over the next.
    const auto clearOverlays = [] {
        // Hides the shared popup, then closes every visible top-level alert box by clicking its
        // button 0.
        ModalPopup::shared()->hideAnimated(false);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<AlertBox *>(top); box && box->isVisible())
                box->clickButton(0);
        }
    };
    // The menu of typeId, then the popup of its operation row.
    const auto menuPopup = [openMenu, loaded, tap, clearOverlays](const QString &picture, int typeId, int row,
                                                                 const std::function<void()> &scroll = {}) {
        // The first action clears overlays before the menu opens. The fifth member scrolls when a
        // scroll is given and then taps the row once the menu has loaded.
        return Stage{picture,
                     [openMenu, clearOverlays, typeId] {
                         clearOverlays();
                         openMenu(typeId);
                     },
                     loaded, 20000, [tap, scroll, row] {
                         // scroll defaults to an empty std::function. Calling an empty one throws
                         // std::bad_function_call, hence the check.
                         if (scroll)
                             scroll();
                         tap(DeviceDetailVC::Operation, row);
                     }};
    };
    // Another popup of the menu shown.
    const auto nextPopup = [tap, popupShown](const QString &picture, int row) {
        // tap hides the previous popup before the new tap. The stage waits up to 5000 for the new
        // popup to show.
        return Stage{picture, [tap, row] { tap(DeviceDetailVC::Operation, row); }, popupShown, 5000};
    };
    const auto security = [this] { return topScreen<SecuritySettingVC>(); };
    return {
        menuPopup(QStringLiteral("popup-like-number.png"), 2, 0),
        nextPopup(QStringLiteral("popup-over-speed.png"), 1),
        nextPopup(QStringLiteral("popup-movement.png"), 2),
        nextPopup(QStringLiteral("popup-interval-007.png"), 3),
        menuPopup(QStringLiteral("popup-center-number.png"), 3, 0),
        nextPopup(QStringLiteral("popup-listen-number.png"), 2),
        menuPopup(QStringLiteral("popup-vibration.png"), 33, 2),
        menuPopup(QStringLiteral("popup-interval-606.png"), 13, 6, scrollToOperations),
        // The home screen's security entry, with the OBD pickup made the current device.
        {QStringLiteral("security.png"),
         [this, clearOverlays] {
             clearOverlays();
             openHomeEntryWithCurrent(21, QStringLiteral("security"));
         },
         [security] {
             // Ready when the security screen is on top with its device record and a non-empty
             // alarm list, and its hud is absent or hidden.
             const SecuritySettingVC *shown = security();
             return shown && shown->deviceDetail() && !shown->alarmInfoList().isEmpty()
                    && !(shown->hud() && shown->hud()->isShowing());
         },
         20000},
    };
}

// Makes current the first fetched device whose type is typeId, then clicks the home screen's entry
// button. With no such device, for example after a failed fetch, nothing happens.
void DemoRun::openHomeEntryWithCurrent(int typeId, const QString &entry) const
{
    for (const MobileDeviceAndLocation &row : m_menuDevices) {
        if (ValueKinds::integer(row.deviceTypeID) != typeId)
            continue;
        // Made current as the device list makes a tapped device current.
        Singleton::shared().setLastSerialnumber(ValueKinds::display(row.Serialnumber));
        // The row is also stored in the local device database before the entry opens.
        DBManager::saveOrUpdataMobileDeviceDB(row);
        if (MainMenuVC *home = homeScreen()) {
            if (HomePageButton *button = home->entry(entry))
                button->backgroundBtn()->click();
        }
        // Only the first matching row is used. The function also returns here when the home screen
        // or its button is missing.
        return;
    }
}
