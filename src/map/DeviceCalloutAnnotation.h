#pragma once

#include "MapAnnotation.h"

// Where the device callout stands: the coordinate of the selected device marker. It has no texts.
class DeviceCalloutAnnotation : public MapAnnotation
{
    Q_OBJECT
public:
    DeviceCalloutAnnotation(double latitude, double longitude, QObject *parent = nullptr);

    QGeoCoordinate coordinate() const override { return QGeoCoordinate(m_latitude, m_longitude); }
    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    void setLatitude(double latitude);
    void setLongitude(double longitude);

private:
    double m_latitude;
    double m_longitude;
};
