#pragma once

#include "AlertBox.h"
#include "CommandPopup.h"
#include "CustomPullToRefreshDelegate.h"
#include "DeviceFamilies.h"
#include "DeviceListRecords.h"
#include "DeviceListVCDelegate.h"
#include "DeviceRecords.h"
#include "Screen.h"
#include "ToggleSwitch.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class CustomPullToRefresh;
class GroupedTableView;
class TableRowView;
class WaitingOverlay;

// The menu of one device: its address, the information rows every device has and the operation rows of
// its family. Each appearance loads the device's record ("GetDeviceDetial"); the command popups get that
// very record and write what they sent into it. Opened with a list row, or without one it takes the
// stored current device; the bar button picks another device.
class DeviceDetailVC : public Screen, public DeviceListVCDelegate, public CustomPullToRefreshDelegate
{
    Q_OBJECT
    Q_INTERFACES(DeviceListVCDelegate)
public:
    static constexpr int kRowHeight = 68;
    static constexpr int kOverlayTimeoutMs = 8000;
    static constexpr int kIgnoredPullMs = 600;
    static constexpr int kGpsSwitchTag = 601;

    enum Section { CurrentAddress = 0, Information = 1, Operation = 2 };

    explicit DeviceDetailVC(const std::optional<MobileDeviceAndLocation> &deviceInfo = std::nullopt,
                            QWidget *parent = nullptr);
    ~DeviceDetailVC() override;

    const std::optional<MobileDeviceAndLocation> &deviceInfo() const { return m_deviceInfo; }
    void setDeviceInfo(const std::optional<MobileDeviceAndLocation> &deviceInfo) { m_deviceInfo = deviceInfo; }
    std::shared_ptr<Device> deviceDetail() const { return m_deviceDetail; }
    void setDeviceDetail(std::shared_ptr<Device> deviceDetail) { m_deviceDetail = std::move(deviceDetail); }

    // Also while the table still shows the loading row: it is rebuilt a turn of the event loop after the answer.
    bool isLoading() const { return m_isLoading || m_tableShowsLoading; }
    int commandType() const { return m_commandType; }
    QStringList publicOperate() const { return m_publicOperate; }
    QStringList operateList() const { return m_operateList; }
    GroupedTableView *tableView() const { return m_tv; }
    CustomPullToRefresh *pullToRefresh() const { return m_refreshControl; }
    // The popup of kind opened last, while it lives.
    CommandPopup *popup(PopupKind kind) const { return m_popups.value(int(kind)); }
    // The screen pushed last under name (a screen-table name or an information screen's), while it lives.
    Screen *openedScreen(const QString &name) const { return m_screens.value(name); }
    ToggleSwitch *gpsSwitch() const { return m_gpsSwitch; }
    AlertBox *confirmationAlert() const { return m_confirmationAlert; }

    void chooseDevice(const MobileDeviceAndLocation &device) override;
    void customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction) override;
    void notice_recover();
    void selectOtherDevice();
    void didSelectRow(int section, int row);
    // The confirmation alert's delegate: index 1 sends the waiting command; any index clears it.
    void alertViewClicked(int buttonIndex);
    // The GPS switch moved to on.
    void switchBtnValueChanged(bool on);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loadDeviceOperate();
    void loadDeciveDetail();
    void loadDevice();
    void refresh();
    void reloadTable();
    void addOperationSection();
    TableRowView *menuRow(const QString &text, const QString &image);
    int rowsTypeId() const;
    int detailTypeId() const;
    QString shownSerialnumber() const;

    void openInformation(int row);
    void doSomeOperate(int row);
    void openPopup(PopupKind kind);
    void pushScreen(const DeviceFamilies::RowAction &action);
    void confirmCommand(int code);
    void sendOneShot(int code);
    void changeGPSState(bool on);
    bool recordGpsOn() const;

    std::optional<MobileDeviceAndLocation> m_deviceInfo;
    std::shared_ptr<Device> m_deviceDetail;
    bool m_isLoading = true;
    bool m_tableShowsLoading = false;
    bool m_isLoadOver = false;
    QStringList m_publicOperate;
    QStringList m_publicKeys;   // the rows' string keys, their objectNames
    QStringList m_imageForPublic;
    QStringList m_operateList;
    QStringList m_operateKeys;
    QStringList m_imageForOperate;
    int m_commandType = -1;
    bool m_gpsPending = false;

    GroupedTableView *m_tv;
    CustomPullToRefresh *m_refreshControl = nullptr;
    WaitingOverlay *m_hud = nullptr;
    QTimer m_endIgnoredPull;
    QHash<int, QPointer<CommandPopup>> m_popups;   // by PopupKind
    QHash<QString, QPointer<Screen>> m_screens;
    QPointer<ToggleSwitch> m_gpsSwitch;
    QPointer<AlertBox> m_confirmationAlert;
};
