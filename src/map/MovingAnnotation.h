#pragma once

#include "MapAnnotation.h"
#include "MapPath.h"

#include <QTimer>

#include <memory>

// The annotation of a moving device: it stands at a map point of its track (MapPath) and carries the
// device's name and address. The tracking screen moves it and announces each move with "Object Moved
// Notification"; it can also walk its own path, one point a second, on the main thread's timer.
class MovingAnnotation : public MapAnnotation
{
    Q_OBJECT
public:
    static constexpr int kStepIntervalMs = 1000;

    // Without a path: the owner sets the location itself.
    explicit MovingAnnotation(QObject *parent = nullptr);
    // Stands at the path's first point.
    explicit MovingAnnotation(std::shared_ptr<MapPath> path, QObject *parent = nullptr);
    ~MovingAnnotation() override;

    QGeoCoordinate coordinate() const override;
    MapPoint mapPoint() const override { return m_currentLocation; }
    QString title() const override { return m_deviceName; }
    QString subtitle() const override { return m_address; }

    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString &name, const QString &address);

    std::shared_ptr<MapPath> path() const { return m_path; }
    void setPath(std::shared_ptr<MapPath> path) { m_path = std::move(path); }

    MapPoint currentLocation() const { return m_currentLocation; }
    // Moves the annotation; announces nothing (the mover posts the notification).
    void setCurrentLocation(MapPoint location);

    bool isMoving() const { return m_isMoving; }
    double distanceTravelled() const { return m_distanceTravelled; }

    // The timed walk from the path's second point to its last one (points the path gains meanwhile are
    // walked too): a move and "Object Moved Notification" per point, kStepIntervalMs apart, then "Object
    // Reached End of Path Notification". A start during a walk begins the walk again.
    void start();
    void startTracking();
    // isMoving becomes false; a walk under way goes on to its end.
    void stop();
    bool isWalking() const { return m_walkTimer.isActive() || m_walkPending; }

    // Tests shorten the step.
    void setStepInterval(int milliseconds) { m_walkTimer.setInterval(milliseconds); }

private:
    void walkStep();
    void finishWalk();

    QString m_deviceName;
    QString m_address;
    std::shared_ptr<MapPath> m_path;
    MapPoint m_currentLocation;
    bool m_isMoving = false;
    double m_distanceTravelled = 0.0;
    qint64 m_startIndex = 0;
    qint64 m_walkIndex = 0;
    bool m_walkPending = false;
    QTimer m_walkTimer;
};
