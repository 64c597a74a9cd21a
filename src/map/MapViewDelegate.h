#pragma once

class AnnotationView;
class MapAnnotation;
class MapView;

// What a screen supplies to its map: the views of its annotations.
class MapViewDelegate
{
public:
    virtual ~MapViewDelegate() = default;

    // The view of an annotation, made or dequeued (MapView::dequeueReusableAnnotationView); none: the
    // map's standard pin. The map takes the view over.
    virtual AnnotationView *viewForAnnotation(MapView *mapView, MapAnnotation *annotation) = 0;
};
