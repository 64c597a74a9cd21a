/*
 * Checks the rows that DeviceInfoRows builds from a record for the basic and location screens, and
 * that DeviceBasicInfoVC and DeviceLocationInfoVC put those rows into their grouped tables. Each
 * _data function gives one expected value per row, in display order. The matching test function
 * compares those values with each row's value and then checks a few row keys. A missing record, or
 * a record with no last position, still yields every row, with empty text or zeros where a value
 * is absent.
 */
#include "DeviceInfoRows.h"
#include "DeviceBasicInfoVC.h"
#include "DeviceLocationInfoVC.h"
#include "GroupedTableView.h"
#include "LocalDates.h"
#include "TableRowView.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QTest>

using Rows = QList<DeviceInfoRows::Row>;

namespace {

// Builds a record with every shown value set; each data function uses a copy of it as-is or with
// parts reset.
std::shared_ptr<Device> located()
{
    auto device = std::make_shared<Device>();
    device->serialNumber = QStringLiteral("860000000130001");
    device->deviceName = QStringLiteral("Family SUV");
    // Expected as 03/04/2027 05:06:07 in basic_data.
    device->outDatetime = QDateTime(QDate(2027, 3, 4), QTime(5, 6, 7));
    LastLocation last;
    last.alarmType = 3;
    last.electricity = 85.9;   // an integer is shown
    last.signal = QStringLiteral("4");
    // Expected as 12/01/2026 08:09:10, so dates show month before day.
    last.gpsTime = QDateTime(QDate(2026, 12, 1), QTime(8, 9, 10));
    last.lastActivityTime = QDateTime(QDate(2026, 12, 1), QTime(8, 19, 10));
    last.offSetLat = 22.543210;
    last.offSetLng = 113.9;
    last.speed = 35.5;
    device->lastLocation = last;
    return device;
}

// The expected speed text is the localized km_h_format text with the number in its placeholder, so
// the test follows whatever wording Texts holds.
QString speed(const QString &number)
{
    return Texts::text(QStringLiteral("km_h_format")).arg(number);
}

} // namespace

// What the two information screens show of a record.
class DeviceInfoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void basic_data()
    {
        QTest::addColumn<std::shared_ptr<Device>>("device");
        QTest::addColumn<QStringList>("values");
        // Battery 85.9 is expected as 85%, so the fraction is dropped rather than rounded up; the
        // signal text 4 becomes 4%.
        QTest::newRow("located") << located()
                                 << QStringList{"860000000130001", "Family SUV", "3", "85%", "4%", "03/04/2027 05:06:07"};
        auto unlocated = located();
        unlocated->lastLocation.reset();
        // With both the position and the expiry reset, text rows fall back to empty and percentage
        // rows to 0%.
        unlocated->outDatetime.reset();
        QTest::newRow("no last position, no expiry") << unlocated
                                                     << QStringList{"860000000130001", "Family SUV", "", "0%", "0%", ""};
        QTest::newRow("no record") << std::shared_ptr<Device>() << QStringList{"", "", "", "0%", "0%", ""};
    }

    void basic()
    {
        QFETCH(std::shared_ptr<Device>, device);
        QFETCH(QStringList, values);
        const Rows rows = DeviceInfoRows::basic(device.get());
        // QCOMPARE returns from the function on failure, so the at() calls below only run once the
        // row count has matched.
        QCOMPARE(rows.size(), values.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i).value, values.at(i));
        QCOMPARE(rows.at(0).key, QStringLiteral("serialnumber"));
        QCOMPARE(rows.at(5).key, QStringLiteral("device_out_date_time"));
    }

    void location_data()
    {
        QTest::addColumn<std::shared_ptr<Device>>("device");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("located") << located()
                                 << QStringList{"12/01/2026 08:09:10", "12/01/2026 08:19:10", "22.5432", "113.9",
                                                speed(QStringLiteral("35.5"))};
        auto unlocated = located();
        unlocated->lastLocation.reset();
        QTest::newRow("no last position") << unlocated << QStringList{"", "", "0", "0", speed(QStringLiteral("0"))};
        QTest::newRow("no record") << std::shared_ptr<Device>() << QStringList{"", "", "0", "0", speed(QStringLiteral("0"))};
        auto far = located();
        far->lastLocation->offSetLat = -33.8688197;
        far->lastLocation->offSetLng = 151.20929;
        far->lastLocation->speed = QStringLiteral("120");
        // Six significant digits: -33.8688197 becomes -33.8688 and 151.20929 becomes 151.209.
        // Speed is given as the text 120 here instead of a number, and the row still shows 120.
        QTest::newRow("six significant digits") << far
                                                << QStringList{"12/01/2026 08:09:10", "12/01/2026 08:19:10", "-33.8688",
                                                               "151.209", speed(QStringLiteral("120"))};
    }

    void location()
    {
        QFETCH(std::shared_ptr<Device>, device);
        QFETCH(QStringList, values);
        const Rows rows = DeviceInfoRows::location(device.get());
        QCOMPARE(rows.size(), values.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i).value, values.at(i));
        QCOMPARE(rows.at(2).key, QStringLiteral("rectify_lat"));
    }

    // Each appearance shows the record as it is then: a write-back made meanwhile shows.
    void screensShowTheRecordOnEachAppearance()
    {
        DeviceBasicInfoVC basic;
        auto record = located();
        // The screen holds the same shared record, so the change to electricity below reaches it
        // without another setDeviceDetail.
        basic.setDeviceDetail(record);
        basic.loadViewIfNeeded();
        basic.beginAppearanceTransition(true, false);
        basic.endAppearanceTransition();
        QCOMPARE(basic.tv()->headerTitle(0), Texts::text(QStringLiteral("device_info")));
        QCOMPARE(basic.tv()->numberOfRows(0), 6);
        QCOMPARE(basic.tv()->row(0, 3)->text(), Texts::text(QStringLiteral("battery")));
        QCOMPARE(basic.tv()->row(0, 3)->detailText(), QStringLiteral("85%"));
        basic.beginAppearanceTransition(false, false);
        basic.endAppearanceTransition();
        // Changed while the screen is hidden; the next appearance must rebuild the rows and show
        // 40%.
        record->lastLocation->electricity = 40;
        basic.beginAppearanceTransition(true, false);
        basic.endAppearanceTransition();
        QCOMPARE(basic.tv()->row(0, 3)->detailText(), QStringLiteral("40%"));

        // This screen is never given a record, so it shows the no-record values, such as 0 for
        // latitude.
        DeviceLocationInfoVC location;
        location.loadViewIfNeeded();
        location.beginAppearanceTransition(true, false);
        location.endAppearanceTransition();
        QCOMPARE(location.tv()->headerTitle(0), Texts::text(QStringLiteral("gps_info")));
        QCOMPARE(location.tv()->numberOfRows(0), 5);
        QCOMPARE(location.tv()->row(0, 2)->detailText(), QStringLiteral("0"));
    }
};

VG_TEST(DeviceInfoTest)
#include "DeviceInfoTest.moc"
