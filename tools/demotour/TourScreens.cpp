/*
 * Finds the app's screens anew on each call, starting from the delegate's window. The window's top
 * layer is taken as the NavigationController, its first controller as the TabBarController, and
 * its top controller as the current screen. The only cached state is m_devices, which loadDevices
 * fills and which device and pushForDevice read. push and home first pop back to the root without
 * animation, so a pushed screen stands alone over the root.
 */
#include "TourScreens.h"

#include "AppDelegate.h"
#include "DBManager.h"
#include "DeviceListQuery.h"
#include "DeviceListReaders.h"
#include "NavigationController.h"
#include "PlaceholderScreen.h"
#include "RootWindow.h"
#include "Screen.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "ValueKinds.h"

namespace {

constexpr int kDevicePageSize = 50;

} // namespace

TourScreens::TourScreens(AppDelegate &delegate)
    : m_delegate(delegate)
{
}

RootWindow *TourScreens::window() const
{
    return m_delegate.window();
}

NavigationController *TourScreens::navigation() const
{
    RootWindow *root = window();
    return root ? qobject_cast<NavigationController *>(root->topLayer()) : nullptr;
}

TabBarController *TourScreens::tabs() const
{
    NavigationController *nav = navigation();
    if (!nav || nav->viewControllers().isEmpty())
        return nullptr;
    // The result is null when the root controller is not a TabBarController.
    return qobject_cast<TabBarController *>(nav->viewControllers().constFirst());
}

QWidget *TourScreens::top() const
{
    NavigationController *nav = navigation();
    return nav ? nav->topViewController() : nullptr;
}

QWidget *TourScreens::top(const QString &name) const
{
    QWidget *screen = top();
    // The PlaceholderScreen is refused even when it carries the requested objectName.
    return screen && screen->objectName() == name && !qobject_cast<PlaceholderScreen *>(screen) ? screen : nullptr;
}

bool TourScreens::topArriving() const
{
    NavigationController *nav = navigation();
    const Screen *screen = nav ? nav->topViewController() : nullptr;
    return screen && screen->appearState() == Screen::AppearState::Appearing;
}

QWidget *TourScreens::screen(const QString &name) const
{
    NavigationController *nav = navigation();
    const QList<Screen *> stack = nav ? nav->viewControllers() : QList<Screen *>();
    // The stack is walked from the top down, so when two screens share a name the upper one is
    // returned.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if ((*it)->objectName() == name)
            return *it;
    }
    return nullptr;
}

bool TourScreens::push(const QString &name, const QVariantMap &args) const
{
    NavigationController *nav = navigation();
    // Both checks come before the pop, so an unknown name or a failed create leaves the stack
    // untouched.
    if (!nav || !ScreenFactory::hasFactory(name))
        return false;
    Screen *screen = ScreenFactory::create(name, args);
    if (!screen)
        return false;
    nav->popToRootViewControllerAnimated(false);
    nav->pushViewController(screen, false);
    return true;
}

bool TourScreens::pushForDevice(int typeId, const QString &name, QVariantMap args) const
{
    const std::optional<MobileDeviceAndLocation> row = device(typeId);
    if (!row)
        return false;
    // insert replaces any kDeviceInfo that the caller already put in args.
    args.insert(ScreenArg::kDeviceInfo, QVariant::fromValue(*row));
    return push(name, args);
}

bool TourScreens::pop() const
{
    NavigationController *nav = navigation();
    return nav && nav->popViewControllerAnimated(false);
}

QWidget *TourScreens::home() const
{
    NavigationController *nav = navigation();
    TabBarController *tabBar = tabs();
    if (!nav || !tabBar)
        return nullptr;
    nav->popToRootViewControllerAnimated(false);
    const QList<Screen *> screens = tabBar->viewControllers();
    for (int index = 0; index < screens.size(); ++index) {
        if (screens.at(index)->objectName() == ScreenName::kMainMenuVC) {
            // The home tab is matched by objectName, not by position, so it is found wherever it
            // sits in the tab bar.
            tabBar->setSelectedIndex(index);
            return screens.at(index);
        }
    }
    return nullptr;
}

void TourScreens::loadDevices(QObject *context, std::function<void()> then)
{
    // Asks for page 1 with 50 rows, so device() can only find devices within that page.
    ServiceRequest::operation(DeviceListQuery::operation(false),
                              DeviceListQuery::parameters(1, kDevicePageSize, QJsonValue::Null, QJsonValue::Null))
        .read(context, &Tool::readDeviceListFromJson,
              [this, then](const ServiceRequest::Result<EasyUIDataGrid<MobileDeviceAndLocation>> &result) {
                  // On failure m_devices keeps its earlier contents, and then runs either way.
                  if (result.ok())
                      m_devices = result.value->rows;
                  then();
              });
}

std::optional<MobileDeviceAndLocation> TourScreens::device(int typeId) const
{
    for (const MobileDeviceAndLocation &row : m_devices) {
        // The first row in list order whose deviceTypeID matches wins.
        if (ValueKinds::integer(row.deviceTypeID) == typeId)
            return row;
    }
    return std::nullopt;
}

void TourScreens::makeCurrent(const MobileDeviceAndLocation &device)
{
    Singleton::shared().setLastSerialnumber(ValueKinds::display(device.Serialnumber));
    DBManager::saveOrUpdataMobileDeviceDB(device);
}

std::optional<MobileDeviceAndLocation> TourScreens::current()
{
    return DBManager::readSingleMobileDevice();
}
