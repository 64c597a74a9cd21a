/*
 * Asks for the current device's row and re-arms a single-shot timer from each answer, so at most
 * one poll is pending. stop() disarms the timer and invalidates a device list request under way.
 * answered() decides the chain: a row is stored, signalled and counted; a failed exchange
 * schedules a retry; no row, or an unreadable answer, ends it.
 */
#include "LivePoll.h"

#include "DeviceListReaders.h"
#include "HelperSettings.h"
#include "Singleton.h"
#include "TrackingLogging.h"
#include "TrackingRequests.h"

LivePoll::LivePoll(std::function<bool()> isShown, QObject *parent)
    : QObject(parent)
    , m_isShown(std::move(isShown))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LivePoll::load);
}

void LivePoll::load()
{
    // A direct call cancels any armed poll, so two polls never run side by side.
    m_timer.stop();
    const QString serialNumber = Singleton::shared().lastSerialnumber();
    if (!Helper::isNOTStringNullOrWhitespace(std::optional<QString>(serialNumber))) {
        Q_EMIT noDevice();
        return;
    }
    TrackingRequests::deviceRow(serialNumber)
        .read(this, &Tool::readDeviceListFromJson,
              [this](const ServiceRequest::Result<EasyUIDataGrid<MobileDeviceAndLocation>> &result) {
                  if (result.ok()) {
                      const QList<MobileDeviceAndLocation> &rows = result.value->rows;
                      answered(rows.isEmpty() ? std::nullopt : std::optional(rows.first()), false);
                      return;
                  }
                  qCDebug(lcTracking) << "poll failed:" << result.call.errorText;
                  // An answer that came but cannot be read ends the polling, as an empty page does.
                  answered(std::nullopt, result.failure() != ServiceCall::Failure::Unreadable);
              });
}

void LivePoll::stop()
{
    m_timer.stop();
    ServiceRequest::invalidate(this, TrackingRequests::kDeviceList);
}

void LivePoll::answered(const std::optional<MobileDeviceAndLocation> &row, bool failed)
{
    if (row) {
        m_deviceInfo = row;
        Q_EMIT rowArrived(*row);
        ++m_fetchCount;
    } else if (!failed) {
        // No row and no failure: nothing is stored and no next poll is armed.
        return;
    }
    // Checked when the answer lands, so a screen that went away meanwhile ends the chain.
    if (m_isShown())
        m_timer.start(kPollIntervalMs);
}
