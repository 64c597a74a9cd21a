/*
 * Drives the running app through a scripted tour. A 100 ms timer calls poll(), which advances one
 * step only once the window is launched, out of transition and 2.5 s past the last step. The steps
 * go from the login screen's picture, through filling in and tapping login, to one picture per
 * main tab, and then to a list of stages joined from the per-area stage functions. Each stage
 * starts something and waits for ready() or its time limit. It may then run beforeShot and settle
 * again, is photographed, and finally runs afterShot.
 */
#include "DemoRun.h"

#include "AlertBox.h"
#include "AppDelegate.h"
#include "CloudDogTV.h"
#include "CloudDogVC.h"
#include "ConversationModel.h"
#include "DBManager.h"
#include "DeviceListQuery.h"
#include "DeviceListReaders.h"
#include "DatePickerView.h"
#include "LoginVC.h"
#include "MainMenuVC.h"
#include "MessageInfoVC.h"
#include "MessagePictures.h"
#include "ReportRecords.h"
#include "MapCircle.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "NavigationOptVC.h"
#include "NavigationVC.h"
#include "NearSearchVC.h"
#include "NavViewController.h"
#include "OnlineTrackVC.h"
#include "PlaceSearchClient.h"
#include "RootWindow.h"
#include "RowSwipeDelete.h"
#include "ScreenFactory.h"
#include "SegmentedControl.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "Singleton.h"
#include "SpeedLimitViewController.h"
#include "TabBarController.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPainter>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cmath>

#include <cstdio>

namespace {

// Time for a screen's first answers to arrive before its picture is taken.
constexpr int kSettleMs = 2500;
// Each tick does at most one step, so waits are measured with m_sinceStep rather than by counting
// ticks.
constexpr int kPollMs = 100;

// Picture names by tab index; the tab loop stops at the smaller of this count and the real tab
// count.
const char *const kTabPictures[] = {"main-1-home.png", "main-2-devices.png", "main-3-monitoring.png",
                                    "main-4-messages.png"};

// Replay steps shown before the replay's picture: a few seconds in at the fastest speed.
constexpr int kReplayStepsShown = 14;

// Null when the top layer is not the navigation controller, for example while only the login
// screen is shown.
NavViewController *navigationOf(RootWindow *window)
{
    return qobject_cast<NavViewController *>(window->topLayer());
}

// The tab bar is taken to be the navigation's first, root controller; this is null before the main
// interface exists.
TabBarController *tabsOf(RootWindow *window)
{
    auto *navigation = navigationOf(window);
    if (!navigation || navigation->viewControllers().isEmpty())
        return nullptr;
    return qobject_cast<TabBarController *>(navigation->viewControllers().first());
}

// The first circle overlay is taken as the fence; the static cast relies on kind() matching the
// object's real type.
std::shared_ptr<MapCircle> fenceCircle(const OnlineTrackVC *track)
{
    for (const auto &overlay : track->mapView()->overlays()) {
        if (overlay->kind() == MapOverlay::Kind::Circle)
            return std::static_pointer_cast<MapCircle>(overlay);
    }
    return nullptr;
}

// The map around the device's marker and its fence together, whose centre may lie far from the device.
void showMarkerAndFence(OnlineTrackVC *track)
{
    const std::shared_ptr<MapCircle> circle = fenceCircle(track);
    if (!circle || !track->movingObject())
        return;
    // Metres in one degree of latitude, close enough for framing a picture.
    constexpr double kMetresPerDegree = 111'320.0;
    const QGeoCoordinate marker = track->movingObject()->coordinate();
    const QGeoCoordinate centre = circle->coordinate();
    const double radiusLatitude = circle->radius() / kMetresPerDegree;
    // A degree of longitude shrinks with the cosine of latitude, so the fence needs more degrees
    // east–west. A 500 m radius is about 0.0045° north–south, and at latitude 60° (cos 0.5) about
    // 0.009° east–west.
    const double radiusLongitude = radiusLatitude / std::cos(qDegreesToRadians(centre.latitude()));
    // The box takes in both the marker and the fence; for example, a marker at 22.55 and a fence
    // centred at 22.54 with 0.0045° give north 22.55 and south 22.5355.
    const double north = std::max(marker.latitude(), centre.latitude() + radiusLatitude);
    const double south = std::min(marker.latitude(), centre.latitude() - radiusLatitude);
    const double east = std::max(marker.longitude(), centre.longitude() + radiusLongitude);
    const double west = std::min(marker.longitude(), centre.longitude() - radiusLongitude);
    // The region is the box enlarged 1.8 times around its centre, leaving a margin around the
    // marker and the fence.
    track->mapView()->setRegion(CoordinateRegion::make(QGeoCoordinate((north + south) / 2, (east + west) / 2),
                                                       (north - south) * 1.8, (east - west) * 1.8),
                                false);
}

// Alerts and other dialogs shown as windows of their own.
int openDialogs()
{
    int open = 0;
    // Counts only visible top-level QDialogs; the main window and hidden dialogs do not count.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && qobject_cast<QDialog *>(top))
            ++open;
    }
    return open;
}

} // namespace

