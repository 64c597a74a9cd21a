/*
 * Popup that sends a device's centre number. The command depends on the device type: the KVD008
 * group is prefilled from the device record and written back to it, while type 4 uses a separate
 * command. Other types close without sending. The number must pass CommandInputs::phoneNumber.
 * When it does not, a notice shows and the popup stays open.
 */
#include "CenterNumberVC.h"

#include "CommandSender.h"
#include "Texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The type ids that use the KVD008 command and config.
bool is008(int typeId)
{
    return typeId == 3 || typeId == 6 || typeId == 33 || typeId == 35;
}

} // namespace

// The base class is built before this member, so the field goes into the popup's body layout that
// already exists.
CenterNumberVC::CenterNumberVC(QWidget *parent)
    : CommandPopup(parent)
    , m_centerNumberText(addTextField(Texts::text(QStringLiteral("center_number")) + QLatin1Char(':'),
                                      Texts::text(QStringLiteral("please_input_telNum"))))
{
    m_centerNumberText->setObjectName(QStringLiteral("centerNumberText"));
}

void CenterNumberVC::viewDidLoad()
{
    // The two texts are joined with no separator between them.
    titleLabel()->setText(Texts::text(QStringLiteral("center_number")) + Texts::text(QStringLiteral("setting")));
    cancelBtn()->setText(Texts::text(QStringLiteral("cancel")));
    doneBtn()->setText(Texts::text(QStringLiteral("done")));
}

void CenterNumberVC::viewWillAppear(bool animated)
{
    CommandPopup::viewWillAppear(animated);
    const std::shared_ptr<Device> record = deviceDetail();
    // Only the KVD008 types carry a config holding centerNum; other types start with an empty
    // field.
    if (is008(deviceTypeId()) && record && record->kVD008DeviceConfig)
        m_centerNumberText->setText(fieldText(record->kVD008DeviceConfig->centerNum));
}

void CenterNumberVC::done()
{
    const int typeId = deviceTypeId();
    // A device without a record gives type 0, which sends nothing and just closes.
    if (is008(typeId) || typeId == 4) {
        // An empty field passes as an empty number and is sent.
        const std::optional<QString> number = checkedPhoneNumber(m_centerNumberText);
        if (!number)
            return;
        if (typeId == 4)
            doCenterNumberFor006(*number);
        else
            doCenterNumberFor008(*number);
    }
    dismissView();
}

void CenterNumberVC::doCenterNumberFor008(const QString &number)
{
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD008SetCenter");
    command.logsResult = CommandSender::ResultLog::DMember;
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("CenterNum"), number);
    command.showsActivity = true;
    // The lambda holds its own shared_ptr to the record, so it can update it after this popup has
    // closed.
    command.writeBack = [record = deviceDetail(), number] {
        if (record && record->kVD008DeviceConfig)
            record->kVD008DeviceConfig->centerNum = number;
    };
    CommandSender::send(std::move(command));
}

void CenterNumberVC::doCenterNumberFor006(const QString &number)
{
    CommandSender::Command command;
    command.operation = QStringLiteral("QuenloSetCenterNo");
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("PhoneNum"), number);
    command.showsActivity = true;
    CommandSender::send(std::move(command));
}
