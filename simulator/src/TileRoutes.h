#pragma once

#include <QByteArray>
#include <QColor>

class ServiceSimulator;

// XYZ map tiles drawn by the simulator, so a run shows a map without leaving the machine:
// "tiles/{z}/{x}/{y}.png" (a light street-map look) and "tiles/satellite/{z}/{x}/{y}.png" (a dark one),
// each a 256-pixel square with a grid and its own z/x/y written across it. Tiles outside the world
// answer 404.
namespace TileRoutes {

inline constexpr int kTileSize = 256;
inline constexpr int kMaxZoom = 20;
inline const QColor kStandardBackground{236, 231, 219};
inline const QColor kSatelliteBackground{46, 74, 58};

void install(ServiceSimulator &simulator);

// The PNG of one tile; empty outside the world.
QByteArray tile(int z, int x, int y, bool satellite);

} // namespace TileRoutes