DemoRun::DemoRun(AppDelegate &delegate, const Options &options, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_options(options)
{
    // The timer is only set up here; start() sets it running.
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &DemoRun::poll);
}

void DemoRun::start()
{
    // If a picture folder is asked for but cannot be created, the run ends at once with status 1;
    // an empty folder name just means no pictures.
    if (!m_options.screenshotDir.isEmpty() && !QDir().mkpath(m_options.screenshotDir)) {
        std::fprintf(stderr, "vehicleguard: cannot create %s\n", qPrintable(m_options.screenshotDir));
        finish(1);
        return;
    }
    // m_sinceStart bounds the whole way to the main interface, while m_sinceStep times each single
    // step.
    m_sinceStart.start();
    m_sinceStep.start();
    m_poll.start();
}

bool DemoRun::windowSettled() const
{
    RootWindow *window = m_delegate.window();
    // Because of the step timer, every step waits at least kSettleMs after the previous one, even
    // when the window is idle sooner.
    return window && window->isLaunched() && !window->isInTransition() && m_sinceStep.elapsed() >= kSettleMs;
}

// kGiveUpMs (150 s) counts from start() and stops applying once the stages begin, which rely on
// their own atMostMs instead.
void DemoRun::poll()
{
    // The tour's stages have time limits of their own.
    if (m_step != Step::Tracking && m_sinceStart.elapsed() > kGiveUpMs) {
        std::fprintf(stderr, "vehicleguard: the demo run did not reach the main interface in time\n");
        finish(1);
        return;
    }
    RootWindow *window = m_delegate.window();
    if (!windowSettled())
        return;
    auto *login = qobject_cast<LoginVC *>(window->rootViewController());

    switch (m_step) {
    case Step::LoginScreen:
        // Waits until the login screen is alone in the window, so that no overlay gets into the
        // picture.
        if (window->layers().size() != 1 || !login)
            return;
        shoot(QStringLiteral("login.png"));
        // Without a login name, the tour ends after this picture.
        m_step = m_options.loginName.isEmpty() ? Step::Done : Step::Login;
        if (m_step == Step::Done)
            finish(0);
        return;
    case Step::Login:
        // The form is filled in and tapped in one tick; later ticks wait for the main interface,
        // still bounded by kGiveUpMs.
        login->txtName()->setText(m_options.loginName);
        login->txtPassword()->setText(m_options.password);
        login->clickLogin();
        m_step = Step::MainInterface;
        m_sinceStep.start();
        return;
    case Step::MainInterface:
    case Step::Tabs: {
        // The code stays in this step until the tab bar exists, which happens only after login has
        // succeeded.
        TabBarController *tabs = tabsOf(window);
        if (!tabs)
            return;
        // m_tab starts at 0, so MainInterface shoots the first tab, and each later Tabs tick
        // shoots the tab selected below. With four tabs this gives pictures 0 to 3, and then m_tab
        // reaches 4 and ends the loop.
        shoot(QString::fromLatin1(kTabPictures[m_tab]));
        if (++m_tab >= tabs->viewControllers().size() || m_tab >= int(std::size(kTabPictures))) {
            m_step = Step::Tracking;
            // The stage list is built only now, once the main interface exists, and the stages run
            // in the order of this sum.
            m_stages = trackingStages() + placesStages() + messageStages() + operationStages() + reportStages()
                       + webPageStages();
            m_stage = 0;
            m_stageStarted = false;
            m_sinceStep.start();
            return;
        }
        // The next tab is selected after the picture, and the restarted step timer gives it a full
        // settle time before its own picture.
        tabs->setSelectedIndex(m_tab);
        m_step = Step::Tabs;
        m_sinceStep.start();
        return;
    }
    case Step::Tracking:
        runTrackingStage();
        return;
    case Step::Done:
        return;
    }
}

