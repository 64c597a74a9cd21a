/*
 * Sets a device's upload interval by picking one of four request shapes from its type: "007" types
 * 2, 7, 16 and 20, "606" types 13 and 18, "201A" types 33 and 35, and type 4 alone. viewWillAppear
 * fills the field from the stored interval and shows the GPS/OBD segment only for the 606 types.
 * done checks the number and then routes it. Only the 007 and 201A requests write the new value
 * back into the detail record. Every other type closes with no request.
 */
#include "TimeReceiveSettingVC.h"

#include "CommandInputs.h"
#include "CommandSender.h"
#include "SegmentedControl.h"
#include "Texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool is007(int typeId)
{
    return typeId == 2 || typeId == 7 || typeId == 16 || typeId == 20;
}

bool is606(int typeId)
{
    return typeId == 13 || typeId == 18;
}

bool is201A(int typeId)
{
    return typeId == 33 || typeId == 35;
}

} // namespace

// The segment starts on index 0 ("GPS"). It is added to the body before the text field, so it sits
// above it.
TimeReceiveSettingVC::TimeReceiveSettingVC(QWidget *parent)
    : CommandPopup(parent)
    , m_segment(new SegmentedControl(this))
    , m_timeText(nullptr)
{
    m_segment->setObjectName(QStringLiteral("segment"));
    m_segment->setItems({QStringLiteral("GPS"), QStringLiteral("OBD")});
    m_segment->setSelectedSegmentIndex(0);
    m_segment->setFixedHeight(30);
    body()->addWidget(m_segment);
    m_timeText = addTextField(Texts::text(QStringLiteral("upload_travel_time")),
                              Texts::text(QStringLiteral("please_input_time")));
    m_timeText->setObjectName(QStringLiteral("timeText"));
}

void TimeReceiveSettingVC::viewDidLoad()
{
    titleLabel()->setText(Texts::text(QStringLiteral("upload_interval")) + Texts::text(QStringLiteral("setting")));
    cancelBtn()->setText(Texts::text(QStringLiteral("cancel")));
    doneBtn()->setText(Texts::text(QStringLiteral("done")));
    m_segment->setVisible(is606(deviceTypeId()));   // before the frame measures its rows
}

void TimeReceiveSettingVC::viewWillAppear(bool animated)
{
    CommandPopup::viewWillAppear(animated);
    const int typeId = deviceTypeId();
    // The record is taken once here. Without one, stored stays undefined.
    const std::shared_ptr<Device> record = deviceDetail();
    QJsonValue stored;
    // The 201A types read the KVD008 config's interval. Every other type reads the KVD007 config's
    // intervalTime, including types that done never serves.
    if (record && is201A(typeId) && record->kVD008DeviceConfig)
        stored = record->kVD008DeviceConfig->interval;
    else if (record && !is201A(typeId) && record->kVD007DeviceConfig)
        stored = record->kVD007DeviceConfig->intervalTime;
    m_timeText->setText(fieldText(stored));
    // Set again on each appearance, so it follows the device type current at that moment.
    m_segment->setVisible(is606(typeId));
}

void TimeReceiveSettingVC::done()
{
    const int typeId = deviceTypeId();
    // Types outside these four families skip validation and go straight to dismissView.
    if (is007(typeId) || is606(typeId) || is201A(typeId) || typeId == 4) {
        const std::optional<int> interval = CommandInputs::positiveInteger(m_timeText->text());
        // With no whole number, refuse runs and the method returns before dismissView, so the
        // popup stays open for another try.
        if (!interval) {
            refuse(QStringLiteral("interval_invalid"));
            return;
        }
        if (is007(typeId))
            doReceiveFor007(*interval);
        else if (is606(typeId))
            doReceiveFor606(*interval);
        else if (is201A(typeId))
            doReceiveFor201A(*interval);
        else
            doReceiveFor006(*interval);
    }
    dismissView();
}

void TimeReceiveSettingVC::doReceiveFor007(int interval)
{
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD007SetTBRENMARKIntervalforContinuousTracking");
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("ConTimeSpan"), interval);
    // The capture holds the record that is current when the command is built. The value is written
    // back as text, so 30 is stored as "30".
    command.writeBack = [record = deviceDetail(), interval] {
        if (record && record->kVD007DeviceConfig)
            record->kVD007DeviceConfig->intervalTime = QString::number(interval);
    };
    CommandSender::send(std::move(command));
}

void TimeReceiveSettingVC::doReceiveFor606(int interval)
{
    // Anything but index 1 ("OBD") falls back to the 007 tracking request, and that request's
    // write-back as well.
    if (m_segment->selectedSegmentIndex() != 1) {
        doReceiveFor007(interval);
        return;
    }
    // The OBD upload time has no write-back, so the record keeps its old value.
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD606SetUploadTime");
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("time"), interval);
    CommandSender::send(std::move(command));
}

void TimeReceiveSettingVC::doReceiveFor006(int interval)
{
    CommandSender::Command command;
    command.operation = QStringLiteral("QuenloSetinterval");
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("interval"), interval);
    command.parameters.insert(QStringLiteral("count"), 65535);
    CommandSender::send(std::move(command));
}

void TimeReceiveSettingVC::doReceiveFor201A(int interval)
{
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD008SetInterval");
    command.logsResult = CommandSender::ResultLog::AnswerText;
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("Interval"), interval);
    // The write-back goes to the KVD008 config, the same field viewWillAppear reads for these
    // types, so reopening the popup shows the new value.
    command.writeBack = [record = deviceDetail(), interval] {
        if (record && record->kVD008DeviceConfig)
            record->kVD008DeviceConfig->interval = QString::number(interval);
    };
    CommandSender::send(std::move(command));
}
