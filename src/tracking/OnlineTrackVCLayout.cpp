// The tracking screen's views: the mode switch, the zoom buttons, the summary panel, the replay bar and strip,
// and the map's frame.
#include "OnlineTrackVC.h"

#include "DatePickerView.h"
#include "Images.h"
#include "MapView.h"
#include "NotificationCenter.h"
#include "ReplayBar.h"
#include "ReplayPlayer.h"
#include "ReplayProgressStrip.h"
#include "RootWindow.h"
#include "SegmentedControl.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "Texts.h"
#include "TouchObserverRecognizer.h"
#include "TrackingSummaryPanel.h"

#include <QMouseEvent>

namespace {

// The mode switch is this many pixels tall at the top of the screen, and layOutMapView takes it
// off the view's height to size the map.
constexpr int kSegmentHeight = 30;
// The map and the replay progress strip both begin at this y, just under the 30-pixel mode switch.
constexpr int kMapTop = 33;
constexpr int kZoomSide = 36;
constexpr int kShowButtonSide = 58;
constexpr int kNavigationBars = 64;   // status bar and navigation bar above the screen's view
constexpr int kTabBarRoom = 93;       // the replay bar's distance from the bottom: on top of a tab bar

// The name of the notification on which didToBackground runs.
const QString kToBackground = QStringLiteral("toBackground");

bool isTallScreen()
{
    // The summary panel sits lower, at y 140 rather than 100, only when the screen is exactly 568
    // tall.
    return RootWindow::screenSize().height() == 568;
}

// The tag is kept both as a property and in the object name. The icon has a normal and a disabled
// image, the disabled one being the picture's name plus "_disable", so a disabled button shows
// that image. The icon is 36 - 10 = 26 pixels square inside the 36-pixel button.
QPushButton *zoomButton(int tag, const QString &picture, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setProperty("tag", tag);
    button->setObjectName(tag == OnlineTrackVC::kBiggerTag ? QStringLiteral("btnBigger") : QStringLiteral("btnSmaller"));
    button->setFocusPolicy(Qt::NoFocus);
    QIcon icon;
    icon.addPixmap(Images::image(picture), QIcon::Normal);
    icon.addPixmap(Images::image(picture + QStringLiteral("_disable")), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(kZoomSide - 10, kZoomSide - 10));
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255, 255, 255, 230); border: 0.5px solid gray;"
                                         " border-radius: 3px; } QPushButton:pressed { background: #e4e4e4; }"));
    return button;
}

} // namespace

void OnlineTrackVC::viewDidLoad()
{
    constructNavigationItem();
    // This connects signals of m_player, so the player must already exist. It also gives the map
    // its frame.
    constructReplayBarAndProgressView();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(DatePickerView::kDismissAllPopover, this, [this](const Notification &) { noticeDismissPopover(); });
    center.addObserver(kToBackground, this, [this](const Notification &) { didToBackground(); });

    // A finger on the map stops the following, so the map does not jump away under a drag.
    m_touchObserver = new TouchObserverRecognizer(this);
    // While a finger is down, m_isLockMapview stops moveMarker from re-centring on fixes after the
    // first; the first fix still sets the region.
    m_touchObserver->setTouchesBeganCallback([this](const QList<QEventPoint> &, QEvent *) { m_isLockMapview = true; });
    m_touchObserver->setTouchesEndCallback([this](const QList<QEventPoint> &, QEvent *) { m_isLockMapview = false; });
    m_mapView->addTouchObserver(m_touchObserver);

    constructZoomButtons();
    constructSumView();

    connect(m_mapView, &MapView::didSelectAnnotationView, this, &OnlineTrackVC::didSelectAnnotationView);
    connect(m_mapView, &MapView::didDeselectAnnotationView, this, &OnlineTrackVC::didDeselectAnnotationView);
    connect(m_mapView, &MapView::calloutAccessoryControlTapped, this, [this](AnnotationView *) { annotationDetail(); });
    // A tap anywhere on the map closes the summary panel.
    connect(m_mapView, &MapView::mapTapped, this, &OnlineTrackVC::hiddenSumView);
}

void OnlineTrackVC::constructNavigationItem()
{
    m_segment = new SegmentedControl(this);
    m_segment->setObjectName(QStringLiteral("trackSegment"));
    m_segment->setItems({Texts::text(QStringLiteral("online_monitoring")), Texts::text(QStringLiteral("online_tracking")),
                         Texts::text(QStringLiteral("track_play_back"))});
    m_segment->setGeometry(10, 0, 300, kSegmentHeight);
    // Any non-zero mode selects replay (2). In live mode the line decides: for example, mode 0
    // with isShowTrack true selects 1 (tracking), and false selects 0 (monitoring).
    m_segment->setSelectedSegmentIndex(m_currentModel != 0 ? 2 : m_isShowTrack ? 1 : 0);
    // The segment's own buttons do not switch: the tap's position does (a tap exactly on a boundary is
    // no choice), and a tap on the selected item runs its mode again.
    for (int i = 0; i < m_segment->numberOfSegments(); ++i)
        m_segment->segment(i)->installEventFilter(this);
}

