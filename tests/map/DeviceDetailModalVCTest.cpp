/*
 * Checks the rows of the device detail popup. The static rowTexts gives each row index a title and
 * a shown value for a MobileDeviceAndLocation, and rows tests it row by row from a data table,
 * with speed checked on its own. The last test presents the popup in a floating panel inside a
 * shown window and checks its title, bar colour and ten-row table. It then feeds the popup a
 * changed device and checks that the table follows.
 */
#include "DeviceDetailModalVC.h"
#include "FloatingPanel.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QTableWidget>
#include <QTest>

// Lets MobileDeviceAndLocation travel through QVariant, which QTest needs to use it as a column
// type in rows_data.
Q_DECLARE_METATYPE(MobileDeviceAndLocation)

namespace {

// One device with every shown field set. The name carries markup so the first row can check it is
// passed through unchanged, and the signal is zero so a 0% row is tested.
MobileDeviceAndLocation sample()
{
    MobileDeviceAndLocation device;
    device.DeviceName = QStringLiteral("<b>Van</b>");
    device.AlarmStr = QStringLiteral("Vibration");
    device.Electricity = 85;
    device.Signal = 0;
    device.GpsTime = QStringLiteral("2024-03-01 10:20:30");
    device.LastAcitivtyTime = QStringLiteral("2024-03-01 10:21:45");
    device.OutTime = QStringLiteral("2026-12-31 23:59:59");
    device.OffsetLat = 22.543123;
    device.OffsetLng = QStringLiteral("114.064400");
    device.Speed = 45.5;
    return device;
}

} // namespace

class DeviceDetailModalVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<MobileDeviceAndLocation>("device");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<QString>("value");
        // Row numbers follow the table's order: 0 name, 1 alarm, 2 battery, 3 signal, 4 fix time,
        // 5 last contact, 6 latitude, 7 longitude, 8 speed (checked in speedUsesItsFormat) and 9
        // service end.
        const MobileDeviceAndLocation device = sample();
        QTest::newRow("name as it is") << device << 0 << "device_name" << "<b>Van</b>";
        QTest::newRow("alarm") << device << 1 << "alarm_status" << "Vibration";
        QTest::newRow("battery") << device << 2 << "battery" << "85%";
        QTest::newRow("no signal") << device << 3 << "signal" << "0%";
        // Times lose their seconds: the last three characters, ":30" here, are cut.
        QTest::newRow("fix time to the minute") << device << 4 << "gps_location_time" << "2024-03-01 10:20";
        QTest::newRow("contact time") << device << 5 << "last_online_time" << "2024-03-01 10:21";
        // The expected values keep six significant digits: 22.543123 becomes 22.5431, and the text
        // 114.064400 becomes 114.064.
        QTest::newRow("latitude, six digits") << device << 6 << "lat" << "22.5431";
        QTest::newRow("longitude from text") << device << 7 << "lng" << "114.064";
        QTest::newRow("service end") << device << 9 << "device_out_date_time" << "2026-12-31 23:59";

        // A default-built device: no expiry gives an empty value, missing coordinates show as 0
        // and an unset battery shows as 0%.
        MobileDeviceAndLocation bare;
        QTest::newRow("no expiry") << bare << 9 << "device_out_date_time" << "";
        QTest::newRow("no position: latitude") << bare << 6 << "lat" << "0";
        QTest::newRow("no position: longitude") << bare << 7 << "lng" << "0";
        QTest::newRow("empty battery") << bare << 2 << "battery" << "0%";
        MobileDeviceAndLocation shortTime;
        shortTime.GpsTime = QStringLiteral("10");
        // "10" is shorter than the three characters that cutting the seconds removes, so the
        // expected value is empty rather than a fragment.
        QTest::newRow("time shorter than its seconds") << shortTime << 4 << "gps_location_time" << "";
    }
    void rows()
    {
        QFETCH(MobileDeviceAndLocation, device);
        QFETCH(int, row);
        QFETCH(QString, titleKey);
        QFETCH(QString, value);
        const auto [title, shown] = DeviceDetailModalVC::rowTexts(device, row);
        QCOMPARE(title, Texts::text(titleKey));
        // Guards against the title comparison passing with both sides empty.
        QVERIFY(!title.isEmpty());
        QCOMPARE(shown, value);
    }

    void speedUsesItsFormat()
    {
        const auto [title, shown] = DeviceDetailModalVC::rowTexts(sample(), 8);
        QCOMPARE(title, Texts::text(QStringLiteral("run_speed")));
        // The equality alone would pass for a format without a placeholder; the containment check
        // proves the speed actually went into the text.
        QCOMPARE(shown, Texts::text(QStringLiteral("km_h_format")).arg(45.5));
        QVERIFY(shown.contains(QStringLiteral("45.5")));
    }

    // In the floating panel: ten rows, the title, and a reload after a change shows the new values.
    void shownInThePanel()
    {
        QWidget window;
        window.resize(320, 568);
        window.show();
        // Animations are off so the checks right after present and dismiss need no waiting. This
        // is global state, so it is turned back on at the end.
        Screen::setAnimationsEnabled(false);
        auto *popup = new DeviceDetailModalVC;
        popup->setDeviceInfo(sample());
        FloatingPanel *panel = FloatingPanel::present(popup, false, &window);
        QVERIFY(panel);
        QVERIFY(popup->isViewLoaded());
        QCOMPARE(popup->title(), Texts::text(QStringLiteral("device_info")));
        QCOMPARE(panel->navigationController()->navigationBar()->titleTextAttributes().color, QColor(Qt::white));
        QTableWidget *table = popup->tableView();
        QCOMPARE(table->rowCount(), 10);
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("85%"));

        MobileDeviceAndLocation changed = sample();
        changed.Electricity = 40;
        // A second setDeviceInfo on the already loaded popup must update the same QTableWidget, so
        // battery 40 now reads 40%.
        popup->setDeviceInfo(changed);
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("40%"));

        // Selecting row 3 and then clicking it must leave nothing selected, since the popup's rows
        // do not stay highlighted after a click.
        table->selectRow(3);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(3, 0)).center());
        QVERIFY(table->selectedItems().isEmpty());
        panel->dismiss(false);
        Screen::setAnimationsEnabled(true);
    }
};

VG_TEST(DeviceDetailModalVCTest)
#include "DeviceDetailModalVCTest.moc"
