#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QStringList>

// What a LineChart draws: lines over a common y range from 0, the y step labels lowest first, and per
// point the labels shown when the user touches it.
struct LineChartSeries
{
    QString title;
    QColor color;
    QList<QPointF> points;
    QStringList xLabels;      // per point
    QStringList dataLabels;   // per point
};

struct LineChartData
{
    double xMin = 0;
    double xMax = 1;
    double yMax = 5;
    QList<double> stepValues;   // where the step labels stand, lowest first
    QStringList stepLabels;
    QList<LineChartSeries> series;
};
