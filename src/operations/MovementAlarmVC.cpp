/*
 * Offers off or one of four distances in a picker and sends the chosen one as the movement alarm
 * length for the KVD007-family types. The row index equals the index in kDistances, which lets
 * viewWillAppear map a stored distance straight to a row.
 */
#include "MovementAlarmVC.h"

#include "Texts.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kDistances[] = {0, 30, 50, 100, 200};

} // namespace

MovementAlarmVC::MovementAlarmVC(QWidget *parent)
    : PickerPopup(parent)
{
}

void MovementAlarmVC::viewDidLoad()
{
    QList<Row> rows{{Texts::text(QStringLiteral("disable")), 0}};
    for (int distance : kDistances) {
        // The 0 entry is skipped because the disable row already carries value 0.
        if (distance > 0)
            rows.append({QStringLiteral("%1M").arg(distance), distance});
    }
    setRows(rows);
    cancelBtn()->setText(Texts::text(QStringLiteral("cancel")));
    doneBtn()->setText(Texts::text(QStringLiteral("done")));
    titleLabel()->setText(Texts::text(QStringLiteral("movement_alarm")) + Texts::text(QStringLiteral("setting")));
}

void MovementAlarmVC::viewWillAppear(bool animated)
{
    PickerPopup::viewWillAppear(animated);
    const std::shared_ptr<Device> record = deviceDetail();
    const std::optional<int> distance = record && record->kVD007DeviceConfig
                                            ? storedInteger(record->kVD007DeviceConfig->moveAlarm)
                                            : std::nullopt;
    int row = 0;
    // A stored distance not in the table, or a blank one, leaves row 0 (disable); for example, 100
    // selects row 3.
    for (int at = 1; distance && at < int(std::size(kDistances)); ++at) {
        if (kDistances[at] == *distance)
            row = at;
    }
    showRow(row);
}

CommandSender::Command MovementAlarmVC::command(int chosen) const
{
    CommandSender::Command command;
    const int typeId = deviceTypeId();
    if (typeId != 2 && typeId != 7 && typeId != 13 && typeId != 18 && typeId != 20 && typeId != 21)
        return command;
    command.operation = QStringLiteral("KVD007SetMovementAler");   // so spelt by the service
    command.parameters.insert(QStringLiteral("Length"), chosen);
    command.writeBack = [record = deviceDetail(), chosen] {
        if (record && record->kVD007DeviceConfig)
            record->kVD007DeviceConfig->moveAlarm = QString::number(chosen);
    };
    return command;
}
