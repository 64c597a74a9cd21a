/*
 * Checks DeviceFamilies as pure data. A type id resolves to an optional menu key, the
 * configuration entry names built from that key, and a list of row actions: popup, push with an
 * input kind, confirm with a command code, or GPS switch. Information rows and one-shot command
 * codes are looked up separately, and a default RowAction stands for "no action", including for
 * out-of-range rows. The last test ties the table to the shipped configuration, its texts in every
 * language, and its images.
 */
#include "AppConfig.h"
#include "DeviceFamilies.h"
#include "Images.h"
#include "ScreenTable.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QJsonArray>
#include <QTest>

using DeviceFamilies::PushInput;
using DeviceFamilies::RowAction;
using Kind = DeviceFamilies::RowAction::Kind;


namespace {

// The popup, push and confirm helpers each set only the fields for their kind. Everything else
// keeps its default, so the expected values look like what the table must return for such rows.
RowAction popup(PopupKind kind)
{
    RowAction action;
    action.kind = Kind::Popup;
    action.popup = kind;
    return action;
}

RowAction push(const QString &screen, PushInput input)
{
    RowAction action;
    action.kind = Kind::Push;
    action.screen = screen;
    action.input = input;
    return action;
}

// The code is the one that oneShotCommand resolves into confirmation text, operation and outcome
// keys.
RowAction confirm(int code)
{
    RowAction action;
    action.kind = Kind::Confirm;
    action.code = code;
    return action;
}

// Returns the raw keys stored under a configuration entry, untranslated, unlike the texts used in
// the menu test.
QStringList entry(const QString &name)
{
    QStringList values;
    for (const QJsonValue &value : AppConfig::dictionary().value(name).toArray())
        values.append(value.toString());
    return values;
}

} // namespace

