#pragma once

#include "DeviceScreensSession.h"

#include "AlertBox.h"
#include "AppConfig.h"
#include "DemoDevices.h"
#include "CommandPopups.h"
#include "CommandSender.h"
#include "DeviceDetailVC.h"
#include "GroupedTableView.h"
#include "ModalPopup.h"
#include "ScreenHost.h"
#include "ScreenFactory.h"
#include "Singleton.h"
#include "TableRowView.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

namespace OperationsTest {

inline const QString kFamilyCar = QStringLiteral("860000000020001");     // type 2
inline const QString kDeliveryVan = QStringLiteral("860000000030001");   // type 3
inline const QString kSchoolBag = QStringLiteral("860000000040001");     // type 4
inline const QString kMotorbike = QStringLiteral("860000000060001");     // type 6
inline const QString kCompanySedan = QStringLiteral("860000000070001");  // type 7
inline const QString kFamilySuv = QStringLiteral("860000000130001");     // type 13
inline const QString kScooter = QStringLiteral("860000000160001");       // type 16
inline const QString kTaxi = QStringLiteral("860000000180001");          // type 18
inline const QString kSpareTracker = QStringLiteral("860000000200001");  // type 20
inline const QString kPickup = QStringLiteral("860000000210001");        // type 21

using ScreenProbes::alertMessages;
using ScreenProbes::closeAlerts;
using ScreenProbes::notices;
using ScreenProbes::openAlerts;

inline QString text(const char *key)
{
    return Texts::text(QString::fromLatin1(key));
}

// A list row as the device list hands it on.
inline MobileDeviceAndLocation listRow(const QString &serial, int typeId, const QString &address = QStringLiteral("Home"))
{
    MobileDeviceAndLocation row;
    row.Serialnumber = serial;
    row.deviceTypeID = typeId;
    row.Address = address;
    row.DeviceName = QStringLiteral("Test ") + serial.right(4);
    return row;
}

// The simulator with the demo account's session, the package's configuration, and a device menu in the
// application's navigation controller.
class MenuFixture
{
public:
    MenuFixture()
    {
        Singleton::shared().setPlistDic(AppConfig::dictionary());
        CommandSender::setDeadline(0);
        // Long enough to read a notice before it goes.
        Helper::setNoticeTiming({std::chrono::milliseconds(600), std::chrono::milliseconds(1)});
    }

    ~MenuFixture()
    {
        ModalPopup::shared()->hideAnimated(false);
        CommandSender::setDeadline(0);
    }

    void open(const std::optional<MobileDeviceAndLocation> &row)
    {
        menu = new DeviceDetailVC(row);
        host.open(menu);
    }

    // Opens the menu of serial and waits for its record.
    void openLoaded(const QString &serial, int typeId)
    {
        open(listRow(serial, typeId));
        QTRY_VERIFY(!menu->isLoading());
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(menu->deviceDetail());
    }

    // The menu comes back into view, as after a pushed screen or the picker is popped.
    void reappear()
    {
        host.cover();
        host.uncover();
    }

    void tap(int section, int row)
    {
        TableRowView *cell = menu->tableView()->row(section, row);
        QVERIFY2(cell, qPrintable(QStringLiteral("no row %1 in section %2").arg(row).arg(section)));
        cell->tap();
    }

    // Taps a button of the menu's confirmation; false when none shows.
    bool answerConfirmation(int button)
    {
        AlertBox *box = menu ? menu->confirmationAlert() : nullptr;
        if (!box)
            return false;
        box->clickButton(button);
        return true;
    }

    QList<RecordedRequest> requests(const QString &operation) { return session.sim().requestsFor(operation); }

    DeviceScreensSession session;
    ScreenHost host;
    DeviceDetailVC *menu = nullptr;
};

// The simulator with the demo account's session and the demo device password, and the app's window for a
// command popup to open over.
class PopupFixture
{
public:
    PopupFixture()
    {
        // Long enough to read a notice before it goes.
        Helper::setNoticeTiming({std::chrono::milliseconds(600), std::chrono::milliseconds(1)});
        setDevicePassword(DemoDevices::builtInDevicePassword());
        host.open(new Screen);
    }

    ~PopupFixture() { ModalPopup::shared()->hideAnimated(false); }

    template <typename Popup = CommandPopup>
    Popup *show(PopupKind kind, const std::shared_ptr<Device> &device)
    {
        auto *popup = qobject_cast<Popup *>(CommandPopups::create(kind, device));
        if (popup)
            CommandPopup::present(popup, &host.window);
        return popup;
    }

    QList<RecordedRequest> requests(const QString &operation) { return session.sim().requestsFor(operation); }

    // Commands go out at once: nothing on its way now means nothing was sent.
    static bool nothingOnItsWay() { return ServiceClient::sharedClient().requestsInFlight() == 0; }

    void expectNoRequest()
    {
        QVERIFY(nothingOnItsWay());
        QVERIFY(session.sim().requests().isEmpty());
    }

    // Restored with the rest of the runtime configuration when the session ends.
    static void setDevicePassword(const QString &password)
    {
        RuntimeConfig runtime = AppConfig::runtime();
        runtime.devicePassword = password;
        AppConfig::setRuntime(runtime);
    }

    DeviceScreensSession session;
    ScreenHost host;
};

} // namespace OperationsTest
