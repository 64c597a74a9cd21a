#pragma once

#include <QLabel>

// A transparent sheet the tracking screen lays over the whole map while it shows a track. It draws
// nothing and lets every touch through to the map.
class RouteView : public QLabel
{
    Q_OBJECT
public:
    explicit RouteView(const QRect &frame, QWidget *parent = nullptr);
};