NavViewController *DemoRun::navigation() const
{
    return navigationOf(m_delegate.window());
}

// Takes ownership of screen: without a navigation controller the screen is deleted. Otherwise the
// stack is cut back to the root first, so topScreen finds the screen directly over it.
void DemoRun::pushScreen(Screen *screen) const
{
    NavViewController *nav = navigation();
    if (!nav) {
        delete screen;
        return;
    }
    nav->popToRootViewControllerAnimated(false);
    nav->pushViewController(screen, false);
}

void DemoRun::pushScreen(const QString &name, const QVariantMap &args) const
{
    if (!navigation())
        return;
    // Nothing is pushed when the factory makes no screen for that name.
    if (Screen *screen = ScreenFactory::create(name, args))
        pushScreen(screen);
}

void DemoRun::pushDeviceScreen(int typeId, const QString &name, QVariantMap args) const
{
    // The first of m_menuDevices with a matching device type is used; if none matches, nothing
    // opens.
    for (const MobileDeviceAndLocation &row : m_menuDevices) {
        if (ValueKinds::integer(row.deviceTypeID) == typeId) {
            args.insert(ScreenArg::kDeviceInfo, QVariant::fromValue(row));
            pushScreen(name, args);
            return;
        }
    }
}

// The home screen, shown: the navigation back at its root and the home tab selected.
MainMenuVC *DemoRun::homeScreen() const
{
    NavViewController *nav = navigation();
    if (!nav || nav->viewControllers().isEmpty())
        return nullptr;
    nav->popToRootViewControllerAnimated(false);
    // The root is expected to be the tab bar; the first tab holding a home screen is selected.
    auto *tabs = qobject_cast<TabBarController *>(nav->viewControllers().constFirst());
    const QList<Screen *> screens = tabs ? tabs->viewControllers() : QList<Screen *>();
    for (int index = 0; index < screens.size(); ++index) {
        if (auto *home = qobject_cast<MainMenuVC *>(screens.at(index))) {
            tabs->setSelectedIndex(index);
            return home;
        }
    }
    return nullptr;
}

