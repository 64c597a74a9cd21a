/*
 * Checks that report screens built through ScreenFactory keep the device record they are opened
 * with. initTestCase registers the report screens, and cleanupTestCase unregisters every
 * ScreenTable entry so later test classes start with those names free. Each screen is opened with
 * the record either as a shared pointer or as a plain Device value, and heldRecord reads back the
 * pointer that screen holds.
 */
#include "JourneyStatisticsVC.h"
#include "ReportScreens.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "TestRegistry.h"
#include "VehicleModelSettingVC.h"
#include "VehicleModelVC.h"

#include <QTest>

#include <memory>

namespace {

// The record a screen that takes "deviceDetail" holds.
const Device *heldRecord(Screen *screen)
{
    // Returns null for any screen type other than these three, so an unexpected type fails the
    // comparison in the shared rows.
    if (auto *sheet = qobject_cast<VehicleModelVC *>(screen))
        return sheet->deviceDetail().get();
    if (auto *chooser = qobject_cast<VehicleModelSettingVC *>(screen))
        return chooser->deviceDetail().get();
    if (auto *journey = qobject_cast<JourneyStatisticsVC *>(screen))
        return journey->deviceDetail().get();
    return nullptr;
}

} // namespace

class ReportScreensTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerReportScreens(); }

    void cleanupTestCase()
    {
        for (const ScreenEntry &entry : ScreenTable::entries())
            ScreenFactory::unregisterScreen(entry.name);
    }

    // The opener's shared record is the one the screen holds, so the device menu's write-backs reach it; a
    // plain value is no record.
    void theDeviceDetailIsTheOpenersRecord_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("shared");
        for (const QString &screen :
             {ScreenName::kVehicleModelVC, ScreenName::kVehicleModelSettingVC, ScreenName::kJourneyStatisticsVC}) {
            const QByteArray name = screen.toLatin1();
            QTest::addRow("%s: shared record", name.constData()) << screen << true;
            QTest::addRow("%s: plain value", name.constData()) << screen << false;
        }
    }

    void theDeviceDetailIsTheOpenersRecord()
    {
        QFETCH(QString, screen);
        QFETCH(bool, shared);
        const auto record = std::make_shared<Device>();
        record->serialNumber = QStringLiteral("860000000130001");
        // The shared case passes the shared_ptr itself. The plain case passes a copy of the
        // Device, which the test expects the screen not to hold as a record.
        const QVariant argument = shared ? QVariant::fromValue(record) : QVariant::fromValue(*record);
        std::unique_ptr<Screen> opened(ScreenFactory::create(screen, {{ScreenArg::kDeviceDetail, argument}}));
        QVERIFY(opened);
        QCOMPARE(opened->objectName(), screen);
        const Device *expected = shared ? record.get() : nullptr;
        QCOMPARE(heldRecord(opened.get()), expected);
    }
};

VG_TEST(ReportScreensTest)

#include "ReportScreensTest.moc"
