#pragma once

#include "DeviceListVCDelegate.h"
#include "DeviceRecords.h"
#include "ReportRecords.h"
#include "Screen.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class GroupedTableView;
class QPushButton;
class ToggleSwitch;
class WaitingOverlay;

// The alarm switches and the latest alarms of an OBD device (types 13 and 21). Each switch change sends the
// device's whole vehicle option set ("SetKVD913DOpt"); a refused change puts the switch, the option set and
// the record back.
//
// The option set is only ever the shown device's own: the switches are enabled only while a detail answer
// of that device is held, and a device change (picked, or refused as not OBD) clears the record, the
// option set, the alarms and the title. Answers for a device no longer shown are dropped.
class SecuritySettingVC : public Screen, public DeviceListVCDelegate
{
    Q_OBJECT
    Q_INTERFACES(DeviceListVCDelegate)
public:
    static constexpr int kOverlayTimeoutMs = 8000;
    static constexpr int kPickerSelectType = 3;
    static constexpr int kAlarmPageSize = 5;
    static constexpr int kRowHeight = 45;
    static constexpr int kFirstSwitchTag = 10;
    enum Section { AlarmTypes, RecentAlarms };

    explicit SecuritySettingVC(QWidget *parent = nullptr);

    // Set by the creator before the screen is shown; none when there is no stored current device.
    void setDeviceInfo(const std::optional<MobileDeviceAndLocation> &device) { m_deviceInfo = device; }
    const std::optional<MobileDeviceAndLocation> &deviceInfo() const { return m_deviceInfo; }
    const std::shared_ptr<Device> &deviceDetail() const { return m_deviceDetail; }
    const QJsonObject &settingDic() const { return m_settingDic; }
    const QList<RepAlarmInfo> &alarmInfoList() const { return m_alarmInfoList; }
    const QStringList &typeList() const { return m_typeList; }
    const QStringList &imageList() const { return m_imageList; }

    GroupedTableView *tableView() const { return m_tableView; }
    // The switch of row 0-3 (tag 10-13); none before the table is built.
    ToggleSwitch *switchView(int row) const;
    QPushButton *pickerButton() const { return m_pickerButton; }
    WaitingOverlay *hud() const { return m_hud; }

    void chooseDevice(const MobileDeviceAndLocation &device) override;
    void selectOtherDevice();
    void loadDeciveDetail();
    void searchAlarmInfo();
    void switchValueChanged(ToggleSwitch *sender);

    static bool isObdDevice(const std::optional<MobileDeviceAndLocation> &device);

protected:
    void viewDidLoad() override;

private:
    void showDevice();
    void reloadData();
    void didSelectRow(int section, int row);
    void restoreSwitch(int index, bool on);
    QString serialNumber() const;

    std::optional<MobileDeviceAndLocation> m_deviceInfo;
    std::shared_ptr<Device> m_deviceDetail;
    QJsonObject m_settingDic;
    QList<RepAlarmInfo> m_alarmInfoList;
    QStringList m_typeList;
    QStringList m_imageList;
    // Counts the devices shown; an answer for an earlier one is dropped.
    int m_shown = 0;

    GroupedTableView *m_tableView = nullptr;
    QPushButton *m_pickerButton = nullptr;
    WaitingOverlay *m_hud = nullptr;
};
