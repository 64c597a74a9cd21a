// The device menu's taps: information and operation rows, the one-shot commands and the GPS switch.

#include "DeviceDetailVC.h"

#include "AlertBox.h"
#include "CommandPopup.h"
#include "CommandPopups.h"
#include "CommandSender.h"
#include "DeviceBasicInfoVC.h"
#include "DeviceLocationInfoVC.h"
#include "HelperViews.h"
#include "NavigationController.h"
#include "OperationsLogging.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "Texts.h"
#include "ToggleSwitch.h"
#include "ValueKinds.h"

using DeviceFamilies::RowAction;

void DeviceDetailVC::didSelectRow(int section, int row)
{
    // Taps are dropped while the menu loads and until the list row is set. pushScreen later
    // dereferences m_deviceInfo for DeviceInfo inputs, so this guard is what makes that valid.
    if (m_isLoading || !m_deviceInfo)
        return;
    if (section == Information)
        openInformation(row);
    else if (section == Operation)
        doSomeOperate(row);
}

void DeviceDetailVC::openInformation(int row)
{
    // The information table is the same for every family. A row past its end gives Nothing, and
    // only Push rows act.
    const RowAction action = DeviceFamilies::informationAction(row);
    if (action.kind != RowAction::Kind::Push)
        return;
    // What the pushed screen's back button shows; the next appearance sets the serial number again.
    setTitle(Texts::text(QStringLiteral("Back")));
    pushScreen(action);
}

// Dispatched on the record's family: without a record a tap does nothing.
void DeviceDetailVC::doSomeOperate(int row)
{
    // The record is needed for the family lookup and by the popups and commands. The row is also
    // bounded by m_operateList, the rows actually listed.
    if (!m_deviceDetail || row < 0 || row >= m_operateList.size())
        return;
    // Example: for type id 4, row 3 is confirm(2), which confirmCommand turns into the QuenloCall
    // one-shot behind an is_do_quick_locate prompt.
    const RowAction action = DeviceFamilies::operationAction(detailTypeId(), row);
    switch (action.kind) {
    case RowAction::Kind::Popup:
        openPopup(action.popup);
        break;
    case RowAction::Kind::Push:
        pushScreen(action);
        break;
    case RowAction::Kind::Confirm:
        confirmCommand(action.code);
        break;
    // The GPS row acts through its switch and switchBtnValueChanged, so a tap on the row is
    // ignored.
    case RowAction::Kind::GpsSwitch:
    case RowAction::Kind::Nothing:
        break;
    }
}

void DeviceDetailVC::openPopup(PopupKind kind)
{
    CommandPopup *popup = CommandPopups::create(kind, m_deviceDetail);
    // A null popup means nothing is shown or kept.
    if (!popup)
        return;
    m_popups.insert(int(kind), popup);
    CommandPopup::present(popup, this);
}

void DeviceDetailVC::pushScreen(const RowAction &action)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The record can be null here because didSelectRow checks only the list row, so the serial
    // number falls back to an empty string.
    const QString serialNumber = m_deviceDetail ? ValueKinds::display(m_deviceDetail->serialNumber) : QString();

    Screen *screen = nullptr;
    // The folder's own information screens are built directly and handed the record, possibly
    // null, since they are not among the screen table's names.
    if (action.screen == DeviceFamilies::kDeviceBasicInfoVC || action.screen == DeviceFamilies::kDeviceLocationInfoVC) {
        DeviceInfoVC *info = action.screen == DeviceFamilies::kDeviceBasicInfoVC
                                 ? static_cast<DeviceInfoVC *>(new DeviceBasicInfoVC)
                                 : static_cast<DeviceInfoVC *>(new DeviceLocationInfoVC);
        info->setDeviceDetail(m_deviceDetail);
        screen = info;
    } else {
        QVariantMap args;
        switch (action.input) {
        case DeviceFamilies::PushInput::None:
            // The online-track rows carry only the model and track flag. Information row 2, for
            // instance, passes model 1 with the track shown.
            args.insert(ScreenArg::kCurrentModel, action.currentModel);
            args.insert(ScreenArg::kIsShowTrack, action.isShowTrack);
            break;
        case DeviceFamilies::PushInput::DeviceInfo:
            args.insert(ScreenArg::kDeviceInfo, QVariant::fromValue(*m_deviceInfo));
            break;
        case DeviceFamilies::PushInput::DeviceDetail:
            args.insert(ScreenArg::kDeviceDetail, QVariant::fromValue(m_deviceDetail));
            break;
        case DeviceFamilies::PushInput::SerialNumber:
            args.insert(ScreenArg::kSerialNumber, serialNumber);
            break;
        case DeviceFamilies::PushInput::TelPhoneNum:
            args.insert(ScreenArg::kTelPhoneNum,
                        m_deviceDetail ? ValueKinds::display(m_deviceDetail->telPhoneNum) : QString());
            break;
        }
        screen = ScreenFactory::create(action.screen, args);
    }
    if (!screen)
        return;
    m_screens.insert(action.screen, screen);
    navigation->pushViewController(screen, true);
}

