#pragma once

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcLocation)

// The phone's position for the screens: a positioning source with our own distance filter (a new
// position is reported only once it lies at least distanceFilter metres from the last one reported).
// Where the source comes from: the factory tests install, else createDefaultSource.
class LocationService : public QObject
{
    Q_OBJECT
public:
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;

    static constexpr double kDistanceFilterNone = 0.0;
    static constexpr double kDefaultDistanceFilter = 5.0;   // metres

    explicit LocationService(QObject *parent = nullptr);
    // Takes source over.
    explicit LocationService(QGeoPositionInfoSource *source, QObject *parent = nullptr);
    ~LocationService() override;

    // Sources of services made from now on; an empty factory restores the default.
    static void setSourceFactory(SourceFactory factory);
    // VG_LOCATION_SOURCE chooses: "platform" (QtPositioning's default source), "nmea" (the demo drive,
    // looping) or "nmea:<file>". Unset: the platform's source where there is one, else the demo drive.
    static QGeoPositionInfoSource *createDefaultSource(QObject *parent);

    QGeoPositionInfoSource *source() const { return m_source; }

    double distanceFilter() const { return m_distanceFilter; }
    void setDistanceFilter(double metres);
    // Every positioning method the source has (satellites included).
    void setBestAccuracy();

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return m_updating; }

    // The last position reported.
    std::optional<QGeoPositionInfo> location() const { return m_location; }

Q_SIGNALS:
    void didUpdateLocation(const QGeoPositionInfo &location, const std::optional<QGeoPositionInfo> &previous);
    void didFail(const QString &reason);

private:
    void attach(QGeoPositionInfoSource *source);
    void receive(const QGeoPositionInfo &info);

    QPointer<QGeoPositionInfoSource> m_source;
    double m_distanceFilter = kDefaultDistanceFilter;
    bool m_updating = false;
    std::optional<QGeoPositionInfo> m_location;
};
