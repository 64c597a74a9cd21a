#pragma once

#include "DeviceListRecords.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class AppDelegate;
class NavigationController;
class RootWindow;
class TabBarController;
class QObject;
class QWidget;

// Where the tour stands in the app: the window, the navigation over the main interface and the screen on its
// top (known by its objectName), the home tab, and the demo account's devices. Screens of the screen table
// open as a caller in the app opens them.
class TourScreens
{
public:
    explicit TourScreens(AppDelegate &delegate);

    RootWindow *window() const;
    NavigationController *navigation() const;
    TabBarController *tabs() const;
    // The screen on top of the navigation; with a name, only when it is the real one of that name (not the
    // placeholder the table stands in with for a screen no folder registered).
    QWidget *top() const;
    QWidget *top(const QString &name) const;
    // The top screen is still on its way in: its slide under way, its picture not yet where it rests.
    bool topArriving() const;
    // The screen of that name nearest the top of the navigation.
    QWidget *screen(const QString &name) const;

    // Back to the root, then screen name of the screen table pushed over it; false when the table makes no
    // real screen of that name, and nothing changes.
    bool push(const QString &name, const QVariantMap &args = {}) const;
    // The screen name for the first device of typeId (ScreenArg::kDeviceInfo added to args); false without one.
    bool pushForDevice(int typeId, const QString &name, QVariantMap args) const;
    // False when only the root was left.
    bool pop() const;
    // Back to the root and onto the home tab; its home screen.
    QWidget *home() const;

    // The demo account's devices, as the device list reads them; then runs once they are in (or failed).
    void loadDevices(QObject *context, std::function<void()> then);
    QList<MobileDeviceAndLocation> devices() const { return m_devices; }
    std::optional<MobileDeviceAndLocation> device(int typeId) const;
    // Makes device current, as a tap in the device list does.
    static void makeCurrent(const MobileDeviceAndLocation &device);
    static std::optional<MobileDeviceAndLocation> current();

private:
    AppDelegate &m_delegate;
    QList<MobileDeviceAndLocation> m_devices;
};
