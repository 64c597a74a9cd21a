#pragma once

#include "LineChartData.h"
#include "ReportRecords.h"

#include <QDateTime>
#include <QList>

// The journey chart of a list of days: mileage ("AVV041"), fuel ("ALV045" / 1000) or both, in the
// answer's order. x is a day's seconds since 1 January 2001 UTC in double precision; every point carries
// its own day's label. The y range runs from 0 to the largest value of the series drawn (5 when that is 0),
// with five step labels at i x yMax / 5 written with the decimals they need.
namespace JourneyChart {

enum class Kind { Mileage = 0, Fuel = 1, Both = 2 };

inline const QColor kMileageColor = Qt::red;
inline const QColor kFuelColor = QColor(0, 160, 0);

double xOf(const QDateTime &date);
double mileage(const RepOBDMil &row);
double fuel(const RepOBDMil &row);

// "4.2" -> 0.84, 1.68, 2.52, 3.36, 4.2; "5" -> 1 ... 5.
QStringList stepLabels(double yMax);

LineChartData build(const QList<RepOBDMil> &rows, Kind kind);

} // namespace JourneyChart
