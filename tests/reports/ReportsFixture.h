#pragma once

#include "DeviceScreensSession.h"

#include "AlertBox.h"
#include "NavigationController.h"
#include "NoticeOverlay.h"
#include "RootWindow.h"
#include "ScreenProbes.h"
#include "Screen.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace ReportsTest {

inline const QString kObdSuv = QStringLiteral("860000000130001");     // type 13
inline const QString kObdPickup = QStringLiteral("860000000210001");  // type 21
inline const QString kFamilyCar = QStringLiteral("860000000020001");  // type 2

inline MobileDeviceAndLocation deviceRow(const QString &serial, int type)
{
    MobileDeviceAndLocation row;
    row.Serialnumber = serial;
    row.deviceTypeID = type;
    row.DeviceName = QStringLiteral("Device %1").arg(type);
    return row;
}

using ScreenProbes::alertMessages;
using ScreenProbes::closeAlerts;
using ScreenProbes::notices;
using ScreenProbes::openAlerts;

// The simulator with the demo account logged in, a window with a navigation controller over a plain
// root screen, and notices that stay up long enough to be read.
struct ScreenFixture
{
    ScreenFixture()
        : savedNotice(Helper::noticeTiming())
    {
        using std::chrono::milliseconds;
        Helper::setNoticeTiming({milliseconds(60000), milliseconds(1)});
        nav = new NavigationController(new Screen);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
    }

    ~ScreenFixture()
    {
        closeAlerts();
        Helper::setNoticeTiming(savedNotice);
    }

    void push(Screen *screen) { nav->pushViewController(screen, false); }
    void coverScreen() { nav->pushViewController(new Screen, false); }
    void uncoverScreen() { nav->popViewControllerAnimated(false); }

    QList<RecordedRequest> requests(const QString &operation) { return session.sim().requestsFor(operation); }
    QJsonObject lastBody(const QString &operation)
    {
        const QList<RecordedRequest> all = requests(operation);
        return all.isEmpty() ? QJsonObject() : all.constLast().json.toObject();
    }

    DeviceScreensSession session;
    Helper::NoticeTiming savedNotice;
    RootWindow window;
    QPointer<NavigationController> nav;
};

} // namespace ReportsTest
