#pragma once

#include "LineChartData.h"

#include <QChartView>

class QCategoryAxis;
class QGraphicsSimpleTextItem;
class QLineSeries;

// The journey chart view: one chart whose lines, axes and labels are replaced in one call, so a new
// answer or another segment never builds a new view. A touched point shows its x and data labels.
class LineChart : public QChartView
{
    Q_OBJECT
public:
    explicit LineChart(QWidget *parent = nullptr);

    void setData(const LineChartData &data);
    const LineChartData &data() const { return m_data; }

    // As a touch near point index of series: its labels show; false for no such point.
    bool touchPoint(int series, int index);
    // "x label\ndata label" of the touched point; empty before a touch.
    QString touchedText() const;

private:
    void pointTouched(int series, const QPointF &point);

    LineChartData m_data;
    QCategoryAxis *m_xAxis;
    QCategoryAxis *m_yAxis;
    QGraphicsSimpleTextItem *m_touchLabel;
};
