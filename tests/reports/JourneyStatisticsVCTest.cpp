/*
 * Checks the journey statistics screen and the JourneyChart builder beneath it. The screen tests
 * cover the default period taken from "now" and the period and cookie sent with the day request.
 * They also cover the chart drawn from the answer, labels on a touch or click, segments that
 * switch series without asking again, and the picker that may change the period. Other tests cover
 * empty answers that keep the chart and failures that alert. JourneyFixture pushes the screen for
 * the OBD SUV with a fixed "now". Its answer() scripts the simulator's reply and must run before
 * open(), because the screen asks when it appears. The builder tests call JourneyChart::build
 * directly on rows made by rows().
 */
#include "ReportsFixture.h"

#include "JourneyChart.h"
#include "JourneyStatisticsVC.h"
#include "LineChart.h"
#include "ModalPopup.h"
#include "NotificationCenter.h"
#include "SegmentedControl.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TimePickerView.h"

#include <QDateTimeEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

using namespace ReportsTest;

namespace {

const QString kDays = QStringLiteral("SearchRep_OBDMilList");

// Mileage and fuel (ml) of consecutive days.
using DayValues = QList<std::pair<double, double>>;

// A day of the answer at local midnight of date.
QJsonObject day(const QDate &date, const QJsonValue &km, const QJsonValue &fuelMl)
{
    // DateTime is written as /Date(ms)/, the milliseconds of local midnight, so the screen shows
    // the same calendar date.
    const qint64 ms = QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
    return QJsonObject{{QStringLiteral("_Id"), 1},
                       {QStringLiteral("DateTime"), QStringLiteral("/Date(%1)/").arg(ms)},
                       {QStringLiteral("Serialnumber"), kObdSuv},
                       {QStringLiteral("AVV041"), km},
                       {QStringLiteral("ALV045"), fuelMl}};
}

QByteArray daysAnswer(const QJsonArray &days)
{
    // The days are wrapped under "d" as a compact JSON object, which is the shape the success case
    // uses.
    return QJsonDocument(QJsonObject{{QStringLiteral("d"), days}}).toJson(QJsonDocument::Compact);
}

QList<RepOBDMil> rows(const DayValues &values)
{
    QList<RepOBDMil> list;
    // Rows start on 1 January 2015 and advance one day each, so the first three x labels are
    // 2015-01-01 to 2015-01-03.
    QDate date(2015, 1, 1);
    for (const auto &[km, fuelMl] : values) {
        RepOBDMil row;
        row.dateTime = QDateTime(date, QTime(0, 0));
        row.mileAge = km;
        // Fuel goes into the oil field, which is the one the fuel series reads.
        row.oil = fuelMl;
        list.append(row);
        date = date.addDays(1);
    }
    return list;
}

struct JourneyFixture : ScreenFixture
{
    // The default now, 15 January 2015 10:20, gives a period from 2014-12-15 00:00 to 2015-01-15
    // 10:20.
    void open(const QDateTime &now = QDateTime(QDate(2015, 1, 15), QTime(10, 20)))
    {
        journey = new JourneyStatisticsVC;
        auto device = std::make_shared<Device>();
        device->serialNumber = kObdSuv;
        // The device detail's serial number is the Serialnumber sent with every day request.
        journey->setDeviceDetail(device);
        journey->setNow(now);
        host.push(journey);
    }

    // Scripts a status 200 reply whose body is built from days. Later scriptFault calls on the
    // same operation replace it.
    void answer(const QJsonArray &days) { session.sim().scriptFault(kDays, SimFault::status(200, daysAnswer(days))); }

    QPointer<JourneyStatisticsVC> journey;
};

} // namespace

class JourneyStatisticsVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // defaultStart goes back one calendar month to midnight, and a day missing in that month
    // carries over. 31 May becomes 31 April, which is 1 May. 31 March 2015 becomes 31 February,
    // three days past a 28-day February, so 3 March. In 2016, February has 29 days, giving 2
    // March.
    void defaultPeriod_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::newRow("15 January") << QDateTime(QDate(2015, 1, 15), QTime(10, 20))
                                    << QDateTime(QDate(2014, 12, 15), QTime(0, 0));
        QTest::newRow("31 May carries into May") << QDateTime(QDate(2015, 5, 31), QTime(8, 0))
                                                 << QDateTime(QDate(2015, 5, 1), QTime(0, 0));
        QTest::newRow("31 March carries past February") << QDateTime(QDate(2015, 3, 31), QTime(8, 0))
                                                        << QDateTime(QDate(2015, 3, 3), QTime(0, 0));
        QTest::newRow("31 March of a leap year") << QDateTime(QDate(2016, 3, 31), QTime(8, 0))
                                                 << QDateTime(QDate(2016, 3, 2), QTime(0, 0));
    }

    void defaultPeriod()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QCOMPARE(JourneyStatisticsVC::defaultStart(now), start);
    }

    void sendsThePeriodAndDrawsTheMileage()
    {
        JourneyFixture f;
        f.answer({day(QDate(2015, 1, 1), 12.5, 8500), day(QDate(2015, 1, 2), 40, 2000)});
        f.open();
        QCOMPARE(f.journey->title(), Texts::text("journey_ statistics"));
        QCOMPARE(f.journey->lblStartTime()->text(), QStringLiteral("2014-12-15"));
        QCOMPARE(f.journey->lblEndTime()->text(), QStringLiteral("2015-01-15"));
        QTRY_COMPARE(f.requests(kDays).size(), 1);
        // StartTime is the default start at midnight and EndTime is now with its time, both as
        // MM/dd/yyyy HH:mm:ss. The labels above show only yyyy-MM-dd.
        const QJsonObject expected{{QStringLiteral("Serialnumber"), kObdSuv},
                                   {QStringLiteral("StartTime"), QStringLiteral("12/15/2014 00:00:00")},
                                   {QStringLiteral("EndTime"), QStringLiteral("01/15/2015 10:20:00")}};
        QCOMPARE(DeviceScreensSession::opt(f.requests(kDays).constFirst(), QStringLiteral("opt")), expected);
        // The request carries the session's cookie unchanged.
        QCOMPARE(QString::fromLatin1(f.requests(kDays).constFirst().header("Cookie")), f.session.cookie());

        QTRY_VERIFY(f.journey->chartView()->isVisible());
        const LineChartData &data = f.journey->chartView()->data();
        // Only the mileage series is drawn at first. yMax is the largest mileage, 40, and is not
        // rounded up.
        QCOMPARE(data.series.size(), 1);
        QCOMPARE(data.series.constFirst().title, Texts::text("mileage"));
        QCOMPARE(data.series.constFirst().points.constLast().y(), 40.0);
        QCOMPARE(data.yMax, 40.0);
        QCOMPARE(f.journey->chartView()->geometry().width(), 300);

        // "find" asks again; a touched point shows its own day and value.
        f.journey->findButton()->click();
        QTRY_COMPARE(f.requests(kDays).size(), 2);
        // touchPoint(series 0, point 1) picks the second day. Its text is the date and the value
        // printed with six decimals.
        QVERIFY(f.journey->chartView()->touchPoint(0, 1));
        QCOMPARE(f.journey->chartView()->touchedText(), QStringLiteral("2015-01-02\n40.000000"));
    }

    // A press on the chart, as the user makes it, shows the labels of the point nearest along the line.
    void aClickOnTheChartShowsTheNearestPoint_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("along");
        QTest::addColumn<QString>("text");
        QTest::newRow("on the first point") << 0 << 1 << 0.0 << QStringLiteral("2015-01-01\n10.000000");
        QTest::newRow("on the last point") << 2 << 1 << 0.0 << QStringLiteral("2015-01-03\n40.000000");
        QTest::newRow("a third of the way to the second") << 0 << 1 << 0.3 << QStringLiteral("2015-01-01\n10.000000");
        QTest::newRow("most of the way to the second") << 0 << 1 << 0.7 << QStringLiteral("2015-01-02\n30.000000");
    }

    void aClickOnTheChartShowsTheNearestPoint()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(double, along);
        QFETCH(QString, text);
        JourneyFixture f;
        f.answer({day(QDate(2015, 1, 1), 10, 0), day(QDate(2015, 1, 2), 30, 0), day(QDate(2015, 1, 3), 40, 0)});
        f.open();
        QTRY_VERIFY(f.journey->chartView()->isVisible());
        QTRY_COMPARE(f.journey->chartView()->data().series.constFirst().points.size(), 3);
        LineChart *chart = f.journey->chartView();
        QVERIFY(chart->touchedText().isEmpty());
        const QList<QPointF> &points = chart->data().series.constFirst().points;
        // mapToPosition gives chart item coordinates. These go to scene and then to view
        // coordinates, so the click lands where the line is drawn.
        const QPointF a = chart->chart()->mapToPosition(points.at(from));
        const QPointF b = chart->chart()->mapToPosition(points.at(to));
        const QPointF onLine = a + (b - a) * along;
        const QPoint at = chart->mapFromScene(chart->chart()->mapToScene(onLine));
        // The click goes to the viewport, which is the widget that receives the view's mouse
        // events.
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(chart->touchedText(), text);
    }

    void segmentsPickTheSeries_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<double>("yMax");
        // Segment 0 draws mileage with yMax 50, the larger of 50 and 20. Segment 1 draws fuel in
        // litres, where 8500 ml is 8.5 and 60000 ml is 60. Segment 2 draws both series with yMax
        // 60, the larger of the two maxima.
        QTest::newRow("mileage") << 0 << QStringList{Texts::text("mileage")} << 50.0;
        QTest::newRow("fuel") << 1 << QStringList{Texts::text("oil")} << 60.0;
        QTest::newRow("both scale to the larger") << 2 << QStringList{Texts::text("mileage"), Texts::text("oil")} << 60.0;
    }

    void segmentsPickTheSeries()
    {
        QFETCH(int, segment);
        QFETCH(QStringList, titles);
        QFETCH(double, yMax);
        JourneyFixture f;
        f.answer({day(QDate(2015, 1, 1), 50, 8500), day(QDate(2015, 1, 2), 20, 60000)});
        f.open();
        QTRY_VERIFY(f.journey->chartView()->isVisible());
        // The count is taken before the click, so a request sent by the segment change would show
        // below.
        const int requests = int(f.requests(kDays).size());
        f.journey->segment()->segment(segment)->click();
        const LineChartData &data = f.journey->chartView()->data();
        QStringList shown;
        for (const LineChartSeries &line : data.series)
            shown << line.title;
        QCOMPARE(shown, titles);
        QCOMPARE(data.yMax, yMax);
        QCOMPARE(f.requests(kDays).size(), requests);   // a change of segment asks nothing
        if (segment == 1) {
            QCOMPARE(data.series.constFirst().points.constFirst().y(), 8.5);
            QCOMPARE(data.series.constFirst().dataLabels.constFirst(), QStringLiteral("8.500000"));
        }
    }

    void stepLabels_data()
    {
        QTest::addColumn<DayValues>("values");
        QTest::addColumn<double>("yMax");
        QTest::addColumn<QStringList>("labels");
        // Five step labels at yMax/5 intervals. For example, 4.2/5 = 0.84 and 123.7/5 = 24.74.
        // All-zero data falls back to yMax 5, giving steps 1 to 5. Trailing zeros are dropped, so
        // 4.2 is shown as "4.2" and 1.0 as "1".
        QTest::newRow("zeros") << DayValues{{0, 0}, {0, 0}, {0, 0}} << 5.0
                               << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("4.2") << DayValues{{1, 0}, {4.2, 0}} << 4.2
                             << QStringList{"0.84", "1.68", "2.52", "3.36", "4.2"};
        QTest::newRow("123.7") << DayValues{{123.7, 0}, {3, 0}} << 123.7
                               << QStringList{"24.74", "49.48", "74.22", "98.96", "123.7"};
    }

    void stepLabels()
    {
        QFETCH(DayValues, values);
        QFETCH(double, yMax);
        QFETCH(QStringList, labels);
        const LineChartData data = JourneyChart::build(rows(values), JourneyChart::Kind::Mileage);
        QCOMPARE(data.yMax, yMax);
        QCOMPARE(data.stepLabels, labels);
        // The last step value equals yMax itself.
        QCOMPARE(data.stepValues.constLast(), yMax);
    }

    void xRangeAndLabelsFollowTheRows()
    {
        const QList<RepOBDMil> days = rows({{1, 0}, {2, 0}, {3, 0}});
        const LineChartData data = JourneyChart::build(days, JourneyChart::Kind::Mileage);
        // The x range runs exactly from the first row's date to the last row's date.
        QCOMPARE(data.xMin, JourneyChart::xOf(*days.constFirst().dateTime));
        QCOMPARE(data.xMax, JourneyChart::xOf(*days.constLast().dateTime));
        QCOMPARE(data.series.constFirst().xLabels, (QStringList{"2015-01-01", "2015-01-02", "2015-01-03"}));
        // One day is drawn inside a range a day wide on either side.
        const LineChartData one = JourneyChart::build(rows({{7, 0}}), JourneyChart::Kind::Mileage);
        // A single day gets one day of room on each side, and x is in seconds, so the width is 2 ×
        // 86400.
        QCOMPARE(one.xMax - one.xMin, 2 * 86400.0);
        // 2 January 2001 00:00 UTC maps to 86400, one day in seconds after 1 January 2001 UTC.
        QCOMPARE(JourneyChart::xOf(QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC)), 86400.0);
    }

    // Answers that give no days: the chart stays, and no message is shown.
    void anEmptyAnswerKeepsTheChart_data()
    {
        QTest::addColumn<SimFault>("answer");
        // The four no-day shapes are an empty "d" array, an empty body, a null "d", and an object
        // with no "d" at all.
        QTest::newRow("empty d") << SimFault::status(200, daysAnswer({}));
        QTest::newRow("blank body") << SimFault::empty();
        QTest::newRow("d null") << SimFault::nullD();
        QTest::newRow("no d") << SimFault::status(200, "{}");
    }

    void anEmptyAnswerKeepsTheChart()
    {
        QFETCH(SimFault, answer);
        JourneyFixture f;
        f.answer({day(QDate(2015, 1, 1), 12, 0)});
        f.open();
        QTRY_VERIFY(f.journey->chartView()->isVisible());
        f.session.sim().scriptFault(kDays, answer);
        f.journey->findButton()->click();
        QTRY_COMPARE(f.requests(kDays).size(), 2);
        QTRY_VERIFY(DeviceScreensSession::idle());
        // After an empty answer the held list is replaced with an empty one, while the drawn chart
        // still shows the earlier day (yMax 12).
        QTRY_VERIFY(f.journey->dataList() && f.journey->dataList()->isEmpty());
        QVERIFY(openAlerts().isEmpty());
        QCOMPARE(f.journey->chartView()->data().yMax, 12.0);
        // A change of segment then draws the empty chart.
        f.journey->segment()->segment(1)->click();
        QCOMPARE(f.journey->chartView()->data().yMax, 5.0);
        QCOMPARE(f.journey->chartView()->data().stepLabels, (QStringList{"1", "2", "3", "4", "5"}));
    }

    void failuresAlertAndKeepTheChart_data()
    {
        QTest::addColumn<SimFault>("fault");
        // The transport faults are HTTP 500, a dropped connection, and a request that never
        // answers.
        QTest::newRow("500") << SimFault::status(500);
        QTest::newRow("dropped") << SimFault::drop();
        QTest::newRow("endless") << SimFault::endless();
        // An answer that cannot be read is no period without days.
        QTest::newRow("html page") << SimFault::html();
        QTest::newRow("plain text") << SimFault::nonJson();
        // A JSON array has no "d" member to read and is treated as a failure, not as an empty
        // period.
        QTest::newRow("a JSON array") << SimFault::status(200, "[]");
    }

    void failuresAlertAndKeepTheChart()
    {
        QFETCH(SimFault, fault);
        JourneyFixture f;
        f.answer({day(QDate(2015, 1, 1), 12, 0), day(QDate(2015, 1, 2), 30, 0)});
        f.open();
        QTRY_VERIFY(f.journey->chartView()->isVisible());
        f.session.sim().scriptFault(kDays, fault);
        f.journey->findButton()->click();
        // The 20 s limit leaves room for the endless request to fail before the alert is checked.
        QTRY_COMPARE_WITH_TIMEOUT(alertMessages(), QStringList{Texts::text("failure")}, 20000);
        QCOMPARE(f.journey->chartView()->data().yMax, 30.0);
        // After a failure the two held days remain, as does the chart drawn from them.
        QCOMPARE(f.journey->dataList()->size(), 2);
    }

    void onlyItsOwnPickerSetsThePeriod()
    {
        JourneyFixture f;
        f.open();
        QTRY_VERIFY(DeviceScreensSession::idle());
        // Another screen's picker posts the same notification.
        TimePickerView other(QRect(0, 0, 320, 260), true);
        NotificationCenter::defaultCenter().post(
            TimePickerView::kChangedStartTimeOrEndTime, &other,
            {{TimePickerView::kIsStartKey, true}, {TimePickerView::kNewDateKey, QDateTime(QDate(2010, 1, 1), QTime(1, 0))}});
        QCOMPARE(f.journey->lblStartTime()->text(), QStringLiteral("2014-12-15"));

        // Tapping the end label opens the screen's own picker in end-time mode and shows it as the
        // shared modal popup's content.
        QTest::mouseClick(f.journey->lblEndTime(), Qt::LeftButton);
        QVERIFY(f.journey->picker());
        QVERIFY(!f.journey->picker()->isStartTimeOrEndTime());
        QCOMPARE(ModalPopup::shared()->contentView(), f.journey->picker());
        const QDateTime picked(QDate(2014, 12, 10), QTime(7, 45));
        f.journey->picker()->datePicker()->setDateTime(picked);
        f.journey->picker()->doneButton()->click();
        QCOMPARE(f.journey->lblEndTime()->text(), QStringLiteral("2014-12-10"));
        QCOMPARE(f.journey->endTime(), picked);
        QCOMPARE(f.journey->lblStartTime()->text(), QStringLiteral("2014-12-15"));   // not compared, not loaded
        // The count is taken before "find", so the request checked below is the one "find" sent.
        const qsizetype sent = f.requests(kDays).size();
        f.journey->findButton()->click();
        QTRY_COMPARE(f.requests(kDays).size(), sent + 1);
        // EndTime keeps the picked time, 07:45, and not just the date.
        QCOMPARE(DeviceScreensSession::opt(f.requests(kDays).constLast(), QStringLiteral("opt"))
                     .value(QStringLiteral("EndTime")).toString(),
                 QStringLiteral("12/10/2014 07:45:00"));
    }
};

VG_TEST(JourneyStatisticsVCTest)
#include "JourneyStatisticsVCTest.moc"
