/*
 * Turns a list of daily OBD rows into chart data. Each row becomes one point per drawn series,
 * with x from xOf and y from mileage or fuel, plus a date label and a six-decimal value label.
 * build picks the series by Kind, then derives the common x span, the y top and five evenly spaced
 * steps, which LineChart turns into axis categories.
 */
#include "JourneyChart.h"

#include "Texts.h"
#include "ValueKinds.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace {

constexpr int kSteps = 5;
constexpr double kDaySeconds = 86400;

QString trimmedNumber(double value)
{
    // Four decimals are written, then trailing zeros and a bare point are cut: 0.84 gives "0.8400"
    // then "0.84", and 5 gives "5". The loop stops once no point is left, so 10 stays "10".
    QString text = QLocale::c().toString(value, 'f', 4);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

LineChartSeries series(const QList<RepOBDMil> &rows, const QString &titleKey, const QColor &color,
                       double (*valueOf)(const RepOBDMil &))
{
    LineChartSeries line;
    line.title = Texts::text(titleKey);
    line.color = color;
    line.points.reserve(rows.size());
    line.xLabels.reserve(rows.size());
    line.dataLabels.reserve(rows.size());
    for (const RepOBDMil &row : rows) {
        const double y = valueOf(row);
        // A row without a date sits at x 0 with an empty label.
        line.points.append(QPointF(row.dateTime ? JourneyChart::xOf(*row.dateTime) : 0.0, y));
        line.xLabels.append(row.dateTime ? QLocale::c().toString(row.dateTime->toLocalTime(), QStringLiteral("yyyy-MM-dd"))
                                         : QString());
        line.dataLabels.append(QLocale::c().toString(y, 'f', 6));
    }
    return line;
}

} // namespace

namespace JourneyChart {

double xOf(const QDateTime &date)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return double(reference.msecsTo(date)) / 1000.0;
}

double mileage(const RepOBDMil &row)
{
    return ValueKinds::real(row.mileAge);
}

double fuel(const RepOBDMil &row)
{
    return ValueKinds::real(row.oil) / 1000.0;
}

QStringList stepLabels(double yMax)
{
    QStringList labels;
    for (int i = 1; i <= kSteps; ++i)
        labels.append(trimmedNumber(i * yMax / kSteps));
    return labels;
}

LineChartData build(const QList<RepOBDMil> &rows, Kind kind)
{
    LineChartData data;
    if (kind != Kind::Fuel)
        data.series.append(series(rows, QStringLiteral("mileage"), kMileageColor, &mileage));
    if (kind != Kind::Mileage)
        data.series.append(series(rows, QStringLiteral("oil"), kFuelColor, &fuel));

    double yMax = 0;
    bool any = false;
    for (const LineChartSeries &line : std::as_const(data.series)) {
        for (const QPointF &point : line.points) {
            yMax = any ? std::max(yMax, point.y()) : point.y();
            if (!any) {
                data.xMin = data.xMax = point.x();
                any = true;
            }
        }
        // The x span is taken from the first and last point of the last series that has points, so
        // it follows the rows' order.
        if (!line.points.isEmpty()) {
            data.xMin = line.points.constFirst().x();
            data.xMax = line.points.constLast().x();
        }
    }
    // When no value is above 0, the top falls back to 5, giving steps 1 to 5.
    data.yMax = yMax > 0 ? yMax : kSteps;
    for (int i = 1; i <= kSteps; ++i)
        data.stepValues.append(i * data.yMax / kSteps);
    data.stepLabels = stepLabels(data.yMax);
    // A single day (or none) has no width of its own.
    if (data.xMax <= data.xMin) {
        data.xMin -= kDaySeconds;
        data.xMax += kDaySeconds;
    }
    return data;
}

} // namespace JourneyChart
