/*
 * Wraps a QChartView whose two category axes and touch label are made once in the constructor and
 * then reused. setData copies the data and removes the old series. It refills the y categories
 * with the step labels and the x categories with up to three day labels, then adds one QLineSeries
 * per data series, attached to both axes. A click on a series goes through pointTouched to
 * touchPoint, which shows that point's labels above it, inside the plot area.
 */
#include "LineChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>

#include <cmath>

namespace {

constexpr int kXLabels = 3;

} // namespace

LineChart::LineChart(QWidget *parent)
    : QChartView(parent)
    , m_xAxis(new QCategoryAxis)
    , m_yAxis(new QCategoryAxis)
    , m_touchLabel(nullptr)
{
    setObjectName(QStringLiteral("chartView"));
    setRenderHint(QPainter::Antialiasing);
    QChart *lineChart = chart();
    // Room on the right for the last day's label, which stands under the last point.
    lineChart->setMargins(QMargins(4, 4, 18, 4));
    lineChart->setBackgroundRoundness(0);
    lineChart->legend()->setAlignment(Qt::AlignTop);
    lineChart->setAnimationOptions(QChart::NoAnimation);
    QFont small = font();
    small.setPixelSize(10);
    for (QCategoryAxis *axis : {m_xAxis, m_yAxis}) {
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setLabelsFont(small);
        axis->setGridLineVisible(axis == m_yAxis);
    }
    lineChart->addAxis(m_xAxis, Qt::AlignBottom);
    lineChart->addAxis(m_yAxis, Qt::AlignLeft);
    // The label is a child item of the chart and sits above the series at z 10.
    m_touchLabel = new QGraphicsSimpleTextItem(lineChart);
    m_touchLabel->setZValue(10);
    m_touchLabel->setFont(small);
}

void LineChart::setData(const LineChartData &data)
{
    m_data = data;
    QChart *lineChart = chart();
    lineChart->removeAllSeries();
    m_touchLabel->setText(QString());

    for (const QString &label : m_yAxis->categoriesLabels())
        m_yAxis->remove(label);
    m_yAxis->setStartValue(0);
    // Labels and values are paired by index; extra entries in the longer list are dropped.
    for (qsizetype i = 0; i < data.stepLabels.size() && i < data.stepValues.size(); ++i)
        m_yAxis->append(data.stepLabels.at(i), data.stepValues.at(i));
    m_yAxis->setRange(0, data.yMax);

    for (const QString &label : m_xAxis->categoriesLabels())
        m_xAxis->remove(label);
    if (!data.series.isEmpty()) {
        const LineChartSeries &first = data.series.constFirst();
        const qsizetype count = first.points.size();
        // A few days along the axis, each under its own point.
        for (int i = 0; i < kXLabels && count > 0; ++i) {
            // Indexes spread from first to last: 7 points give 0, 3 and 6, while 2 points give 0,
            // 0 and 1, and the repeat is skipped below.
            const qsizetype index = kXLabels == 1 || count == 1 ? 0 : i * (count - 1) / (kXLabels - 1);
            // mid(5) drops the "yyyy-" of the label, leaving month and day; only the first series'
            // points get x labels.
            const QString label = first.xLabels.value(index).mid(5);
            if (!m_xAxis->categoriesLabels().contains(label))
                m_xAxis->append(label, first.points.at(index).x());
        }
    }
    m_xAxis->setRange(data.xMin, data.xMax);

    for (int s = 0; s < data.series.size(); ++s) {
        const LineChartSeries &line = data.series.at(s);
        auto *series = new QLineSeries;
        series->setName(line.title);
        series->setColor(line.color);
        series->setPointsVisible(true);
        series->replace(line.points);
        lineChart->addSeries(series);
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
        // s is captured by value, so each series reports its own index into m_data.series.
        connect(series, &QLineSeries::clicked, this, [this, s](const QPointF &point) { pointTouched(s, point); });
    }
}

void LineChart::pointTouched(int series, const QPointF &point)
{
    const LineChartSeries &line = m_data.series.at(series);
    int nearest = -1;
    double best = 0;
    // Only x is compared, and on a tie the earlier point wins.
    for (int i = 0; i < line.points.size(); ++i) {
        const double distance = std::abs(line.points.at(i).x() - point.x());
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    if (nearest >= 0)
        touchPoint(series, nearest);
}

bool LineChart::touchPoint(int series, int index)
{
    if (series < 0 || series >= m_data.series.size())
        return false;
    const LineChartSeries &line = m_data.series.at(series);
    if (index < 0 || index >= line.points.size())
        return false;
    m_touchLabel->setText(line.xLabels.value(index) + QLatin1Char('\n') + line.dataLabels.value(index));
    m_touchLabel->setBrush(line.color);
    QPointF at = chart()->mapToPosition(line.points.at(index));
    const QRectF plot = chart()->plotArea();
    const QRectF box = m_touchLabel->boundingRect();
    // The label is centred over the point, 4 pixels above it, then kept inside the plot. With a
    // 60-pixel box and a point 10 pixels from the right edge, x becomes the right edge minus 60.
    at.setX(qBound(plot.left(), at.x() - box.width() / 2, plot.right() - box.width()));
    at.setY(qMax(plot.top(), at.y() - box.height() - 4));
    m_touchLabel->setPos(at);
    return true;
}

QString LineChart::touchedText() const
{
    return m_touchLabel->text();
}