QList<DemoRun::Stage> DemoRun::trackingStages()
{
    RootWindow *window = m_delegate.window();
    // Helpers for the stages: top gives the screen on top of the navigation, and tabTrack gives
    // the tracking screen on the selected tab.
    const auto top = [this] { return topScreen<OnlineTrackVC>(); };
    const auto tabTrack = [window]() -> OnlineTrackVC * {
        TabBarController *tabs = tabsOf(window);
        return tabs ? qobject_cast<OnlineTrackVC *>(tabs->selectedViewController()) : nullptr;
    };
    const auto push = [this](const QString &name, const QVariantMap &args) { pushScreen(name, args); };
    return {
        // Tab 3: the current device's marker and its stored fence.
        {QStringLiteral("tracking-live.png"), [window] { if (TabBarController *tabs = tabsOf(window)) tabs->setSelectedIndex(2); },
         [tabTrack] {
             // Ready once the tab's tracking screen has both a marker and a fence circle;
             // otherwise the picture is taken after 20 s.
             const OnlineTrackVC *track = tabTrack();
             return track && track->movingObject() && fenceCircle(track);
         },
         20000, [tabTrack] { if (OnlineTrackVC *track = tabTrack()) showMarkerAndFence(track); }},
        // The same with the summary panel open.
        {QStringLiteral("tracking-panel.png"), [tabTrack] { if (OnlineTrackVC *track = tabTrack()) track->showOrHiddenSumView(); },
         [] { return true; }, 5000},
        // Tracking mode after two polls: the marker and the line of its fixes, for a device on the move
        // (a parked one draws no line), which stays the current device for the replay.
        {QStringLiteral("tracking-line.png"),
         [this, push] {
             // Reads page 1 of the device list; the first moving row becomes current. The tracking
             // screen is pushed in every case, even when the request fails or no row moves.
             ServiceRequest::operation(DeviceListQuery::operation(false),
                                       DeviceListQuery::parameters(1, DeviceListQuery::kPageSize, QJsonValue::Null, QJsonValue::Null))
                 .read(this, &Tool::readDeviceListFromJson,
                       [push](const ServiceRequest::Result<EasyUIDataGrid<MobileDeviceAndLocation>> &result) {
                           for (const MobileDeviceAndLocation &row : result.ok() ? result.value->rows : QList<MobileDeviceAndLocation>()) {
                               // Made current as the device list makes a tapped device current.
                               if (ValueKinds::real(row.Speed) > 0.0) {
                                   Singleton::shared().setLastSerialnumber(ValueKinds::display(row.Serialnumber));
                                   DBManager::saveOrUpdataMobileDeviceDB(row);
                                   break;
                               }
                           }
                           push(ScreenName::kOnlineTrackVC, {{ScreenArg::kCurrentModel, 0}, {ScreenArg::kIsShowTrack, true}});
                       });
         },
         [top] {
             // A device standing still draws no line: give it a few polls to move.
             const OnlineTrackVC *track = top();
             // Needs at least two polls and two points on the line; after 45 s the picture is
             // taken anyway. The empty beforeShot still restarts the step timer, which adds one
             // settle period.
             return track && track->fetchCount() >= 2 && track->trackLine() && track->trackLine()->pointCount() >= 2;
         },
         45000, [] {}},   // the picture once the marker and the map have finished moving to the fix
        // The replay time panel over the replay screen, at the fastest speed.
        {QStringLiteral("replay-panel.png"),
         [push] {
             // The speed is set before the push, so the replay screen opens with it.
             Singleton::shared().setPlayerSpeed(Singleton::kFastestPlayerSpeed);
             push(ScreenName::kOnlineTrackVC, {{ScreenArg::kCurrentModel, 1}, {ScreenArg::kIsShowTrack, true}});
         },
         [top] { const OnlineTrackVC *track = top(); return track && track->datePickerView(); }, 20000},
        // The default window replayed a few seconds in: marker, line, progress strip and bar.
        {QStringLiteral("replay.png"),
         [top] {
             // Confirming the date picker starts the replay of its default time window.
             if (OnlineTrackVC *track = top(); track && track->datePickerView())
                 track->datePickerView()->btnConfirm()->click();
         },
         [top] { const OnlineTrackVC *track = top(); return track && track->replayTimeIndex() >= kReplayStepsShown; }, 30000},
        // The geofence screen of the current device, opened directly.
        {QStringLiteral("geofence.png"),
         [push] {
             QVariantMap args;
             // Without a stored current device, the screen opens with no device argument.
             if (const std::optional<MobileDeviceAndLocation> device = DBManager::readSingleMobileDevice())
                 args.insert(ScreenArg::kDeviceInfo, QVariant::fromValue(*device));
             push(ScreenName::kElectricRailVC, args);
         },
         [] { return true; }, 20000},
    };
}

