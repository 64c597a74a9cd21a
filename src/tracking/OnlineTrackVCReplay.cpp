// Route replay on the tracking screen: the time panel, the trace, the bar and strip, and the steps.
#include "OnlineTrackVC.h"

#include "AlertBox.h"
#include "DBManager.h"
#include "DatePickerView.h"
#include "HelperViews.h"
#include "LocalDates.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "NavigationItem.h"
#include "Popover.h"
#include "ReplayBar.h"
#include "ReplayPlayer.h"
#include "ReplayProgressStrip.h"
#include "RouteToDevice.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "Texts.h"
#include "TipAnimationView.h"
#include "TrackingLogging.h"
#include "TrackingRequests.h"
#include "ValueKinds.h"
#include "WaitingOverlay.h"

#include <QPushButton>

namespace {

constexpr QPoint kPopoverPoint(240, 40);
const QRect kBannerFrame(0, -34, 320, 34);
const QColor kBannerColor = QColor::fromRgbF(90 / 255.0f, 174 / 255.0f, 238 / 255.0f, 0.8f);

} // namespace

// --- the time panel

void OnlineTrackVC::didTrackReplay()
{
    // While the time panel's popover is still open on this screen, a second tap returns here, so
    // panels never stack.
    if (m_replayPopover && !m_replayPopover->isDismissed() && m_replayPopover->parentWidget() == this)
        return;
    // The panel is titled with the stored device's name, or with an empty string when no device
    // row is stored.
    const std::optional<MobileDeviceAndLocation> stored = DBManager::readSingleMobileDevice();
    auto *panel = new DatePickerView(QRect(QPoint(0, 0), DatePickerView::kSize),
                                     stored ? ValueKinds::display(stored->DeviceName) : QString());
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(250, 250, 250));
    panel->setPalette(palette);
    m_replayPopover = Popover::showAtPoint(kPopoverPoint, this, Texts::text(QStringLiteral("select_play_back_duration")),
                                           panel);
    panel->watch(m_replayPopover);
    // Only confirming goes on to the validation in didGetTrack; closing the popover otherwise
    // loads nothing.
    connect(panel->btnConfirm(), &QPushButton::clicked, this, &OnlineTrackVC::didGetTrack);
    // The replay item leaves the bar while the panel is open; noticeDismissPopover puts it back.
    barItem()->setRightBarButtonItem(nullptr);
}

void OnlineTrackVC::didGetTrack()
{
    // The window is read back from what the panel stored for the last serial number, not from the
    // panel itself.
    const QString serialNumber = Singleton::shared().lastSerialnumber();
    const std::optional<QDateTime> start = Tool::dateFromString(Tool::readStartTime4Device(serialNumber));
    const std::optional<QDateTime> end = Tool::dateFromString(Tool::readEndTime4Device(serialNumber));
    // A stored end that is no date cannot be checked: it is refused as an empty window.
    QString problem;
    // The checks run in this order: an end before the start gets its own message (start 10:00, end
    // 09:00), while a missing or unparsable value or equal times (both 10:00) get the other
    // message.
    if (start && end && *end < *start)
        problem = Texts::text(QStringLiteral("end_time_not_earlier_than_start_time"));
    else if (!start || !end || *end == *start)
        problem = Texts::text(QStringLiteral("end_time_not_equal_start_time"));
    if (!problem.isEmpty()) {
        AlertBox::present(Texts::text(QStringLiteral("error_tip")), problem, Texts::text(QStringLiteral("ok")));
        return;
    }
    // The trace is requested only after the window passed both checks.
    loadTrackStr();
    // This flag tells noticeDismissPopover that a fetch began, so closing the popover does not
    // fall back to live mode.
    m_hasBeginToGetTrack = true;
    m_popoverDismiss.start();
}

void OnlineTrackVC::noticeDismissPopover()
{
    // The bar button is built once and then reused each time the popover closes.
    if (!m_itemTrackReplay) {
        m_itemTrackReplay = new QPushButton(Texts::text(QStringLiteral("replay_time")));
        m_itemTrackReplay->setObjectName(QStringLiteral("itemTrackReplay"));
        m_itemTrackReplay->setFlat(true);
        m_itemTrackReplay->setFocusPolicy(Qt::NoFocus);
        m_itemTrackReplay->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: 15px; border: none;"
                                                        " padding: 0 6px; } QPushButton:pressed { color: #9fc8ff; }"));
        connect(m_itemTrackReplay, &QPushButton::clicked, this, &OnlineTrackVC::didTrackReplay);
    }
    m_itemTrackReplay->setEnabled(true);
    barItem()->setRightBarButtonItem(m_itemTrackReplay);
    // The popover closed without a fetch and with no trace loaded, so the screen falls back to
    // live mode.
    if (!m_hasBeginToGetTrack && !m_player->trackList())
        changeTrackState(false);
}

// --- the trace

