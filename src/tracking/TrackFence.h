#pragma once

#include "DeviceListRecords.h"
#include "DeviceRecords.h"

#include <QObject>

#include <memory>

// The current device's fence on the tracking map: the stored one read with the device record on each
// appearance, and arming (a circle of kArmRadius around the row's display position) and disarming. It
// draws nothing itself: it tells where a circle belongs and when the circles go. A failed load (an unreadable
// answer included) keeps the record held; a "d" without a record is a device without a stored fence.
class TrackFence : public QObject
{
    Q_OBJECT
public:
    static constexpr int kArmRadius = 500;   // metres

    using QObject::QObject;

    // Reads the record of the last chosen device; a blank serial number asks nothing and tells noDevice().
    void load();
    // A load under way draws nothing when it ends.
    void invalidate();
    // The record of the last load; none before it.
    const std::shared_ptr<Device> &deviceDetail() const { return m_deviceDetail; }

    // Arms around the row's display position, or disarms; nothing goes out without a row.
    void arm(const std::optional<MobileDeviceAndLocation> &row);
    void disarm(const std::optional<MobileDeviceAndLocation> &row);

Q_SIGNALS:
    void noDevice();
    void loadFailed();
    void circleDue(double latitude, double longitude, double radius);
    // A load went out (the circles of the one before go), or the fence was disarmed.
    void circlesGone();

private:
    std::shared_ptr<Device> m_deviceDetail;
    quint64 m_generation = 0;
};
