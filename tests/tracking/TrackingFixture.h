#pragma once

#include "DeviceScreensSession.h"

#include "LivePoll.h"
#include "LocalDates.h"
#include "MapCircle.h"
#include "MapView.h"
#include "OnlineTrackVC.h"
#include "ReplayPlayer.h"
#include "RouteToDevice.h"
#include "ScreenHost.h"
#include "SettingsStore.h"
#include "TabBarController.h"
#include "TipAnimationView.h"
#include "TrackFence.h"
#include "TraceReader.h"

#include <QPointer>
#include <QTest>

namespace TrackingTest {

inline const QString kFamilyCar = QStringLiteral("860000000020001");    // drives; a stored fence of 300 m
inline const QString kSpareTracker = QStringLiteral("860000000200001"); // never sent a position

using ScreenProbes::alertMessages;
using ScreenProbes::closeAlerts;
using ScreenProbes::notices;
using ScreenProbes::openAlerts;

inline QList<std::shared_ptr<MapCircle>> circles(const MapView &map)
{
    QList<std::shared_ptr<MapCircle>> found;
    for (const auto &overlay : map.overlays()) {
        if (overlay->kind() == MapOverlay::Kind::Circle)
            found.append(std::static_pointer_cast<MapCircle>(overlay));
    }
    return found;
}

inline int lineCount(const MapView &map)
{
    int count = 0;
    for (const auto &overlay : map.overlays())
        count += overlay->kind() == MapOverlay::Kind::Polyline;
    return count;
}

// A trace answer of count fixes 20 m apart going north from (22.5431, 114.0579).
inline QByteArray traceAnswer(int count, double startLatitude = 22.5431)
{
    QByteArray text = "{\"d\":\"";
    for (int i = 0; i < count; ++i) {
        text += "2024-01-10 10:00:" + QByteArray::number(10 + i % 50) + ",35.0,"
                + QByteArray::number(startLatitude + i * 0.00018, 'f', 6) + ",114.057900,0;";
    }
    return text + "\"}";
}

inline TraceCoordinate traceFix(int index, double startLatitude = 22.5431)
{
    return {startLatitude + index * 0.00018, 114.0579};
}

// The simulator with the demo account's session, and the tracking screen of the current device in the
// application's navigation controller: pushed (its root), or as tab 3 of the main interface. The replay's
// start and steps are driven by the tests; the end banner stays until the test ends.
class TrackingFixture
{
public:
    enum class Host { Pushed, Tab };

    explicit TrackingFixture(const QString &serialNumber = kFamilyCar, Host hostedAs = Host::Pushed, int model = 0,
                             bool showTrack = false)
    {
        using std::chrono::milliseconds;
        TipAnimationView::setTiming({milliseconds(1), milliseconds(600000), milliseconds(600000)});
        // Long enough for a test to read a notice before it goes, short enough to wait for what follows it.
        Helper::setNoticeTiming({milliseconds(400), milliseconds(1)});
        Singleton::shared().allPath().clear();
        Singleton::shared().setLastSerialnumber(serialNumber);
        Singleton::shared().setPlayerSpeed(Singleton::kDefaultPlayerSpeed);
        SettingsStore::instance().remove(SettingsKeys::startTimeKey(serialNumber));
        SettingsStore::instance().remove(SettingsKeys::endTimeKey(serialNumber));
        track = new OnlineTrackVC;
        track->setCurrentModel(model);
        track->setIsShowTrack(showTrack);
        track->player().setDrivenByCaller(true);
        if (hostedAs == Host::Tab) {
            tabs = new TabBarController;
            tabs->setViewControllers({new Screen, new Screen, track, new Screen});
            host.setRoot(tabs);
        } else {
            host.setRoot(track);
        }
    }

    ~TrackingFixture() { Singleton::shared().allPath().clear(); }

    void launch()
    {
        if (tabs)
            tabs->setSelectedIndex(2);
        host.show();
    }

    // Launches and waits for the first poll answer.
    void launchAndWaitForRow()
    {
        launch();
        QTRY_VERIFY(track->poll().deviceInfo().has_value());
        QTRY_VERIFY(DeviceScreensSession::idle());
    }

    QList<RecordedRequest> requests(const QString &operation) { return session.sim().requestsFor(operation); }

    DeviceScreensSession session;
    ScreenHost host;
    QPointer<TabBarController> tabs;
    QPointer<OnlineTrackVC> track;
};

} // namespace TrackingTest
