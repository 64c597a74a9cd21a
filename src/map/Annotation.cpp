/*
 * Holds a fixed coordinate and two texts for a map marker; either setter emits textsChanged, even
 * when the text is unchanged.
 */
#include "Annotation.h"

Annotation::Annotation(const QGeoCoordinate &coordinate, QObject *parent)
    : MapAnnotation(parent)
    , m_coordinate(coordinate)
{
}

std::shared_ptr<Annotation> Annotation::initWithCoordinate2D(const QGeoCoordinate &coordinate)
{
    // An instance owned through shared_ptr, with no QObject parent.
    return std::make_shared<Annotation>(coordinate);
}

void Annotation::setTitle(const QString &title)
{
    m_title = title;
    Q_EMIT textsChanged();
}

void Annotation::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    Q_EMIT textsChanged();
}