QList<DemoRun::Stage> DemoRun::placesStages()
{
    const auto push = [this](Screen *screen) { pushScreen(screen); };
    const auto nearby = [this] { return topScreen<NearSearchVC>(); };
    const auto form = [this] { return topScreen<NavigationOptVC>(); };
    const auto route = [this] { return topScreen<NavigationVC>(); };
    const auto track = [this] { return topScreen<OnlineTrackVC>(); };
    const auto cameras = [this] { return topScreen<CloudDogTV>(); };
    const auto phoneMap = [](MapView *map) {
        // Wide enough for the 2 km of the search around the phone.
        map->setRegion(CoordinateRegion::make(map->userLocationCoordinate(), 0.03, 0.03), false);
    };
    return {
        // Hotels around the phone, pinned.
        {QStringLiteral("nearby.png"), [push] { push(new NearSearchVC); },
         [nearby] { const NearSearchVC *screen = nearby(); return screen && !screen->isFirst(); }, 20000,
         [nearby, phoneMap] {
             // After the screen's first load (isFirst false), the map is framed on the phone and a
             // hotel search runs; the picture waits one more settle period for the results.
             if (NearSearchVC *screen = nearby()) {
                 phoneMap(screen->mapView());
                 screen->nearSearchBar()->setText(QStringLiteral("hotel"));
                 screen->searchBarSearchButtonClicked();
             }
         }},
        // A destination typed into the form, and the places found for it.
        {QStringLiteral("route-form.png"), [push] { push(new NavigationOptVC); },
         [form] { const NavigationOptVC *screen = form(); return screen && !screen->currentCity().isEmpty(); }, 20000,
         [form] {
             if (NavigationOptVC *screen = form()) {
                 // Called in the order a user's typing would call them: begin editing, set the new
                 // text, then run the change handler.
                 screen->textFieldDidBeginEditing(screen->destinationText());
                 screen->destinationText()->setText(QStringLiteral("Harbour"));
                 screen->textFieldTextChange();
             }
         }},
        // The first place chosen: the driving route from the phone to it.
        {QStringLiteral("route.png"),
         [form] {
             // Chooses the first place found; ready once a route screen is on top.
             if (NavigationOptVC *screen = form())
                 screen->didSelectRow(0);
         },
         [route] { return route() != nullptr; }, 20000},
        // The tracking screen's route from the phone to the current device, with its first instruction.
        {QStringLiteral("tracking-route.png"),
         [push] {
             // Built here rather than by name, with current model 0 set before the push.
             auto *screen = new OnlineTrackVC;
             screen->setCurrentModel(0);
             push(screen);
         },
         [track] {
             const OnlineTrackVC *screen = track();
             // Ready once the screen has a device and the map's location service has a position,
             // so both ends of the route are known.
             return screen && screen->deviceInfo() && screen->mapView()->locationService()
                 && screen->mapView()->locationService()->location();
         },
         20000,
         [track] {
             if (OnlineTrackVC *screen = track())
                 screen->doDirect();
         }},
        // The picker with a detector chosen and the newest points as cards.
        {QStringLiteral("speed-cameras.png"),
         [push] {
             auto *screen = new CloudDogTV;
             screen->setIsCloudDog(true);
             push(screen);
         },
         [cameras] {
             // The ready check also starts loading the device list when it is empty and no load is
             // running; the loading flag stops repeated ticks from starting a second load.
             CloudDogTV *screen = cameras();
             if (screen && screen->deviceDataList().isEmpty() && !screen->isLoadingDevices())
                 screen->doDeviceList();
             return screen && !screen->deviceDataList().isEmpty() && !screen->threeEDogView().isEmpty();
         },
         20000,
         [cameras] {
             if (CloudDogTV *screen = cameras())
                 screen->selectDeviceRow(0);
         }},
        {QStringLiteral("speed-camera-list.png"),
         [cameras] {
             if (CloudDogTV *screen = cameras()) {
                 // The control is switched to segment 1, and its handler is called directly with
                 // the same index.
                 screen->segment()->setSelectedSegmentIndex(1);
                 screen->segmentChangeValue(1);
             }
         },
         [cameras] { const CloudDogTV *screen = cameras(); return screen && screen->paging()->rowsHeld() > 0; }, 20000},
        // A swipe to the left on the second point has brought out its delete button.
        {QStringLiteral("speed-camera-swipe.png"),
         [cameras] {
             // Row 1 is the second point; the stage is ready once the swipe helper reports that
             // row shown, and waits 5 s at most.
             if (CloudDogTV *screen = cameras())
                 screen->swipeDelete()->showFor(1);
         },
         [cameras] { const CloudDogTV *screen = cameras(); return screen && screen->swipeDelete()->shownRow() == 1; }, 5000,
         {},
         [cameras] {
             // Hides the delete button again, so later pictures of this screen do not show it.
             if (CloudDogTV *screen = cameras())
                 screen->swipeDelete()->hideButton();
         }},
        {QStringLiteral("speed-camera-map.png"),
         [cameras] {
             if (CloudDogTV *screen = cameras())
                 screen->didSelectPoint(0);
         },
         [] { return true; }, 5000},
        // The limits of a report, with the confirmation of 60 km/h.
        {QStringLiteral("speed-limit.png"),
         [push] {
             // The report is pushed and touched in the same tick; ready() then waits for a
             // speed-limit screen on top that has a position.
             auto *report = new CloudDogVC;
             push(report);
             report->loadViewIfNeeded();
             report->imageViewTouch(0);
         },
         [this] {
             const SpeedLimitViewController *screen = topScreen<SpeedLimitViewController>();
             return screen && screen->hasPosition();
         },
         20000,
         [this] {
             if (SpeedLimitViewController *screen = topScreen<SpeedLimitViewController>())
                 screen->interClik(4);
         },
         // Cancel: the alert is a window of its own and would stay over every later picture; nothing is sent.
         [this] {
             if (SpeedLimitViewController *screen = topScreen<SpeedLimitViewController>())
                 if (AlertBox *confirmation = screen->confirmation())
                     confirmation->clickButton(1);
         }},
    };
}

