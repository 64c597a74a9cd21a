#pragma once

#include "MapAnnotation.h"

#include <memory>

// The plain map marker: a fixed coordinate with a title and a subtitle (places, route steps, speed
// cameras). The map draws its standard pin for it.
class Annotation : public MapAnnotation
{
    Q_OBJECT
public:
    explicit Annotation(const QGeoCoordinate &coordinate, QObject *parent = nullptr);
    static std::shared_ptr<Annotation> initWithCoordinate2D(const QGeoCoordinate &coordinate);

    QGeoCoordinate coordinate() const override { return m_coordinate; }
    QString title() const override { return m_title; }
    QString subtitle() const override { return m_subtitle; }
    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);

private:
    const QGeoCoordinate m_coordinate;
    QString m_title;
    QString m_subtitle;
};
