#pragma once

#include "PopupKind.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The device families: which operation rows a type id gets and what each row does, what the information
// rows open, and the one-shot command codes. Pure data.
namespace DeviceFamilies {

// What a pushed screen is handed.
enum class PushInput {
    None,
    DeviceInfo,     // the menu's list row
    DeviceDetail,   // the menu's record
    SerialNumber,   // the record's serial number
    TelPhoneNum,    // the record's SIM phone number
};

struct RowAction
{
    enum class Kind {
        Nothing,
        Popup,       // popup
        Push,        // screen, with input (and the map's model and track flag)
        Confirm,     // code
        GpsSwitch,   // the row's switch acts, a tap on the row does nothing
    };

    Kind kind = Kind::Nothing;
    PopupKind popup = PopupKind::LikeNumber;
    QString screen;   // a name of the screen table, or one of this folder's information screens
    PushInput input = PushInput::None;
    int currentModel = 0;
    bool isShowTrack = false;
    int code = -1;

    bool operator==(const RowAction &) const = default;
};

// The one-shot command of a code.
struct OneShotCommand
{
    QString confirmationKey;
    QString operation;
    QString successKey;
    QString failureKey;
};

// This folder's own information screens (not in the screen table).
inline const QString kDeviceBasicInfoVC = QStringLiteral("DeviceBasicInfoVC");
inline const QString kDeviceLocationInfoVC = QStringLiteral("DeviceLocationInfoVC");

// A record's or row's type id: its integer value, 0 when missing.
int typeId(const QJsonValue &value);

// The family of a type id: "007", "008", ...; none for type ids without operation rows (20 among them).
std::optional<QString> menuKey(int typeId);
// The configuration entries of a type id's rows and images; empty without a family.
QString rowsEntry(int typeId);
QString imagesEntry(int typeId);

// The actions of a family's rows in row order; empty without a family.
QList<RowAction> operationActions(int typeId);
// The action of one row; Nothing past the last row, for a negative row and without a family.
RowAction operationAction(int typeId, int row);

// The information rows, the same for every family.
QList<RowAction> informationActions();
RowAction informationAction(int row);

// Codes 0 to 6; none for any other.
std::optional<OneShotCommand> oneShotCommand(int code);

// The type ids the GPS switch serves, and whose menu shows it in operation row 2.
bool hasGpsSwitch(int typeId);
inline constexpr int kGpsSwitchRow = 2;

} // namespace DeviceFamilies
