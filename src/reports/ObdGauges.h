#pragma once

#include "ObdRecords.h"

#include <QImage>
#include <QString>

// What the OBD dashboard draws from one reading: the readouts by their tag, the needle angles and the
// door pictures. Pure, so each rule can be checked without a screen.
namespace ObdGauges {

inline constexpr int kValueTags[] = {101, 102, 103, 104, 105, 106};
inline constexpr int kDoorTags[] = {201, 202, 203, 204};

// The readout of tag 101 to 106: the value ("0" when blank) and its unit; empty for other tags.
QString valueText(const OBDInfo &info, int tag);
// The same with the value as it came: a blank value stays blank before its unit.
QString rawValueText(const OBDInfo &info, int tag);

// Radians, clockwise on screen: engine speed v055 / 9000 x pi, vehicle speed v054 / 180 x pi. A blank or
// non-numeric value rests at 0; nothing is clamped.
double engineNeedleAngle(const OBDInfo &info);
double speedNeedleAngle(const OBDInfo &info);

// Door 201 to 204 is open only when its value is exactly "1".
bool doorOpen(const OBDInfo &info, int tag);
// The picture of door tag: open or closed, mirrored top to bottom for 201 and 202.
QImage doorImage(const OBDInfo &info, int tag);

// The needle pictures turned by their angles, each keeping its pixel size.
QImage engineNeedle(const OBDInfo &info);
QImage speedNeedle(const OBDInfo &info);

} // namespace ObdGauges
