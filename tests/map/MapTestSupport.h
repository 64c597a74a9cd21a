#pragma once

#include "MapView.h"
#include "Screen.h"

#include <QTest>

#include <memory>

// A shown 320 x 480 map on the demo city at zoom 15, animations off; tiles are left unconfigured.
struct ShownMap
{
    ShownMap()
    {
        Screen::setAnimationsEnabled(false);
        map = std::make_unique<MapView>();
        map->setTileSource(MapView::MapType::Standard, {});
        map->resize(320, 480);
        map->show();
        map->setRegion(CoordinateRegion::make(QGeoCoordinate(22.5431, 114.0579), 0.01, 0.01), false);
    }
    ~ShownMap() { Screen::setAnimationsEnabled(true); }

    QWidget *surface() const { return map->viewport(); }

    std::unique_ptr<MapView> map;
};
