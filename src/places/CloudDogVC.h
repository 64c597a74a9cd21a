#pragma once

#include "DeviceListRecords.h"
#include "LocationService.h"
#include "Screen.h"
#include "SpeedLimitViewController.h"

#include <QGeoPositionInfo>
#include <QPointer>
#include <QStringList>

#include <optional>

class QScrollArea;

// The camera types of a report, for the device chosen on the speed-camera screen: a grid of one cell
// (the label list has one entry, standing for type "1"). A tap starts following the phone's position
// and opens the speed-limit screen with the type and the last fix.
class CloudDogVC : public Screen
{
    Q_OBJECT
public:
    explicit CloudDogVC(QWidget *parent = nullptr);

    static QStringList idArray();

    void setDeviceInfo(const MobileDeviceAndLocation &device) { m_deviceInfo = device; }
    const std::optional<MobileDeviceAndLocation> &deviceInfo() const { return m_deviceInfo; }
    const QStringList &labelArray() const { return m_labelArray; }
    LocationService *locManagerDog() const { return m_locManagerDog; }
    SpeedLimitViewController *speedLim() const { return m_speedLim; }
    QString latitude() const { return m_latitude; }
    QString longitude() const { return m_longitude; }

public Q_SLOTS:
    void imageViewTouch(int index);
    void enterController();
    void upstarLBS();

protected:
    void viewDidLoad() override;

private:
    SpeedLimitViewController *reusedSpeedLimit();
    void didUpdateToLocation(const QGeoPositionInfo &location);
    // The fix as the speed-limit screen keeps it (the two texts crosswise).
    void handOverPosition(SpeedLimitViewController *screen) const;

    std::optional<MobileDeviceAndLocation> m_deviceInfo;
    QStringList m_labelArray;
    QString m_idStr;
    qint64 m_idInt = 0;
    QString m_labelStr;
    QString m_latitude;
    QString m_longitude;
    std::optional<QGeoCoordinate> m_fix;
    QPointer<LocationService> m_locManagerDog;
    QPointer<SpeedLimitViewController> m_speedLim;
    QScrollArea *m_scrollView = nullptr;
};
