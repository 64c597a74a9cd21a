#pragma once

#include "DeviceListRecords.h"
#include "Screen.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The plain geofence screen of one device: a radius in metres is typed and the device's fence is armed with
// it, or disarmed. It draws nothing; each command ends in an alert with its outcome. Without a device row
// there is nothing to arm, so both buttons stay disabled.
class ElectricRailVC : public Screen
{
    Q_OBJECT
public:
    explicit ElectricRailVC(QWidget *parent = nullptr);

    const std::optional<MobileDeviceAndLocation> &deviceInfo() const { return m_deviceInfo; }
    void setDeviceInfo(const std::optional<MobileDeviceAndLocation> &device);

    QLabel *rangeLabel() const { return m_rangeLabel; }
    QLineEdit *textField() const { return m_textField; }
    QPushButton *shefangBtn() const { return m_shefangBtn; }
    QPushButton *chefangBtn() const { return m_chefangBtn; }

public Q_SLOTS:
    void doShefang();
    void doChefang();

protected:
    void viewDidLoad() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString serialNumber() const;
    void updateButtons();

    QLabel *m_deviceLabel;
    QLabel *m_rangeLabel;
    QLineEdit *m_textField;
    QPushButton *m_shefangBtn;
    QPushButton *m_chefangBtn;
    std::optional<MobileDeviceAndLocation> m_deviceInfo;
};
