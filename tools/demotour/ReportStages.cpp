// The tour's report screens: the OBD dashboard opened from the home screen's entry, first with the device left
// current, then with an OBD device picked in the dashboard's picker; its data list, drive records with a drive's
// detail open, the route list, the journey chart, the SIM history and one of its records, the OBD device list,
// the examination under way and at its end, and the vehicle model sheet and chooser.

#include "TourStages.h"

#include "DeviceRecords.h"
#include "FolderTableView.h"
#include "ScreenTable.h"
#include "SegmentedControl.h"
#include "StripedProgressBar.h"
#include "Texts.h"
#include "TourScreens.h"
#include "TourUi.h"
#include "ValueKinds.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {

// The bar's value, out of 100, at which the examination's picture catches it under way.
constexpr int kScanShown = 45;

bool tapSegment(QWidget *screen, int index)
{
    return TourUi::tap(TourUi::find(TourUi::find(screen, QStringLiteral("segment")), QStringLiteral("segment%1").arg(index)));
}

bool segmentShown(QWidget *screen, int index)
{
    const auto *segment = TourUi::find<SegmentedControl>(screen, QStringLiteral("segment"));
    return segment && segment->selectedSegmentIndex() == index;
}

bool fill(QWidget *field, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (edit)
        edit->setText(text);
    return edit;
}

} // namespace

