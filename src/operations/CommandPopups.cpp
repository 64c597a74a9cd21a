#include "CommandPopups.h"

#include "CommandPopup.h"
#include "CenterNumberVC.h"
#include "CloseElectricVC.h"
#include "OpenElectricVC.h"
#include "KVD606RadarVC.h"
#include "ListenNumberVC.h"
#include "SendSoundCommandVC.h"
#include "TimeReceiveSettingVC.h"

namespace CommandPopups {

CommandPopup *create(PopupKind kind, std::shared_ptr<Device> record)
{
    CommandPopup *popup = nullptr;
    switch (kind) {
    case PopupKind::CloseElectric:
        popup = new CloseElectricVC;
        break;
    case PopupKind::OpenElectric:
        popup = new OpenElectricVC;
        break;
    case PopupKind::KVD606Radar:
        popup = new KVD606RadarVC;
        break;
    case PopupKind::SendSoundCommand:
        popup = new SendSoundCommandVC;
        break;
    case PopupKind::CenterNumber:
        popup = new CenterNumberVC;
        break;
    case PopupKind::ListenNumber:
        popup = new ListenNumberVC;
        break;
    case PopupKind::LikeNumber:
    case PopupKind::OverSpeedAlarm:
    case PopupKind::VibrationSensitivity:
    case PopupKind::MovementAlarm:
        break;
    case PopupKind::TimeReceiveSetting:
        popup = new TimeReceiveSettingVC;
        break;
    }
    if (popup)
        popup->setDeviceDetail(std::move(record));
    return popup;
}

} // namespace CommandPopups
