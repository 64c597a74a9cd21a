#pragma once

#include "DeviceListVCDelegate.h"
#include "ObdRecords.h"
#include "Screen.h"

#include <QTimer>

#include <optional>

class QLabel;
class QPushButton;
class WaitingOverlay;

// The live state of one OBD vehicle (types 13 and 21): four readouts, two dials and four doors, loaded
// each time the screen comes into view and then every 60 s while it stays on screen, through failures.
//
// Each appearance is a visit: leaving stops the armed load, and an answer of a past visit still redraws
// the reading but arms nothing, so a device picked meanwhile is never polled beside the old one. An
// answer that says nothing (not JSON, no "d") is a failure and keeps the reading shown, as "d" null does.
class VehicleOBDVC : public Screen, public DeviceListVCDelegate
{
    Q_OBJECT
    Q_INTERFACES(DeviceListVCDelegate)
public:
    static constexpr int kReloadMs = 60000;
    static constexpr int kOverlayTimeoutMs = 8000;
    static constexpr int kPickerSelectType = 3;

    explicit VehicleOBDVC(QWidget *parent = nullptr);

    void setDeviceInfo(const std::optional<MobileDeviceAndLocation> &device) { m_deviceInfo = device; }
    const std::optional<MobileDeviceAndLocation> &deviceInfo() const { return m_deviceInfo; }
    const OBDInfo &obdInfo() const { return m_obdInfo; }

    // Tests shorten the poll.
    void setReloadInterval(int ms) { m_reloadTimer.setInterval(ms); }
    const QTimer &reloadTimer() const { return m_reloadTimer; }

    void chooseDevice(const MobileDeviceAndLocation &device) override;
    void selectOtherDevice();
    void doExamine();
    void doMoreInfo();
    void loadOBDInfo2();
    void obdInfoWillAppear();

    // Types 13 and 21 have a dashboard; no device counts as type 0.
    static bool isObdDevice(const std::optional<MobileDeviceAndLocation> &device);

    QLabel *valueLabel(int tag) const;
    QLabel *doorView(int tag) const;
    QLabel *rotateSpeedView() const { return m_rotateSpeedView; }
    QLabel *speedView() const { return m_speedView; }
    QPushButton *pickerButton() const { return m_pickerButton; }
    QPushButton *physicalExamination() const { return m_physicalExamination; }
    QPushButton *moreInfo() const { return m_moreInfo; }
    WaitingOverlay *hud() const { return m_hud; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString serialNumber() const;

    std::optional<MobileDeviceAndLocation> m_deviceInfo;
    OBDInfo m_obdInfo;
    QTimer m_reloadTimer;
    int m_visit = 0;

    QLabel *m_rotateSpeedView = nullptr;
    QLabel *m_speedView = nullptr;
    QPushButton *m_pickerButton = nullptr;
    QPushButton *m_physicalExamination = nullptr;
    QPushButton *m_moreInfo = nullptr;
    WaitingOverlay *m_hud = nullptr;
};
