#pragma once

#include "AnnotationView.h"

#include <QPixmap>

// The map's standard marker: a pin whose tip stands on the coordinate, with the standard callout
// (title and subtitle) when selected.
class PinAnnotationView : public AnnotationView
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "pin";

    explicit PinAnnotationView(MapAnnotation *annotation, const QString &reuseIdentifier = QLatin1String(kReuseIdentifier));

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPixmap m_picture;
};
