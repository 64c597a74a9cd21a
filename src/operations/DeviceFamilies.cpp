/*
 * Maps device type ids to families; each family pairs a menu key, from which configuration entry
 * names are built, with its operation rows' actions in display order. The small builders fill one
 * RowAction per kind, and families() holds the table in a function-local static built on first
 * use. Lookups give an empty result, nullopt or a Nothing action when the id has no family or the
 * row is out of range. The information rows are one list shared by every family, and
 * oneShotCommand turns a confirm row's code into its prompt, operation and result keys.
 */
#include "DeviceFamilies.h"

#include "ScreenTable.h"
#include "ValueKinds.h"

#include <QHash>

namespace DeviceFamilies {

namespace {

RowAction popup(PopupKind kind)
{
    RowAction action;
    action.kind = RowAction::Kind::Popup;
    action.popup = kind;
    return action;
}

RowAction push(const QString &screen, PushInput input)
{
    RowAction action;
    action.kind = RowAction::Kind::Push;
    action.screen = screen;
    action.input = input;
    return action;
}

// The online-track screen with its model and track flag. Input None tells pushScreen to pass those
// two instead of device data.
RowAction map(int currentModel, bool isShowTrack)
{
    RowAction action = push(ScreenName::kOnlineTrackVC, PushInput::None);
    action.currentModel = currentModel;
    action.isShowTrack = isShowTrack;
    return action;
}

RowAction confirm(int code)
{
    RowAction action;
    action.kind = RowAction::Kind::Confirm;
    action.code = code;
    return action;
}

RowAction gpsSwitch()
{
    RowAction action;
    action.kind = RowAction::Kind::GpsSwitch;
    return action;
}

// A family's menu key and its rows. A row's index here is its index in the shown operation list.
struct Family
{
    QString menuKey;
    QList<RowAction> rows;
};

const QHash<int, Family> &families()
{
    using P = PopupKind;
    // These rows are shared by the 606 and 302OBD families (type ids 13 and 21) and are built once
    // alongside the table.
    static const RowAction obd = push(ScreenName::kVehicleOBDVC, PushInput::DeviceInfo);
    static const RowAction examine = push(ScreenName::kVehicleExamineVC, PushInput::SerialNumber);
    static const RowAction model = push(ScreenName::kVehicleModelVC, PushInput::DeviceDetail);
    static const RowAction drives = push(ScreenName::kDriveRecordVC, PushInput::SerialNumber);
    static const RowAction journeys = push(ScreenName::kJourneyStatisticsVC, PushInput::DeviceDetail);
    // Type ids absent here, 20 among them, have no operation rows even where hasGpsSwitch is true.
    // Example: type id 16 lists its GPS switch third, at kGpsSwitchRow 2.
    static const QHash<int, Family> table{
        {2, {QStringLiteral("007"),
             {popup(P::LikeNumber), popup(P::OverSpeedAlarm), popup(P::MovementAlarm), popup(P::TimeReceiveSetting),
              popup(P::SendSoundCommand), confirm(0)}}},
        {3, {QStringLiteral("008"),
             {popup(P::CenterNumber), popup(P::LikeNumber), popup(P::ListenNumber), popup(P::CloseElectric),
              popup(P::OpenElectric)}}},
        {4, {QStringLiteral("006"),
             {popup(P::TimeReceiveSetting), popup(P::ListenNumber), popup(P::CenterNumber), confirm(2)}}},
        {6, {QStringLiteral("200"), {popup(P::CenterNumber)}}},
        {7, {QStringLiteral("201"),
             {popup(P::LikeNumber), popup(P::OverSpeedAlarm), popup(P::MovementAlarm), popup(P::TimeReceiveSetting),
              confirm(1)}}},
        {13, {QStringLiteral("606"),
              {obd, examine, popup(P::LikeNumber), popup(P::OverSpeedAlarm), popup(P::MovementAlarm),
               popup(P::KVD606Radar), popup(P::TimeReceiveSetting), popup(P::SendSoundCommand), confirm(4), confirm(5),
               confirm(3), model, drives, confirm(6), journeys}}},
        {16, {QStringLiteral("New006"), {popup(P::LikeNumber), popup(P::TimeReceiveSetting), gpsSwitch()}}},
        {18, {QStringLiteral("202"),
              {popup(P::LikeNumber), popup(P::OverSpeedAlarm), popup(P::MovementAlarm), popup(P::KVD606Radar),
               popup(P::TimeReceiveSetting), popup(P::SendSoundCommand), confirm(4), confirm(5), confirm(3)}}},
        {21, {QStringLiteral("302OBD"),
              {obd, examine, popup(P::LikeNumber), popup(P::OverSpeedAlarm), popup(P::MovementAlarm),
               popup(P::TimeReceiveSetting), confirm(3), model, drives, journeys}}},
        {33, {QStringLiteral("201A"),
              {popup(P::ListenNumber), popup(P::CenterNumber), popup(P::VibrationSensitivity),
               popup(P::OverSpeedAlarm), popup(P::TimeReceiveSetting)}}},
        {35, {QStringLiteral("202A"),
              {popup(P::CenterNumber), popup(P::VibrationSensitivity), popup(P::OverSpeedAlarm),
               popup(P::TimeReceiveSetting)}}},
    };
    return table;
}

} // namespace

int typeId(const QJsonValue &value)
{
    return ValueKinds::integer(value);
}

std::optional<QString> menuKey(int typeId)
{
    const auto family = families().constFind(typeId);
    // A missing type id gives nullopt rather than an empty key.
    if (family == families().cend())
        return std::nullopt;
    return family->menuKey;
}

QString rowsEntry(int typeId)
{
    const std::optional<QString> key = menuKey(typeId);
    // Example: type id 2 gives "operateFor007", and imagesEntry gives "imageFor007". An id with no
    // family gives an empty string.
    return key ? QStringLiteral("operateFor") + *key : QString();
}

QString imagesEntry(int typeId)
{
    const std::optional<QString> key = menuKey(typeId);
    return key ? QStringLiteral("imageFor") + *key : QString();
}

QList<RowAction> operationActions(int typeId)
{
    // For an unknown id, value() returns a default Family, whose row list is empty.
    return families().value(typeId).rows;
}

RowAction operationAction(int typeId, int row)
{
    const QList<RowAction> rows = operationActions(typeId);
    // Example: type id 6 has one row, so row 1 or row -1 gives a default RowAction of kind
    // Nothing.
    return row >= 0 && row < rows.size() ? rows.at(row) : RowAction{};
}

QList<RowAction> informationActions()
{
    // The order is the information section's row order. Rows 0 to 2 open the online track as model
    // 0 without the track, model 0 with it and model 1 with it.
    static const QList<RowAction> rows{
        map(0, false),
        map(0, true),
        map(1, true),
        push(kDeviceBasicInfoVC, PushInput::DeviceDetail),
        push(kDeviceLocationInfoVC, PushInput::DeviceDetail),
        push(ScreenName::kMobileCartHistoreVC, PushInput::TelPhoneNum),
        push(ScreenName::kElectricRailVC, PushInput::DeviceInfo),
    };
    return rows;
}

RowAction informationAction(int row)
{
    const QList<RowAction> rows = informationActions();
    return row >= 0 && row < rows.size() ? rows.at(row) : RowAction{};
}

std::optional<OneShotCommand> oneShotCommand(int code)
{
    const QString locate = QStringLiteral("is_do_quick_locate");
    const QString located = QStringLiteral("locate_success");
    const QString notLocated = QStringLiteral("locate_failure");
    const QString success = QStringLiteral("success");
    const QString failure = QStringLiteral("failure");
    const QString report = QStringLiteral("KVD007RequestOneSingleLocationReport");
    // Codes 0, 1 and 3 share the single-location report and its locate keys, and 2 uses QuenloCall
    // with the same keys. Codes 4 to 6 are the 606 operations with generic success and failure
    // keys.
    switch (code) {
    case 0:
    case 1:
    case 3:
        return OneShotCommand{locate, report, located, notLocated};
    case 2:
        return OneShotCommand{locate, QStringLiteral("QuenloCall"), located, notLocated};
    case 4:
        return OneShotCommand{QStringLiteral("is_send_lukuang"), QStringLiteral("KVD606SendLuKuang"), success, failure};
    case 5:
        return OneShotCommand{QStringLiteral("is_send_balance"), QStringLiteral("KVD606SendBalance"), success, failure};
    case 6:
        return OneShotCommand{QStringLiteral("is_update_data"), QStringLiteral("KVD606UpdateData"), success, failure};
    default:
        return std::nullopt;
    }
}

bool hasGpsSwitch(int typeId)
{
    // Only 16 and 20. changeGPSState reverts the switch for any other id.
    return typeId == 16 || typeId == 20;
}

} // namespace DeviceFamilies
