/*
 * Moves a device annotation over its track and reports each position through the default
 * NotificationCenter. startTracking makes the first move at once, and a QTimer makes each later
 * move, one interval apart. The timer calls walkStep, which reads the path's point count again on
 * every tick, so points appended during a walk are still reached. finishWalk stops the timer and
 * posts the end notice. Nothing resets m_distanceTravelled, so it keeps adding up across walks.
 */
#include "MovingAnnotation.h"

#include "NotificationCenter.h"

namespace {

const QString kObjectMoved = QStringLiteral("Object Moved Notification");
const QString kReachedEnd = QStringLiteral("Object Reached End of Path Notification");

} // namespace

MovingAnnotation::MovingAnnotation(QObject *parent)
    : MapAnnotation(parent)
{
    m_walkTimer.setInterval(kStepIntervalMs);
    connect(&m_walkTimer, &QTimer::timeout, this, &MovingAnnotation::walkStep);
}

// Delegates to the other constructor first, so the timer is wired before the path is set. An empty
// or null path leaves m_currentLocation at its default.
MovingAnnotation::MovingAnnotation(std::shared_ptr<MapPath> path, QObject *parent)
    : MovingAnnotation(parent)
{
    m_path = std::move(path);
    if (m_path && m_path->pointCount() > 0)
        m_currentLocation = m_path->points()[0];
}

MovingAnnotation::~MovingAnnotation() = default;

QGeoCoordinate MovingAnnotation::coordinate() const
{
    // The map point is converted on every call, so the coordinate always follows the latest
    // setCurrentLocation.
    const auto [latitude, longitude] = MapProjection::toCoordinate(m_currentLocation);
    return QGeoCoordinate(latitude, longitude);
}

void MovingAnnotation::setDeviceName(const QString &name, const QString &address)
{
    m_deviceName = name;
    m_address = address;
    Q_EMIT textsChanged();
}

void MovingAnnotation::setCurrentLocation(MapPoint location)
{
    m_currentLocation = location;
    Q_EMIT coordinateChanged();
}

void MovingAnnotation::start()
{
    startTracking();
}

void MovingAnnotation::startTracking()
{
    m_isMoving = true;
    m_walkTimer.stop();
    // Each walk begins at the point after m_startIndex. m_walkPending keeps isWalking true during
    // this first, synchronous step, before the timer runs.
    m_walkIndex = m_startIndex + 1;
    m_walkPending = true;
    walkStep();
}

void MovingAnnotation::stop()
{
    // Only the flag: the walk runs to its end, as a walk always has.
    m_isMoving = false;
}

void MovingAnnotation::walkStep()
{
    const std::uint64_t count = m_path ? m_path->pointCount() : 0;
    // Covers a null path, an empty path and a walk past the last point. A path of one point
    // therefore posts the end notice from inside startTracking.
    if (m_walkIndex < 1 || std::uint64_t(m_walkIndex) >= count) {
        finishWalk();
        return;
    }
    const MapPoint *points = m_path->points();
    setCurrentLocation(points[m_walkIndex]);
    // Adds the metres of the leg just taken. With three points, the first step walks leg 0→1 right
    // away, the next tick walks leg 1→2, and the tick after that finds the index equal to the
    // count and finishes, one interval after the last move.
    m_distanceTravelled += MapProjection::metersBetween(points[m_walkIndex], points[m_walkIndex - 1]);
    ++m_walkIndex;
    if (!m_walkTimer.isActive())
        m_walkTimer.start();
    NotificationCenter::defaultCenter().post(kObjectMoved, this);
}

void MovingAnnotation::finishWalk()
{
    m_walkTimer.stop();
    m_walkPending = false;
    NotificationCenter::defaultCenter().post(kReachedEnd, this);
}