void OnlineTrackVC::loadTrackStr()
{
    // The overlay is created on first use and kept for later requests.
    if (!m_trackHud) {
        m_trackHud = new WaitingOverlay(this);
        m_trackHud->setObjectName(QStringLiteral("trackHud"));
    }
    Helper::showHUD(Texts::text(QStringLiteral("getting_track_data")), Texts::text(QStringLiteral("much_data_need_wait_time")),
                    this, m_trackHud);
    // The overlay's display time is capped at kTrackOverlayHideMs, whether or not the request
    // answers.
    m_trackHud->hideAfter(std::chrono::milliseconds(kTrackOverlayHideMs));
    const QString serialNumber = Singleton::shared().lastSerialnumber();
    // The request uses the window that didGetTrack validated; the first callback parses the raw
    // bytes into a TraceAnswer, and the second callback handles the outcome.
    TrackingRequests::trace(serialNumber, Tool::readStartTime4Device(serialNumber), Tool::readEndTime4Device(serialNumber))
        .read(this, [](const QByteArray &bytes) { return Tool::readTraceAnswer(bytes); },
              [this](const ServiceRequest::Result<TraceAnswer> &result) {
                  if (m_trackHud)
                      m_trackHud->hideAnimated(true);
                  // A failed call is only logged; the user sees no notice and the replay state
                  // stays as it was.
                  if (!result.ok()) {
                      qCDebug(lcTracking) << "trace failed:" << result.call.errorText;
                      return;
                  }
                  applyTraceAnswer(*result.value);
              });
}

void OnlineTrackVC::applyTraceAnswer(const TraceAnswer &answer)
{
    switch (answer.kind) {
    case TraceAnswer::Kind::NoMovement: {
        // The notice's callback may run after this screen is gone; the guarded pointer then skips
        // reopening the time panel.
        const QPointer<OnlineTrackVC> self(this);
        Helper::showNotify(false, Texts::text(QStringLiteral("car_no_run_this_time")), this, [self] {
            if (self)
                self->didTrackReplay();
        });
        return;
    }
    case TraceAnswer::Kind::Unreadable:
        Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
        return;
    case TraceAnswer::Kind::Entries:
        // An already loaded trace is torn down first: live mode clears the player's entries,
        // points and timers, so the new trace starts at entry 0.
        if (m_player->trackList())
            changeTrackState(false);
        m_player->load(answer.entries);
        m_progressBGView->setProgress(0.0f);
        // Replay mode arms the player's start timer, so playback begins shortly after the bar
        // shows.
        changeTrackState(true);
        return;
    }
}

// --- switching between replay and live

void OnlineTrackVC::changeTrackState(bool replay)
{
    // The moving marker goes in either direction; the route's overlays stay only while routing to
    // the device is on.
    if (m_movingObject && m_mapView->containsAnnotation(m_movingObject.get())) {
        removeMarker();
        if (!m_route->isNavigation())
            m_mapView->removeAllOverlays();
    }
    if (replay) {
        // The values used here are 1 for replay and 0 for live; replayRefresh reads this to decide
        // whether to announce playing.
        m_currentModel = 1;
        m_toolBar->show();
        m_toolBar->raise();
        m_btnBigger->show();
        m_btnSmaller->show();
        m_progressBGView->show();
        m_progressBGView->raise();
        m_player->scheduleStart();
    } else {
        m_currentModel = 0;
        m_toolBar->hide();
        m_progressBGView->hide();
        m_btnBigger->show();
        m_btnSmaller->show();
        // clear drops the trace and stops both timers before the live location is loaded again.
        m_player->clear();
        loadCurrentLocation();
    }
    viewWillAppear(false);
}

// --- the bar and the steps

void OnlineTrackVC::replayPlay()
{
    m_player->play();
}

void OnlineTrackVC::didChangeSpeed(int sliderValue)
{
    // The slider reports speed times kSpeedScale, so a value of 250 becomes a speed of 2.5.
    m_player->setSpeed(double(sliderValue) / ReplayBar::kSpeedScale);
}

void OnlineTrackVC::replayRefresh()
{
    // The rewind resets the index and the points and stops the timer; the marker goes before the
    // timer starts again from entry 0.
    m_player->rewind();
    removeMarker();
    viewWillAppear(false);
    // The bar switches to its pause item only in replay mode.
    m_player->playFromStart(m_currentModel == 1);
}

void OnlineTrackVC::replayStop()
{
    changeTrackState(false);
}

void OnlineTrackVC::updateTimer()
{
    // This performs the same step as a timer tick.
    m_player->step();
}

void OnlineTrackVC::showReplayBanner()
{
    // The banner is kept in no member; this screen, as its parent, owns it.
    auto *banner = new TipAnimationView(kBannerFrame, true, Texts::text(QStringLiteral("presentaion")), kBannerColor, this);
    banner->setObjectName(QStringLiteral("replayEndBanner"));
    banner->show();
    banner->raise();
}

void OnlineTrackVC::setReplayLocation(double latitude, double longitude)
{
    // The first fix of a replay begins the path and places the marker; later fixes extend the path
    // and only move the marker.
    if (m_player->addFix(latitude, longitude)) {
        placeMarker(m_player->trackPath(), true);
        updateReplayLocation(latitude, longitude, true);
    } else {
        updateReplayLocation(latitude, longitude, false);
    }
    updateReplayRouteView();
}

void OnlineTrackVC::updateReplayLocation(double latitude, double longitude, bool isFirst)
{
    const std::optional<TraceEntries> &entries = m_player->trackList();
    // With no trace or an empty trace, nothing moves.
    if (!entries || entries->isEmpty())
        return;
    // isFirst selects the first-placement behaviour, which comes with kReplayFirstSpan.
    moveMarker(latitude, longitude, isFirst, kReplayFirstSpan, m_player->trackPath());
}

void OnlineTrackVC::updateReplayRouteView()
{
    // The line shows the points replayed so far, and then the other lines are dropped.
    m_line.show(m_player->trackPath());
    dropOtherLines();
}