namespace TourStages {

QList<TourStage> reports(TourScreens &screens)
{
    // The account's OBD device picked in the dashboard's picker, known once its dashboard shows.
    auto obd = std::make_shared<std::optional<MobileDeviceAndLocation>>();
    const auto serial = [obd] { return *obd ? ValueKinds::display((*obd)->Serialnumber) : QString(); };
    // Its record, one for the journey chart and the vehicle model sheet, as the device menu shares its own.
    const auto record = std::make_shared<Device>();
    const auto top = [&screens](const QString &name) { return screens.top(name); };
    const auto openDashboard = [&screens] { return TourUi::tap(TourUi::find(screens.home(), QStringLiteral("obd"))); };
    // The dashboard of an OBD device with its reading: no alert asking for one, the answer in.
    const auto showsReading = [top] {
        return top(ScreenName::kVehicleOBDVC) && TourUi::openDialogs().isEmpty() && TourUi::networkIdle();
    };
    const auto list = [top](const QString &screen, const QString &view) {
        return TourUi::find<QAbstractItemView>(top(screen), view);
    };
    const auto listed = [list](const QString &screen, const QString &view) {
        return TourUi::rowCount(list(screen, view)) > 0 && TourUi::networkIdle();
    };
    // The screen is in with its first answers.
    const auto answered = [top](const QString &screen) { return top(screen) && TourUi::networkIdle(); };
    const auto examine = [top] { return top(ScreenName::kVehicleExamineVC); };
    const auto chooser = [top] { return top(ScreenName::kVehicleModelSettingVC); };

    return {
        // The home screen's OBD entry with the device the earlier stages left current: its dashboard, or,
        // for a device of another family, the request to choose an OBD device.
        {QStringLiteral("obd-home-entry.png"),
         [openDashboard] {
             TourUi::closeAlerts();
             return openDashboard();
         },
         [top] { return top(ScreenName::kVehicleOBDVC) && (!TourUi::openDialogs().isEmpty() || TourUi::networkIdle()); },
         20000, {}, [] {
             TourUi::closeAlerts();
             return true;
         }},
        // Its device picker, listing the OBD devices.
        {QStringLiteral("obd-picker.png"), [] { return TourUi::tap(TourUi::findShown(QStringLiteral("selectOtherDevice"))); },
         [listed] { return listed(ScreenName::kDeviceListVC, QStringLiteral("tableView")); }, 20000},
        // A tap on the first one makes it current, as a user picks it, and the dashboard loads it.
        {QStringLiteral("obd-picked.png"),
         [list] { return TourUi::tapRow(list(ScreenName::kDeviceListVC, QStringLiteral("tableView")), 0); }, showsReading, 20000},
        // From then on the home screen's OBD entry opens the dashboard of that device, with its readings.
        {QStringLiteral("obd-dashboard.png"), openDashboard,
         [showsReading, obd, record, serial] {
             if (!showsReading())
                 return false;
             *obd = TourScreens::current();
             record->serialNumber = serial();
             return true;
         },
         20000},
        {QStringLiteral("obd-data.png"),
         [&screens, serial] { return screens.push(ScreenName::kDeviceOBDVC, {{ScreenArg::kSerialNumber, serial()}}); },
         [listed] { return listed(ScreenName::kDeviceOBDVC, QStringLiteral("obdTableView")); }, 20000},
        {QStringLiteral("drive-records.png"),
         [&screens, serial] { return screens.push(ScreenName::kDriveRecordVC, {{ScreenArg::kSerialNumber, serial()}}); },
         [listed] { return listed(ScreenName::kDriveRecordVC, QStringLiteral("tableView")); }, 20000},
        // The first drive's detail opened under its row, with the button to its routes.
        {QStringLiteral("drive-detail.png"),
         [list] { return TourUi::tapRow(list(ScreenName::kDriveRecordVC, QStringLiteral("tableView")), 0); },
         [top] {
             const auto *records = TourUi::find<FolderTableView>(top(ScreenName::kDriveRecordVC), QStringLiteral("tableView"));
             return records && records->isFolderOpen() && TourUi::isShown(TourUi::find(records, QStringLiteral("moreDetailBtn")));
         },
         5000},
        {QStringLiteral("route-list.png"),
         [top] { return TourUi::tap(TourUi::find(top(ScreenName::kDriveRecordVC), QStringLiteral("moreDetailBtn"))); },
         [listed] { return listed(QStringLiteral("RouteListVC"), QStringLiteral("tableView")); }, 5000},
        {QStringLiteral("journey.png"),
         [&screens, record] {
             return screens.push(ScreenName::kJourneyStatisticsVC, {{ScreenArg::kDeviceDetail, QVariant::fromValue(record)}});
         },
         [answered] { return answered(ScreenName::kJourneyStatisticsVC); }, 20000},
        {QStringLiteral("journey-both.png"), [top] { return tapSegment(top(ScreenName::kJourneyStatisticsVC), 2); },
         [top] { return segmentShown(top(ScreenName::kJourneyStatisticsVC), 2); }, 5000},
        {QStringLiteral("sim-history.png"),
         [&screens, obd] {
             const QString number = *obd ? ValueKinds::display((*obd)->telPhoneNum) : QString();
             return screens.push(ScreenName::kMobileCartHistoreVC, {{ScreenArg::kTelPhoneNum, number}});
         },
         [listed] { return listed(ScreenName::kMobileCartHistoreVC, QStringLiteral("tv")); }, 20000},
        {QStringLiteral("sim-detail.png"), [list] { return TourUi::tapRow(list(ScreenName::kMobileCartHistoreVC, QStringLiteral("tv")), 0); },
         [top] { return top(QStringLiteral("MobileCartHistoreDetailVC")) != nullptr; }, 5000},
        {QStringLiteral("obd-devices.png"), [&screens] { return screens.push(ScreenName::kOBDDeviceListVC); },
         [listed] { return listed(ScreenName::kOBDDeviceListVC, QStringLiteral("tableView")); }, 20000},
        // The scan's length is its own (2 to 9 s): the picture follows the bar, without the usual settling time.
        {QStringLiteral("obd-examine-scan.png"),
         [&screens, serial] {
             TourUi::closeAlerts();
             return screens.push(ScreenName::kVehicleExamineVC, {{ScreenArg::kSerialNumber, serial()}});
         },
         [examine] {
             const auto *bar = TourUi::find<StripedProgressBar>(examine(), QStringLiteral("progressView"));
             return bar && bar->value() >= kScanShown && bar->value() < StripedProgressBar::kSteps;
         },
         20000, {}, {}, 0},
        {QStringLiteral("obd-examine-result.png"), [] { return true; },
         [examine] {
             const QWidget *table = TourUi::find(examine(), QStringLiteral("tableView"));
             const auto *state = TourUi::find<QLabel>(examine(), QStringLiteral("examineStateLabel"));
             return TourUi::isShown(table) && !table->graphicsEffect() && state
                    && state->text() == Texts::text(QStringLiteral("scan_finish"));
         },
         20000},
        {QStringLiteral("vehicle-model.png"),
         [&screens, record] {
             TourUi::closeAlerts();
             return screens.push(ScreenName::kVehicleModelVC, {{ScreenArg::kDeviceDetail, QVariant::fromValue(record)}});
         },
         [top] {
             const auto *picture = TourUi::find<QLabel>(top(ScreenName::kVehicleModelVC), QStringLiteral("imageView"));
             return picture && !picture->pixmap().isNull();
         },
         20000},
        {QStringLiteral("vehicle-model-engine.png"), [top] { return tapSegment(top(ScreenName::kVehicleModelVC), 3); },
         [top] { return segmentShown(top(ScreenName::kVehicleModelVC), 3); }, 5000},
        // The chooser with its brand list open.
        {QStringLiteral("vehicle-model-setting.png"),
         [chooser] {
             return TourUi::tap(TourUi::findShown(QStringLiteral("carType")))
                    && TourUi::tap(TourUi::find(chooser(), QStringLiteral("brandButton")));
         },
         [chooser, listed] {
             return TourUi::isShown(TourUi::find(chooser(), QStringLiteral("tView")))
                    && listed(ScreenName::kVehicleModelSettingVC, QStringLiteral("tableView"));
         },
         20000},
        {QStringLiteral("vehicle-model-setting-filled.png"),
         [chooser, list] {
             if (!TourUi::tapRow(list(ScreenName::kVehicleModelSettingVC, QStringLiteral("tableView")), 0))
                 return false;
             QWidget *shown = chooser();
             const bool filled =
                 fill(TourUi::find(shown, QStringLiteral("carSeriesTextField")), QStringLiteral("Aurora Breeze"))
                 && fill(TourUi::find(shown, QStringLiteral("carTypeTextField")), QStringLiteral("Breeze 1.5L Manual Comfort"))
                 && fill(TourUi::find(shown, QStringLiteral("carBodyCodeTextField")), QStringLiteral("LVSHFFAL0CF123456"))
                 && fill(TourUi::find(shown, QStringLiteral("carCodeTextField")), QStringLiteral("B-12345"))
                 && fill(TourUi::find(shown, QStringLiteral("milTextField")), QStringLiteral("12000"));
             if (auto *type = TourUi::find<QLineEdit>(shown, QStringLiteral("carTypeTextField")))
                 type->setCursorPosition(0);
             return filled;
         },
         // The brand list closed on the brand chosen.
         [chooser] {
             const auto *brand = TourUi::find<QLineEdit>(chooser(), QStringLiteral("brandTextField"));
             return brand && !brand->text().isEmpty() && !TourUi::isShown(TourUi::find(chooser(), QStringLiteral("tView")));
         },
         5000},
    };
}

} // namespace TourStages