void DemoRun::runTrackingStage()
{
    // Past the last stage the tour is done; finish(0) quits only when quitWhenDone is set.
    if (m_stage >= m_stages.size()) {
        m_step = Step::Done;
        finish(0);
        return;
    }
    const Stage &stage = m_stages.at(m_stage);
    if (!m_stageStarted) {
        // Before every stage except the first, a dialog still open means the previous stage left
        // it; this is only reported, and the tour goes on.
        if (m_stage > 0 && openDialogs() > 0)
            std::fprintf(stderr, "vehicleguard: the stage of %s left a window open\n",
                         qPrintable(m_stages.at(m_stage - 1).picture));
        // Starting a stage takes a whole tick, and poll looks at readiness no sooner than
        // kSettleMs later.
        stage.start();
        m_stageStarted = true;
        m_sinceStep.start();
        return;
    }
    if (!m_stagePrepared) {
        // Waits for ready() or for atMostMs since the start; for example, with 20000 a screen that
        // is never ready is shot after 20 s anyway.
        if (!stage.ready() && m_sinceStep.elapsed() < stage.atMostMs)
            return;
        m_stagePrepared = true;
        // Running beforeShot restarts the step timer, so the picture comes at least kSettleMs
        // after whatever it set off.
        if (stage.beforeShot) {
            stage.beforeShot();
            m_sinceStep.start();
            return;
        }
    }
    // The shot, afterShot and the move to the next stage all happen in one tick, so afterShot
    // closes dialogs before the next stage checks for open ones.
    shoot(stage.picture);
    if (stage.afterShot)
        stage.afterShot();
    ++m_stage;
    m_stageStarted = false;
    m_stagePrepared = false;
}