void DeviceDetailVC::confirmCommand(int code)
{
    const std::optional<DeviceFamilies::OneShotCommand> command = DeviceFamilies::oneShotCommand(code);
    if (!command)
        return;
    // The code waits in m_commandType until the alert is answered, because the callback carries
    // only the button index.
    m_commandType = code;
    // The QPointer drops an answer that arrives after the menu is gone.
    QPointer<DeviceDetailVC> self(this);
    m_confirmationAlert = AlertBox::present(
        Texts::text(QStringLiteral("prompt")), Texts::text(command->confirmationKey),
        Texts::text(QStringLiteral("cancel")), {Texts::text(QStringLiteral("done"))}, [self](int index) {
            if (self)
                self->alertViewClicked(index);
        });
}

void DeviceDetailVC::alertViewClicked(int buttonIndex)
{
    // Index 1 is the extra button, done, and any other index cancels. The reset to -1 makes a
    // repeated callback find no command, since oneShotCommand(-1) is nullopt.
    if (buttonIndex == 1)
        sendOneShot(m_commandType);
    m_commandType = -1;
}

void DeviceDetailVC::sendOneShot(int code)
{
    // The code is looked up again, so an unknown code sends nothing. The serial number is empty
    // without a record.
    const std::optional<DeviceFamilies::OneShotCommand> oneShot = DeviceFamilies::oneShotCommand(code);
    if (!oneShot)
        return;
    CommandSender::Command command;
    command.operation = oneShot->operation;
    command.serialNumber = m_deviceDetail ? ValueKinds::display(m_deviceDetail->serialNumber) : QString();
    command.showsActivity = true;
    command.successKey = oneShot->successKey;
    command.failureKey = oneShot->failureKey;
    CommandSender::send(std::move(command));
}

bool DeviceDetailVC::recordGpsOn() const
{
    return m_deviceDetail && m_deviceDetail->kVD007DeviceConfig
           && ValueKinds::integer(m_deviceDetail->kVD007DeviceConfig->gpsState) != 0;
}

void DeviceDetailVC::switchBtnValueChanged(bool on)
{
    changeGPSState(on);
}

// The switch asks for the position the user gave it, for the device of the menu's record.
void DeviceDetailVC::changeGPSState(bool on)
{
    QPointer<ToggleSwitch> toggle = m_gpsSwitch;
    // putBack sets the switch with its signals blocked, so restoring a position does not re-enter
    // switchBtnValueChanged and send again.
    const auto putBack = [toggle](bool state) {
        if (!toggle)
            return;
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(state);
    };
    // Only type ids 16 and 20 serve the switch. For others the switch returns to where it was
    // before the user moved it, and a notice explains.
    if (!m_deviceDetail || !DeviceFamilies::hasGpsSwitch(detailTypeId())) {
        putBack(!on);
        AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("only_for")),
                          Texts::text(QStringLiteral("done")));
        return;
    }

    // The switch stays disabled while the request runs, so no second change is sent before
    // finished re-enables it.
    m_gpsPending = true;
    if (toggle)
        toggle->setEnabled(false);
    // The record is held by shared pointer, so the write-back reaches this record even if the menu
    // replaces it or is destroyed.
    const std::shared_ptr<Device> record = m_deviceDetail;
    QPointer<DeviceDetailVC> self(this);
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD007SetGPSOpen");
    command.serialNumber = ValueKinds::display(record->serialNumber);
    command.parameters.insert(QStringLiteral("IsOpen"), on ? QStringLiteral("true") : QStringLiteral("false"));
    command.titleKey = QString();
    command.successKey = on ? QStringLiteral("gps_open") : QStringLiteral("gps_close");
    command.failureKey = QString();   // a notice on the menu instead
    // Writing back creates a missing 007 configuration, so recordGpsOn then reports the new state.
    command.writeBack = [record, on] {
        if (!record->kVD007DeviceConfig)
            record->kVD007DeviceConfig = std::make_shared<KVD007DeviceConfig>();
        record->kVD007DeviceConfig->gpsState = on ? 1 : 0;
    };
    command.finished = [self](bool succeeded) {
        if (!self)
            return;
        self->m_gpsPending = false;
        if (ToggleSwitch *current = self->m_gpsSwitch) {
            current->setEnabled(true);
            const QSignalBlocker quiet(current);
            // The switch is set from the record, not from on, so it shows whatever the record
            // holds when the request ends. A failure adds a network notice because the failure key
            // is empty.
            current->setChecked(self->recordGpsOn());
        }
        if (!succeeded)
            Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), self);
    };
    CommandSender::send(std::move(command));
}
