/*
 * Picks an over-speed limit in 10 km/h steps and sends it with one of two operations chosen by
 * type. Types 33 and 35 use the KVD008 command and record; the KVD007 family uses its own. Both
 * the list built in viewDidLoad and the row chosen in viewWillAppear follow the type id.
 */
#include "OverSpeedAlarmVC.h"

#include "Texts.h"

#include <QLabel>
#include <QPushButton>

namespace {

bool is201A(int typeId)
{
    return typeId == 33 || typeId == 35;
}

bool is007(int typeId)
{
    return typeId == 2 || typeId == 7 || typeId == 13 || typeId == 18 || typeId == 20 || typeId == 21;
}

} // namespace

OverSpeedAlarmVC::OverSpeedAlarmVC(QWidget *parent)
    : PickerPopup(parent)
{
}

void OverSpeedAlarmVC::viewDidLoad()
{
    QList<Row> rows{{Texts::text(QStringLiteral("disable_overspeed_alarm")), 0}};
    const bool sixtyUp = is201A(deviceTypeId());
    // Types 33 and 35 get 17 speed rows (60 to 220); the others get 20 (10 to 200). Each list
    // starts after the off row.
    const int first = sixtyUp ? 60 : 10;
    const int last = sixtyUp ? 220 : 200;
    for (int speed = first; speed <= last; speed += 10)
        rows.append({QStringLiteral("%1KM/H").arg(speed), speed});
    setRows(rows);
    cancelBtn()->setText(Texts::text(QStringLiteral("cancel")));
    doneBtn()->setText(Texts::text(QStringLiteral("done")));
    titleLabel()->setText(Texts::text(QStringLiteral("over_speed_alarm")) + Texts::text(QStringLiteral("setting")));
}

void OverSpeedAlarmVC::viewWillAppear(bool animated)
{
    PickerPopup::viewWillAppear(animated);
    const std::shared_ptr<Device> record = deviceDetail();
    int row = 0;
    // The 201A branch reads only the KVD008 record; for such a device the KVD007 record is never
    // consulted.
    if (record && is201A(deviceTypeId())) {
        const std::optional<int> speed =
            record->kVD008DeviceConfig ? storedInteger(record->kVD008DeviceConfig->overSpeed) : std::nullopt;
        if (speed && *speed >= 60 && *speed <= 220)
            row = (*speed - 50) / 10;
    } else if (record && record->kVD007DeviceConfig) {
        if (const std::optional<int> speed = storedInteger(record->kVD007DeviceConfig->overSpeed))
            row = *speed / 10;   // beyond the list or negative shows row 0
    }
    showRow(row);
}

CommandSender::Command OverSpeedAlarmVC::command(int chosen) const
{
    CommandSender::Command command;
    const int typeId = deviceTypeId();
    const std::shared_ptr<Device> record = deviceDetail();
    if (is201A(typeId)) {
        command.operation = QStringLiteral("KVD008SetOverSpeedAlarm");
        command.logsResult = CommandSender::ResultLog::AnswerText;
        command.parameters.insert(QStringLiteral("OverSpeed"), chosen);
        command.writeBack = [record, chosen] {
            if (record && record->kVD008DeviceConfig)
                record->kVD008DeviceConfig->overSpeed = QString::number(chosen);
        };
    } else if (is007(typeId)) {
        command.operation = QStringLiteral("KVD007ConfigOverSpeedAlarm");
        command.parameters.insert(QStringLiteral("Speed"), chosen);
        command.writeBack = [record, chosen] {
            if (record && record->kVD007DeviceConfig)
                record->kVD007DeviceConfig->overSpeed = QString::number(chosen);
        };
    }
    // A type in neither group returns the empty command, which closes without a request.
    return command;
}