// The family table as one piece of data: rows per family, what each does, the codes and the configuration.
class DeviceFamiliesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Columns: type id, expected menu key, number of operation rows, the row index to look up, and
    // the expected action. The last two cases check that an index past the end, or a negative
    // index, gives the default action.
    void families_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("menuKey");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<RowAction>("action");
        QTest::newRow("007 sound") << 2 << "007" << 6 << 4 << popup(PopupKind::SendSoundCommand);
        QTest::newRow("007 locate") << 2 << "007" << 6 << 5 << confirm(0);
        QTest::newRow("008 power cut") << 3 << "008" << 5 << 3 << popup(PopupKind::CloseElectric);
        QTest::newRow("008 power restore") << 3 << "008" << 5 << 4 << popup(PopupKind::OpenElectric);
        QTest::newRow("006 locate") << 4 << "006" << 4 << 3 << confirm(2);
        QTest::newRow("200 centre") << 6 << "200" << 1 << 0 << popup(PopupKind::CenterNumber);
        QTest::newRow("201 locate") << 7 << "201" << 5 << 4 << confirm(1);
        QTest::newRow("606 dashboard") << 13 << "606" << 15 << 0 << push(ScreenName::kVehicleOBDVC, PushInput::DeviceInfo);
        QTest::newRow("606 examination") << 13 << "606" << 15 << 1
                                         << push(ScreenName::kVehicleExamineVC, PushInput::SerialNumber);
        QTest::newRow("606 radar") << 13 << "606" << 15 << 5 << popup(PopupKind::KVD606Radar);
        QTest::newRow("606 road") << 13 << "606" << 15 << 8 << confirm(4);
        QTest::newRow("606 balance") << 13 << "606" << 15 << 9 << confirm(5);
        QTest::newRow("606 locate") << 13 << "606" << 15 << 10 << confirm(3);
        QTest::newRow("606 model") << 13 << "606" << 15 << 11 << push(ScreenName::kVehicleModelVC, PushInput::DeviceDetail);
        QTest::newRow("606 drives") << 13 << "606" << 15 << 12 << push(ScreenName::kDriveRecordVC, PushInput::SerialNumber);
        QTest::newRow("606 update") << 13 << "606" << 15 << 13 << confirm(6);
        QTest::newRow("606 journeys") << 13 << "606" << 15 << 14
                                      << push(ScreenName::kJourneyStatisticsVC, PushInput::DeviceDetail);
        RowAction gps;
        gps.kind = Kind::GpsSwitch;
        QTest::newRow("New006 gps") << 16 << "New006" << 3 << 2 << gps;
        QTest::newRow("202 radar") << 18 << "202" << 9 << 3 << popup(PopupKind::KVD606Radar);
        QTest::newRow("202 locate") << 18 << "202" << 9 << 8 << confirm(3);
        QTest::newRow("302OBD locate") << 21 << "302OBD" << 10 << 6 << confirm(3);
        QTest::newRow("302OBD journeys") << 21 << "302OBD" << 10 << 9
                                         << push(ScreenName::kJourneyStatisticsVC, PushInput::DeviceDetail);
        QTest::newRow("201A vibration") << 33 << "201A" << 5 << 2 << popup(PopupKind::VibrationSensitivity);
        QTest::newRow("202A interval") << 35 << "202A" << 4 << 3 << popup(PopupKind::TimeReceiveSetting);
        QTest::newRow("past the end") << 35 << "202A" << 4 << 4 << RowAction{};
        QTest::newRow("negative row") << 2 << "007" << 6 << -1 << RowAction{};
    }

    // For type 13 the key is "606", which gives "operateFor606" and "imageFor606", 15 actions, and
    // confirm(3) at row 10.
    void families()
    {
        QFETCH(int, typeId);
        QFETCH(QString, menuKey);
        QFETCH(int, rows);
        QFETCH(int, row);
        QFETCH(RowAction, action);
        QCOMPARE(DeviceFamilies::menuKey(typeId), std::optional<QString>(menuKey));
        QCOMPARE(DeviceFamilies::rowsEntry(typeId), QStringLiteral("operateFor") + menuKey);
        QCOMPARE(DeviceFamilies::imagesEntry(typeId), QStringLiteral("imageFor") + menuKey);
        QCOMPARE(DeviceFamilies::operationActions(typeId).size(), rows);
        QCOMPARE(DeviceFamilies::operationAction(typeId, row), action);
    }

    // Type 20 has a GPS switch but no menu key, and 0, 5 and -2 have no family at all. All of them
    // give no key, an empty rows entry, no actions, and a default action even at row 0.
    void typesWithoutRows_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::newRow("20 has a GPS switch but no rows") << 20;
        QTest::newRow("missing") << 0;
        QTest::newRow("unknown") << 5;
        QTest::newRow("negative") << -2;
    }

    void typesWithoutRows()
    {
        QFETCH(int, typeId);
        QCOMPARE(DeviceFamilies::menuKey(typeId), std::nullopt);
        QVERIFY(DeviceFamilies::rowsEntry(typeId).isEmpty());
        QVERIFY(DeviceFamilies::operationActions(typeId).isEmpty());
        QCOMPARE(DeviceFamilies::operationAction(typeId, 0), RowAction{});
    }

    // Scans type ids 0 to 39. Only 13 and 21 may have any action that pushes one of the five
    // report screens.
    void onlyTheObdFamiliesReachTheReports()
    {
        const QStringList reports{ScreenName::kVehicleOBDVC, ScreenName::kVehicleExamineVC, ScreenName::kVehicleModelVC,
                                  ScreenName::kDriveRecordVC, ScreenName::kJourneyStatisticsVC};
        for (int typeId = 0; typeId < 40; ++typeId) {
            bool reaches = false;
            for (const RowAction &action : DeviceFamilies::operationActions(typeId))
                reaches = reaches || reports.contains(action.screen);
            QCOMPARE(reaches, typeId == 13 || typeId == 21);
        }
    }

    // The information rows are the same for every family. The first three share OnlineTrackVC and
    // differ only in currentModel and isShowTrack. Rows 3 and 4 use screen names defined in
    // DeviceFamilies itself.
    void informationRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("currentModel");
        QTest::addColumn<bool>("isShowTrack");
        QTest::newRow("monitor") << 0 << ScreenName::kOnlineTrackVC << int(PushInput::None) << 0 << false;
        QTest::newRow("tracking") << 1 << ScreenName::kOnlineTrackVC << int(PushInput::None) << 0 << true;
        QTest::newRow("playback") << 2 << ScreenName::kOnlineTrackVC << int(PushInput::None) << 1 << true;
        QTest::newRow("basic") << 3 << DeviceFamilies::kDeviceBasicInfoVC << int(PushInput::DeviceDetail) << 0 << false;
        QTest::newRow("gps") << 4 << DeviceFamilies::kDeviceLocationInfoVC << int(PushInput::DeviceDetail) << 0 << false;
        QTest::newRow("sim") << 5 << ScreenName::kMobileCartHistoreVC << int(PushInput::TelPhoneNum) << 0 << false;
        QTest::newRow("fence") << 6 << ScreenName::kElectricRailVC << int(PushInput::DeviceInfo) << 0 << false;
    }

    void informationRows()
    {
        QFETCH(int, row);
        QFETCH(QString, screen);
        QFETCH(int, input);
        QFETCH(int, currentModel);
        QFETCH(bool, isShowTrack);
        const RowAction action = DeviceFamilies::informationAction(row);
        QCOMPARE(action.kind, Kind::Push);
        QCOMPARE(action.screen, screen);
        QCOMPARE(int(action.input), input);
        QCOMPARE(action.currentModel, currentModel);
        QCOMPARE(action.isShowTrack, isShowTrack);
        // Index 7 is one past the seven information rows, so it must give no action.
        QCOMPARE(DeviceFamilies::informationAction(7), RowAction{});
    }

    // Codes 0 to 6. Codes 0, 1 and 3 share the locate operation; code 2 sends QuenloCall with the
    // same locate texts. Codes -1 and 7 resolve to nothing.
    void oneShotCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("failure");
        const QString locate = QStringLiteral("KVD007RequestOneSingleLocationReport");
        QTest::newRow("0") << 0 << "is_do_quick_locate" << locate << "locate_success" << "locate_failure";
        QTest::newRow("1") << 1 << "is_do_quick_locate" << locate << "locate_success" << "locate_failure";
        QTest::newRow("2") << 2 << "is_do_quick_locate" << "QuenloCall" << "locate_success" << "locate_failure";
        QTest::newRow("3") << 3 << "is_do_quick_locate" << locate << "locate_success" << "locate_failure";
        QTest::newRow("4") << 4 << "is_send_lukuang" << "KVD606SendLuKuang" << "success" << "failure";
        QTest::newRow("5") << 5 << "is_send_balance" << "KVD606SendBalance" << "success" << "failure";
        QTest::newRow("6") << 6 << "is_update_data" << "KVD606UpdateData" << "success" << "failure";
    }

    void oneShotCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, confirmation);
        QFETCH(QString, operation);
        QFETCH(QString, success);
        QFETCH(QString, failure);
        const std::optional<DeviceFamilies::OneShotCommand> command = DeviceFamilies::oneShotCommand(code);
        QVERIFY(command);
        QCOMPARE(command->confirmationKey, confirmation);
        QCOMPARE(command->operation, operation);
        QCOMPARE(command->successKey, success);
        QCOMPARE(command->failureKey, failure);
        QVERIFY(!DeviceFamilies::oneShotCommand(-1));
        QVERIFY(!DeviceFamilies::oneShotCommand(7));
    }

    // The shipped configuration lists every family's rows in the table's order, with a text in both
    // languages and a picture for each.
    void configurationMatchesTheTable()
    {
        // Starts with the shared information list, whose length must equal the number of
        // information actions. Then each family with a menu key, among ids 0 to 39, adds its rows
        // entry after its count is checked against the table.
        QList<std::pair<QString, QString>> lists{{QStringLiteral("publicOperate"), QStringLiteral("imageForPublic")}};
        QCOMPARE(entry(QStringLiteral("publicOperate")).size(), DeviceFamilies::informationActions().size());
        for (int typeId = 0; typeId < 40; ++typeId) {
            if (!DeviceFamilies::menuKey(typeId))
                continue;
            const QString rows = DeviceFamilies::rowsEntry(typeId);
            QCOMPARE(entry(rows).size(), DeviceFamilies::operationActions(typeId).size());
            lists.append({rows, DeviceFamilies::imagesEntry(typeId)});
        }
        // One shared list plus eleven family lists: 007, 008, 006, 200, 201, 606, New006, 202,
        // 302OBD, 201A and 202A.
        QCOMPARE(lists.size(), 12);
        // For each list, the image entry must be as long as the key entry, every key needs a
        // non-empty text in each shipped language, and every image name must resolve to a path.
        for (const auto &[rows, images] : lists) {
            const QStringList keys = entry(rows);
            QCOMPARE(entry(images).size(), keys.size());
            for (const QString &key : keys) {
                for (const QString &language : Texts::shippedLanguages())
                    QVERIFY2(!Texts::table(language).value(key).isEmpty(), qPrintable(language + QLatin1Char(' ') + key));
            }
            for (const QString &image : entry(images))
                QVERIFY2(!Images::path(image).isEmpty(), qPrintable(image));
        }
        // The same meaning sits at the same index in every family: locate rows say so.
        QCOMPARE(entry(QStringLiteral("operateFor007")).at(5), QStringLiteral("quick_locate"));
        // These indexes match the family table above: 606 row 10 is confirm(3), and New006 row 2
        // is the GPS switch action.
        QCOMPARE(entry(QStringLiteral("operateFor606")).at(10), QStringLiteral("quick_locate"));
        QCOMPARE(entry(QStringLiteral("operateForNew006")).at(2), QStringLiteral("gps_switch"));
    }
};

VG_TEST(DeviceFamiliesTest)
#include "DeviceFamiliesTest.moc"
