/*
 * Offers vibration levels 1 to 5 in a picker, opens on the level stored in the KVD008 config, and
 * builds the set command only for types 33 and 35.
 */
#include "VibrationSensitivityVC.h"

#include "Texts.h"

#include <QLabel>
#include <QPushButton>

VibrationSensitivityVC::VibrationSensitivityVC(QWidget *parent)
    : PickerPopup(parent)
{
}

void VibrationSensitivityVC::viewDidLoad()
{
    QList<Row> rows;
    // Each row's value is its level, so row 0 holds level 1.
    for (int level = 1; level <= 5; ++level)
        rows.append({QString::number(level), level});
    setRows(rows);
    cancelBtn()->setText(Texts::text(QStringLiteral("cancel")));
    doneBtn()->setText(Texts::text(QStringLiteral("done")));
    titleLabel()->setText(Texts::text(QStringLiteral("vibration_sensitivity")) + Texts::text(QStringLiteral("setting")));
}

void VibrationSensitivityVC::viewWillAppear(bool animated)
{
    PickerPopup::viewWillAppear(animated);
    const std::shared_ptr<Device> record = deviceDetail();
    // With no record or no KVD008 config, level is empty.
    const std::optional<int> level = record && record->kVD008DeviceConfig
                                         ? storedInteger(record->kVD008DeviceConfig->vibration)
                                         : std::nullopt;
    // A stored 3 opens on row 2. An empty level, or one outside 1-5 such as 0 or 9, opens on row 0
    // (level 1).
    showRow(level && *level >= 1 && *level <= 5 ? *level - 1 : 0);
}

CommandSender::Command VibrationSensitivityVC::command(int chosen) const
{
    CommandSender::Command command;
    const int typeId = deviceTypeId();
    // For any other type a default-constructed command is returned, with no operation or
    // parameters set.
    if (typeId != 33 && typeId != 35)
        return command;
    command.operation = QStringLiteral("KVD008SetVibration");
    command.logsResult = CommandSender::ResultLog::AnswerText;
    command.parameters.insert(QStringLiteral("Vibration"), chosen);
    // The chosen value is written back into the captured record as text, so 4 is stored as "4",
    // the form viewWillAppear parses next time.
    command.writeBack = [record = deviceDetail(), chosen] {
        if (record && record->kVD008DeviceConfig)
            record->kVD008DeviceConfig->vibration = QString::number(chosen);
    };
    return command;
}
