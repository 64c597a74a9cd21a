#pragma once

#include "SpeedCameraRecords.h"

#include <QString>

// The texts a card and a list row show for a point.
namespace EDogTexts {

QString typeName(const EDogData &point);
QString latitude(const EDogData &point);
QString longitude(const EDogData &point);
QString speedLimit(const EDogData &point);
QString serialNumber(const EDogData &point);

} // namespace EDogTexts