void OnlineTrackVC::constructZoomButtons()
{
    const QSize screen = RootWindow::screenSize();
    m_btnBigger = zoomButton(kBiggerTag, QStringLiteral("icon_main_big"), this);
    // Both buttons sit 43 from the right edge. On a 320 by 568 screen that is x 277; the bigger
    // button is at y 568 - 64 - 144 = 360 and the smaller one above it at 324.
    m_btnBigger->setGeometry(screen.width() - 43, screen.height() - kNavigationBars - 144, kZoomSide, kZoomSide);
    m_btnSmaller = zoomButton(kSmallerTag, QStringLiteral("icon_main_small"), this);
    m_btnSmaller->setGeometry(screen.width() - 43, screen.height() - kNavigationBars - 180, kZoomSide, kZoomSide);
    // Both buttons go through didBigger, which tells them apart by tag; didSmaller is not
    // connected here.
    connect(m_btnBigger, &QPushButton::clicked, this, [this] { didBigger(kBiggerTag); });
    connect(m_btnSmaller, &QPushButton::clicked, this, [this] { didBigger(kSmallerTag); });
}

void OnlineTrackVC::constructSumView()
{
    m_sumView = new TrackingSummaryPanel(this);
    // The panel starts hidden; showOrHiddenSumView and hiddenSumView toggle it.
    m_sumView->setGeometry(45, isTallScreen() ? 140 : 100, 230, 185);
    m_sumView->hide();
    connect(m_sumView, &TrackingSummaryPanel::fortifyPressed, this, &OnlineTrackVC::doShefang);
    connect(m_sumView, &TrackingSummaryPanel::disarmPressed, this, &OnlineTrackVC::doChefang);
    connect(m_sumView, &TrackingSummaryPanel::mapTypePressed, this, &OnlineTrackVC::changeToSatellite);
    connect(m_sumView, &TrackingSummaryPanel::backgroundTapped, this, &OnlineTrackVC::hiddenSumView);
    connect(m_sumView, &TrackingSummaryPanel::navigationPressed, this, &OnlineTrackVC::doDirect);

    m_showButton = new QPushButton(this);
    m_showButton->setObjectName(QStringLiteral("showButton"));
    m_showButton->setFocusPolicy(Qt::NoFocus);
    m_showButton->setIcon(Images::icon(QStringLiteral("show_btn")));
    m_showButton->setIconSize(QSize(kShowButtonSide, kShowButtonSide));
    m_showButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    const int bottom = RootWindow::screenSize().height() - kNavigationBars;
    // The button sits 144 above the bottom when the screen is a tab of the main interface,
    // otherwise 100 above it.
    m_showButton->setGeometry(10, bottom - (isTabOfMainInterface() ? 144 : 100), kShowButtonSide, kShowButtonSide);
    // It reacts on press rather than on click, so the panel toggles as soon as the finger goes
    // down.
    connect(m_showButton, &QPushButton::pressed, this, &OnlineTrackVC::showOrHiddenSumView);
}

void OnlineTrackVC::constructReplayBarAndProgressView()
{
    const int bottom = RootWindow::screenSize().height() - kNavigationBars;
    // The null checks make a second call create nothing, and the map is laid out only when the bar
    // is first made.
    if (!m_toolBar) {
        m_toolBar = new ReplayBar(Singleton::shared().playerSpeed(), this);
        // With a tab bar controller the bar sits 93 above the bottom, clearing the tab bar;
        // otherwise it rests on the bottom, its own height above it.
        m_toolBar->setGeometry(0, bottom - (tabBarController() ? kTabBarRoom : ReplayBar::kHeight), 320, ReplayBar::kHeight);
        m_toolBar->hide();
        connect(m_toolBar, &ReplayBar::playTapped, this, &OnlineTrackVC::replayPlay);
        connect(m_toolBar, &ReplayBar::refreshTapped, this, &OnlineTrackVC::replayRefresh);
        connect(m_toolBar, &ReplayBar::doneTapped, this, &OnlineTrackVC::replayStop);
        connect(m_toolBar, &ReplayBar::speedChanged, this, &OnlineTrackVC::didChangeSpeed);
        // The player's playing state drives the bar's play button.
        connect(m_player, &ReplayPlayer::playingChanged, m_toolBar, &ReplayBar::setPlaying);
        layOutMapView();
    }
    if (!m_progressBGView) {
        // Below the segment, over the top of the map, so it covers neither the mode switch nor the bar.
        m_progressBGView = new ReplayProgressStrip(this);
        m_progressBGView->setGeometry(0, kMapTop, 320, ReplayProgressStrip::kHeight);
        m_progressBGView->hide();
        connect(m_player, &ReplayPlayer::progressed, m_progressBGView, &ReplayProgressStrip::setProgress);
    }
}

void OnlineTrackVC::layOutMapView()
{
    // The map is 320 wide from y 33, and as tall as the view less the switch's 30.
    m_mapView->setGeometry(0, kMapTop, 320, height() - kSegmentHeight);
    // Lowering the map keeps the buttons, panel, bar and strip, all siblings, drawn above it.
    m_mapView->lower();
}

void OnlineTrackVC::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // Laid out again on each resize, but only once the view has loaded.
    if (isViewLoaded())
        layOutMapView();
}

bool OnlineTrackVC::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QPushButton *>(watched);
    // Only the buttons whose direct parent is the segment are handled; every other object and
    // event goes to the base filter.
    if (!button || !m_segment || button->parentWidget() != m_segment)
        return Screen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Presses and double clicks are swallowed, so the segment never changes its selection by
        // itself.
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The release counts only inside the button. Its position is mapped to the segment's
        // coordinates: a release at x 20 in a button placed at x 100 gives 120. A release outside
        // the button is swallowed with no choice made.
        if (button->rect().contains(mouse->position().toPoint()))
            doTapGestureForSegment(button->mapTo(m_segment, mouse->position()).x());
        return true;
    }
    default:
        return Screen::eventFilter(watched, event);
    }
}
