/*
 * Keeps a repeating driving-route search from the phone to the device while routing is on.
 * doDirect turns routing on and searches at once. Each search reads the phone's fix and the device
 * row through callbacks, asks the search client, and arms a single-shot repeat. Each answer clears
 * the previous step markers, emits each path and the first instruction, and starts a timer that
 * hides that instruction. endNavigation stops the repeat, and a missing fix or row ends routing
 * before anything is asked.
 */
#include "RouteToDevice.h"

#include "PlaceSearchClient.h"
#include "RouteDrawing.h"
#include "TrackingLogging.h"
#include "ValueKinds.h"

#include <utility>

RouteToDevice::RouteToDevice(PhonePosition phone, DeviceRow device, QObject *parent)
    : QObject(parent)
    , m_phone(std::move(phone))
    , m_device(std::move(device))
    , m_search(new PlaceSearchClient(this))
{
    connect(m_search, &PlaceSearchClient::routeAnswered, this, &RouteToDevice::applyNavigationRoute);
    m_navigationRepeat.setSingleShot(true);
    m_navigationRepeat.setInterval(kNavigationRepeatMs);
    connect(&m_navigationRepeat, &QTimer::timeout, this, &RouteToDevice::mapSearchNavigation);
    m_navigationLabelHide.setSingleShot(true);
    m_navigationLabelHide.setInterval(kNavigationLabelMs);
    connect(&m_navigationLabelHide, &QTimer::timeout, this, &RouteToDevice::hiddenNavigationLabel);
}

void RouteToDevice::doDirect()
{
    // A second tap while routing is on does nothing, so it never starts a second repeat chain.
    if (m_isNavigation)
        return;
    m_isNavigation = true;
    mapSearchNavigation();
}

void RouteToDevice::endNavigation()
{
    m_isNavigation = false;
    m_navigationRepeat.stop();
    Q_EMIT stepsGone();
}

void RouteToDevice::mapSearchNavigation()
{
    // A repeat that fires after routing ended asks nothing.
    if (!m_isNavigation)
        return;
    const QGeoCoordinate fix = m_phone();
    if (!fix.isValid()) {
        // Without a fix nothing is asked; the button is free for another try.
        endNavigation();
        Q_EMIT positionFailed();
        return;
    }
    const std::optional<MobileDeviceAndLocation> row = m_device();
    if (!row) {
        // No row yet: the poll brings one, and the button then asks for the route.
        endNavigation();
        Q_EMIT rowWanted();
        return;
    }
    const QGeoCoordinate phone(fix.latitude(), fix.longitude());
    // The device's position is taken from the row's offset coordinates.
    const QGeoCoordinate device(ValueKinds::real(row->OffsetLat), ValueKinds::real(row->OffsetLng));
    m_search->searchRoute(PlaceSearchRequest::RouteKind::Driving, phone, device);
    Q_EMIT searchedFrom(phone);
    // The single-shot repeat is rearmed after each search, so searches stay one interval apart
    // until endNavigation stops it.
    m_navigationRepeat.start();
}

void RouteToDevice::applyNavigationRoute(const PlaceSearchRequest &, const Route &route)
{
    // An answer that arrives after routing ended draws nothing.
    if (!m_isNavigation || route.paths.isEmpty())
        return;
    // Each answer replaces the markers of the one before.
    Q_EMIT stepsGone();
    for (const RoutePath &routePath : route.paths) {
        // m_stepList ends up holding the instructions of the answer's last path.
        m_stepList = RouteDrawing::instructions(routePath);
        Q_EMIT pathDue(routePath);
    }
    // A route with no instructions hides any instruction still showing.
    if (m_stepList.isEmpty()) {
        hiddenNavigationLabel();
        return;
    }
    Q_EMIT instructionDue(m_stepList.first());
    // The first instruction hides after kNavigationLabelMs, unless a later answer restarts the
    // timer.
    m_navigationLabelHide.start();
    qCDebug(lcTracking) << "route to the device:" << route.paths.size() << "paths";
}

void RouteToDevice::hiddenNavigationLabel()
{
    // Stopping the timer here covers the case where the label is hidden directly, before the timer
    // fires.
    m_navigationLabelHide.stop();
    Q_EMIT instructionGone();
}
