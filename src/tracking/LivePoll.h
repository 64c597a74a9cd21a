#pragma once

#include "DeviceListRecords.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

// The tracking screen's live poll: the current device's row every 10 s, one request at a time. An answer
// with a row is handed on and counted; a failed exchange is tried again; an empty page or an answer that
// cannot be read ends the chain. The next poll is armed only while isShown() holds when the answer comes.
class LivePoll : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 10000;

    LivePoll(std::function<bool()> isShown, QObject *parent = nullptr);

    // Asks now for the row of the last chosen device (Singleton::lastSerialnumber); a blank serial number
    // asks nothing and tells noDevice().
    void load();
    // No next poll, and an answer under way is dropped.
    void stop();

    // The row of the latest successful poll; none until the first.
    const std::optional<MobileDeviceAndLocation> &deviceInfo() const { return m_deviceInfo; }
    // Successful polls so far; never reset.
    int fetchCount() const { return m_fetchCount; }
    const QTimer &timer() const { return m_timer; }

Q_SIGNALS:
    // A row came; fetchCount() counts it once the receivers have returned.
    void rowArrived(const MobileDeviceAndLocation &row);
    void noDevice();

private:
    void answered(const std::optional<MobileDeviceAndLocation> &row, bool failed);

    std::function<bool()> m_isShown;
    std::optional<MobileDeviceAndLocation> m_deviceInfo;
    int m_fetchCount = 0;
    QTimer m_timer;
};
