/*
 * Supplies the map with its annotation views. A moving annotation gets a reusable pulsing marker,
 * and a callout annotation gets a reusable callout view filled from device and tied to selected.
 * Anything else gets nullptr. The caller sets device and selected before the map asks for a
 * callout.
 */
#pragma once

#include "DeviceCalloutAnnotation.h"
#include "DeviceCalloutView.h"
#include "DeviceListRecords.h"
#include "MapView.h"
#include "MapViewDelegate.h"
#include "MovingAnnotation.h"
#include "PulsingAnnotationView.h"

#include <QPointer>

// The views of a device map as the tracking screen makes them: a dark red pulsing marker for the
// device and the device callout pointing at the selected marker.
struct DeviceMapDelegate : MapViewDelegate
{
    AnnotationView *viewForAnnotation(MapView *map, MapAnnotation *annotation) override
    {
        if (qobject_cast<MovingAnnotation *>(annotation)) {
            // The static_cast relies on every view queued under this identifier being a
            // PulsingAnnotationView.
            auto *view = static_cast<PulsingAnnotationView *>(map->dequeueReusableAnnotationView(QStringLiteral("currentLocation")));
            // Colour and accessory are set only when the view is created; a reused view keeps
            // them.
            if (!view) {
                view = new PulsingAnnotationView(annotation, QStringLiteral("currentLocation"));
                view->setAnnotationColor(QColor::fromRgbF(0.678431f, 0.0f, 0.0f, 1.0f));
                view->setRightCalloutAccessory(AnnotationView::Accessory::DetailDisclosure);
            }
            view->setMapView(map);
            return view;
        }
        if (qobject_cast<DeviceCalloutAnnotation *>(annotation)) {
            auto *view = static_cast<DeviceCalloutView *>(map->dequeueReusableAnnotationView(QStringLiteral("CalloutAnnotation")));
            if (!view) {
                view = new DeviceCalloutView(annotation);
                view->initContentView();
            }
            view->showDevice(device);
            view->setParentAnnotationView(selected);
            view->setMapView(map);
            // A QPointer, so it reads null once the callout view is deleted.
            lastCallout = view;
            return view;
        }
        return nullptr;
    }

    // Shown in each callout view as that view is requested.
    MobileDeviceAndLocation device;
    QPointer<AnnotationView> selected;
    QPointer<DeviceCalloutView> lastCallout;
};
