/*
 * Holds the callout's coordinate as separate latitude and longitude; each setter stores its value
 * and emits coordinateChanged even when the value is unchanged, so setting both emits twice.
 */
#include "DeviceCalloutAnnotation.h"

DeviceCalloutAnnotation::DeviceCalloutAnnotation(double latitude, double longitude, QObject *parent)
    : MapAnnotation(parent)
    , m_latitude(latitude)
    , m_longitude(longitude)
{
}

void DeviceCalloutAnnotation::setLatitude(double latitude)
{
    m_latitude = latitude;
    Q_EMIT coordinateChanged();
}

void DeviceCalloutAnnotation::setLongitude(double longitude)
{
    m_longitude = longitude;
    Q_EMIT coordinateChanged();
}
