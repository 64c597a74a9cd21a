/*
 * Wraps one position source and passes its fixes on as didUpdateLocation, with the fix reported
 * before it, and its errors on as didFail text. The source comes from a factory that can be set
 * process-wide, or else from createDefaultSource(). Fixes are dropped until updates are started.
 * With a distance filter set, a fix closer than the filter to the last reported one is dropped as
 * well. The demo drive is an NMEA replay set to loop.
 */
#include "LocationService.h"

#include "NmeaLocationSource.h"

Q_LOGGING_CATEGORY(lcLocation, "vg.location", QtWarningMsg)

namespace {

LocationService::SourceFactory &sourceFactory()
{
    // Empty unless setSourceFactory() was called, in which case the constructor falls back to
    // createDefaultSource().
    static LocationService::SourceFactory factory;
    return factory;
}

QGeoPositionInfoSource *demoDrive(const QString &fileName, QObject *parent)
{
    auto *source = new NmeaLocationSource(fileName, parent);
    // Looping keeps positions coming after the recorded drive ends.
    source->setLooping(true);
    return source;
}

QString errorText(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return QStringLiteral("access to the position was refused");
    case QGeoPositionInfoSource::ClosedError:
        return QStringLiteral("positioning was switched off");
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return QStringLiteral("no position in time");
    case QGeoPositionInfoSource::NoError:
        return {};
    case QGeoPositionInfoSource::UnknownSourceError:
        break;
    }
    return QStringLiteral("positioning failed");
}

} // namespace

LocationService::LocationService(QObject *parent)
    : QObject(parent)
{
    const SourceFactory &factory = sourceFactory();
    // Either path may give no source; attach() then leaves m_source empty, and
    // startUpdatingLocation() reports didFail.
    attach(factory ? factory(this) : createDefaultSource(this));
}

LocationService::LocationService(QGeoPositionInfoSource *source, QObject *parent)
    : QObject(parent)
{
    // Reparented so the source is deleted along with this service.
    if (source)
        source->setParent(this);
    attach(source);
}

LocationService::~LocationService()
{
    // Stops only updates that this service started.
    if (m_source && m_updating)
        m_source->stopUpdates();
}

void LocationService::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

QGeoPositionInfoSource *LocationService::createDefaultSource(QObject *parent)
{
    // "nmea" replays the built-in demo drive, and "nmea:/tmp/drive.txt" replays that file, since
    // mid(5) drops the prefix. "platform" insists on the system source and gives none without it.
    // Anything else, including no setting, tries the system source and then the demo drive.
    const QString choice = qEnvironmentVariable("VG_LOCATION_SOURCE").trimmed();
    if (choice == QLatin1String("nmea"))
        return demoDrive(QString::fromLatin1(NmeaLocationSource::kDemoDrive), parent);
    if (choice.startsWith(QLatin1String("nmea:")))
        return demoDrive(choice.mid(5), parent);
    if (QGeoPositionInfoSource *platform = QGeoPositionInfoSource::createDefaultSource(parent))
        return platform;
    if (choice == QLatin1String("platform")) {
        qCWarning(lcLocation) << "no positioning source on this system";
        return nullptr;
    }
    qCInfo(lcLocation) << "no positioning source on this system; replaying the demo drive";
    return demoDrive(QString::fromLatin1(NmeaLocationSource::kDemoDrive), parent);
}

void LocationService::attach(QGeoPositionInfoSource *source)
{
    m_source = source;
    if (!source)
        return;
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, &LocationService::receive);
    connect(source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
        // A NoError report carries nothing to pass on.
        if (error == QGeoPositionInfoSource::NoError)
            return;
        qCDebug(lcLocation) << "source error" << error;
        Q_EMIT didFail(errorText(error));
    });
}

void LocationService::setDistanceFilter(double metres)
{
    // Zero or a negative distance switches the filter off and is stored as kDistanceFilterNone.
    m_distanceFilter = metres > 0 ? metres : kDistanceFilterNone;
}

void LocationService::setBestAccuracy()
{
    if (m_source)
        m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
}

void LocationService::startUpdatingLocation()
{
    if (!m_source) {
        Q_EMIT didFail(QStringLiteral("no positioning source"));
        return;
    }
    m_updating = true;
    m_source->startUpdates();
}

void LocationService::stopUpdatingLocation()
{
    m_updating = false;
    if (m_source)
        m_source->stopUpdates();
}

void LocationService::receive(const QGeoPositionInfo &info)
{
    if (!m_updating || !info.isValid() || !info.coordinate().isValid())
        return;
    // With a 50 m filter, a fix 30 m from the last reported one is dropped and m_location keeps
    // the older fix, so slow drift builds up until it passes 50 m.
    if (m_location && m_distanceFilter > 0
        && m_location->coordinate().distanceTo(info.coordinate()) < m_distanceFilter)
        return;
    // Empty for the first fix reported.
    const std::optional<QGeoPositionInfo> previous = m_location;
    m_location = info;
    Q_EMIT didUpdateLocation(info, previous);
}
