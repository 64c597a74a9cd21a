/*
 * Loads the chosen device's stored fence, and arms or disarms a fence around a row's position,
 * reporting through signals where a circle belongs and when circles go. load() reads the device
 * record through TrackingRequests::deviceDetail and tags its answer with a generation number.
 * invalidate() raises that number, so an answer or a queued draw from an older load is dropped.
 * arm() and disarm() send through GeofenceCommand and hold the object only by a QPointer, so a
 * reply that comes after deletion emits nothing.
 */
#include "TrackFence.h"

#include "DeviceReaders.h"
#include "GeofenceCommand.h"
#include "HelperSettings.h"
#include "ServiceAnswer.h"
#include "Singleton.h"
#include "TrackingLogging.h"
#include "TrackingRequests.h"
#include "ValueKinds.h"

#include <QPointer>
#include <QTimer>

void TrackFence::load()
{
    const QString serialNumber = Singleton::shared().lastSerialnumber();
    // A serial number the helper rejects ends the load here with noDevice(), before any old circle
    // is cleared or a request is sent.
    if (!Helper::isNOTStringNullOrWhitespace(std::optional<QString>(serialNumber))) {
        Q_EMIT noDevice();
        return;
    }
    // The previous load's circles go before the request leaves, so a failed or fenceless answer
    // leaves none on the map.
    Q_EMIT circlesGone();
    // Only the newest load may draw: an older answer, or a circle queued by one, is dropped.
    const quint64 generation = ++m_generation;
    TrackingRequests::deviceDetail(serialNumber)
        .read(this, &ServiceAnswer::readableBy<&Tool::readDeviceDetailFromJson>, [this, generation](const auto &result) {
            if (!result.ok()) {
                qCDebug(lcTracking) << "fence load failed:" << result.call.errorText;
                Q_EMIT loadFailed();
                return;
            }
            // The held record is replaced even when it carries no fence; only a failed answer,
            // which returned above, keeps the older one.
            m_deviceDetail = *result.value;
            // A null record or a width below 1 means no stored fence: gfWidth 0 draws nothing,
            // while gfWidth 300 queues a circle of radius 300.
            const int radius = m_deviceDetail ? ValueKinds::integer(m_deviceDetail->gfWidth) : 0;
            if (radius < 1)
                return;
            const double latitude = ValueKinds::real(m_deviceDetail->gfOffsetLat);
            const double longitude = ValueKinds::real(m_deviceDetail->gfOffsetLng);
            // Drawn after the handler has returned, as the stored fence always was.
            QTimer::singleShot(0, this, [this, generation, latitude, longitude, radius] {
                // The generation is checked again because an invalidate() or a newer load() can
                // run between the answer's handler and this zero-delay timer.
                if (generation == m_generation)
                    Q_EMIT circleDue(latitude, longitude, radius);
            });
        });
}

void TrackFence::invalidate()
{
    // Raising the generation makes every pending answer and queued circle of earlier loads fail
    // the comparison in load(), so none of them draws.
    ++m_generation;
    ServiceRequest::invalidate(this, TrackingRequests::kDeviceDetail);
}

void TrackFence::arm(const std::optional<MobileDeviceAndLocation> &row)
{
    // Before the first row there is no serial number to send and no position to centre on.
    if (!row) {
        qCDebug(lcTracking) << "arming before the first row: nothing sent";
        return;
    }
    // The reply may come after this object is deleted; the QPointer is null then and the callback
    // emits nothing.
    const QPointer<TrackFence> self(this);
    // The position is copied now because the row is only borrowed for this call.
    const double latitude = ValueKinds::real(row->OffsetLat);
    const double longitude = ValueKinds::real(row->OffsetLng);
    GeofenceCommand::send(true, ValueKinds::display(row->Serialnumber), kArmRadius, [self, latitude, longitude](bool succeeded) {
        // A position of exactly 0,0 counts as unknown: the command still goes out, but no circle
        // is drawn.
        if (succeeded && self && (latitude != 0.0 || longitude != 0.0))
            Q_EMIT self->circleDue(latitude, longitude, double(kArmRadius));
    });
}

void TrackFence::disarm(const std::optional<MobileDeviceAndLocation> &row)
{
    if (!row) {
        qCDebug(lcTracking) << "disarming before the first row: nothing sent";
        return;
    }
    const QPointer<TrackFence> self(this);
    // Disarming sends width 0, and on success every circle goes, not only the arm circle.
    GeofenceCommand::send(false, ValueKinds::display(row->Serialnumber), 0, [self](bool succeeded) {
        if (succeeded && self)
            Q_EMIT self->circlesGone();
    });
}