void DemoRun::shoot(const QString &name)
{
    // Without a picture folder nothing is saved, but the tour still runs every step.
    if (m_options.screenshotDir.isEmpty())
        return;
    const QString path = QDir(m_options.screenshotDir).filePath(name);
    RootWindow *window = m_delegate.window();
    // grab() covers only the window's own widgets, so the dialogs are painted over the result.
    QPixmap picture = window->grab();
    // Alerts are windows of their own: drawn in where they stand over the window.
    QPainter painter(&picture);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // Each visible dialog is placed at its offset from the window's top-left; a dialog at
        // (300, 400) over a window at (100, 100) lands at (200, 300).
        if (top != window && top->isVisible() && qobject_cast<QDialog *>(top))
            painter.drawPixmap(top->geometry().topLeft() - window->geometry().topLeft(), top->grab());
    }
    painter.end();
    // A failed save is reported but does not stop the tour, and its path is not recorded.
    if (!picture.save(path)) {
        std::fprintf(stderr, "vehicleguard: could not save %s\n", qPrintable(path));
        return;
    }
    m_saved.append(path);
    // Each saved path also goes to stdout and is flushed at once, so a process reading the output
    // sees it immediately.
    std::printf("screenshot %s\n", qPrintable(path));
    std::fflush(stdout);
}

void DemoRun::finish(int exitCode)
{
    m_poll.stop();
    // Failures always exit; a successful run leaves the app open unless quitWhenDone is set.
    if (m_options.quitWhenDone || exitCode != 0)
        QCoreApplication::exit(exitCode);
}

QList<DemoRun::Stage> DemoRun::messageStages()
{
    const auto conversation = [this] { return topScreen<MessageInfoVC>(); };
    const auto push = [this](const QString &name, const QVariantMap &args) { pushScreen(name, args); };
    return {
        // The dealer's conversation of the demo data: texts, two pictures and a voice.
        {QStringLiteral("messages-conversation.png"),
         [push] {
             UserMessageList row;
             row.from = QStringLiteral("dealer");
             row.msgType = 3;
             push(ScreenName::kMessageInfoVC, {{ScreenArg::kCurrentRelativeUser, QVariant::fromValue(row)}});
         },
         [conversation] {
             MessageInfoVC *screen = conversation();
             // Not ready until the conversation has rows and none of their pictures is still
             // loading.
             if (!screen || screen->model()->rowCount() == 0)
                 return false;
             for (int row = 0; row < screen->model()->rowCount(); ++row) {
                 // A picture's name is the last path part of its message url, so "a/b/c.jpg" gives
                 // "c.jpg".
                 const QString name = ValueKinds::display(screen->model()->frame(row).message()->url).section(u'/', -1);
                 if (screen->pictures().isLoading(name))
                     return false;
             }
             return true;
         },
         20000},
        // One alarm of the current device, as the security screen opens it.
        {QStringLiteral("alarm-detail.png"),
         [push] {
             RepAlarmInfo alarm;
             alarm.alarmTypeStr = QStringLiteral("Vibration alarm");
             const std::optional<MobileDeviceAndLocation> device = DBManager::readSingleMobileDevice();
             // The alarm belongs to the stored current device, or to a fixed serial number when
             // none is stored.
             alarm.serialNumber = device ? device->Serialnumber : QJsonValue(QStringLiteral("860000000020001"));
             // The alarm is dated ten minutes before now.
             alarm.gpsTime = QDateTime::currentDateTime().addSecs(-600);
             alarm.electricity = 80;
             alarm.signal = 100;
             alarm.lat = 22.5431;
             alarm.lng = 114.0579;
             push(ScreenName::kAlarmDetailInfoVC, {{ScreenArg::kAlarmInfo, QVariant::fromValue(alarm)}});
         },
         [] { return true; }, 5000},
    };
}
