#pragma once

#include "DeviceListRecords.h"
#include "Screen.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>

#include <optional>

class CurrentDevicePanel;
class HomePageButton;
class NavigationItem;
class QLabel;
class QPushButton;
class Scrollboard;

// Tab 1 of the main interface: the banner carousel, the panel of the current device and the eight entries
// of the main screens; its bar carries the brand title and the logout button.
//
// The current device is the local store's (and the session's last serial number). Each appearance shows
// the stored one at once and asks the service for it again; when none is stored, the account's first
// device becomes current. Only the newest answer of each kind is applied.
class MainMenuVC : public Screen
{
    Q_OBJECT
public:
    explicit MainMenuVC(QWidget *parent = nullptr);
    ~MainMenuVC() override;

    // The views of the home screen's layout.
    CurrentDevicePanel *infoView() const { return m_infoView; }
    QLabel *lblInfo() const;
    QLabel *deviceNameLabel() const;
    QLabel *outTimeLabel() const;
    QLabel *simBalanceLabel() const;
    QLabel *positioningLabel() const;
    QLabel *deviceListLabel() const;
    QLabel *userListLabel() const;
    QLabel *productManualLabel() const;
    QLabel *moreAppLabel() const;
    QLabel *dataReportLabel() const;
    QLabel *obdLabel() const;
    QLabel *settingLabel() const;
    // The entry whose label shows that text key ("positioning", "device_detail", ...).
    HomePageButton *entry(const QString &textKey) const { return m_entries.value(textKey); }
    Scrollboard *topBoard() const { return m_topBoard; }
    QPushButton *logoutButton() const { return m_logoutButton; }
    // The row the panel shows.
    std::optional<MobileDeviceAndLocation> currentDevice() const { return m_currentDevice; }

public Q_SLOTS:
    // The eight entries.
    void clickMonitor();
    void clickDeviceList();
    void clickDatas();
    void clickDeviceAlarm();
    void clickUsers();
    void clickSetting();
    void clickSIMBalance();
    void clickOBD();
    // A tap on the panel: as clickMonitor.
    void doTapGesture();
    void clickLogout();

public:
    // Asks for the device of that serial number (none: the account's first device) and makes it current.
    void loadCurrentDevice(const std::optional<QString> &serialNumber);
    void displayInfo(const MobileDeviceAndLocation &row);
    void loadMobileCartHistory(const QString &phoneNumber);
    void loadRemoteBoards();
    void uploadDeviceToken(const std::optional<QString> &token);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildEntries();
    void push(const QString &screenName, const QVariantMap &args = {});
    // The item the bar shows: the tab bar controller's inside one, else this screen's own.
    NavigationItem *barItem();

    CurrentDevicePanel *m_infoView;
    Scrollboard *m_topBoard = nullptr;
    QPushButton *m_logoutButton;
    QHash<QString, HomePageButton *> m_entries;
    std::optional<MobileDeviceAndLocation> m_currentDevice;
    // Generations of the requests under way: an answer older than the newest of its kind is dropped.
};
