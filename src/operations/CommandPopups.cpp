/*
 * Turns a popup kind into a new popup of that kind's own class, names the popup after that class
 * and hands it the menu's record; it is returned unshown. Showing it, and handing its ownership to
 * the shared modal view, is CommandPopup::present's job.
 */
#include "CommandPopups.h"

#include "CommandPopup.h"
#include "CenterNumberVC.h"
#include "CloseElectricVC.h"
#include "OpenElectricVC.h"
#include "KVD606RadarVC.h"
#include "LikeNumberVC.h"
#include "ListenNumberVC.h"
#include "MovementAlarmVC.h"
#include "OverSpeedAlarmVC.h"
#include "SendSoundCommandVC.h"
#include "TimeReceiveSettingVC.h"
#include "VibrationSensitivityVC.h"

namespace CommandPopups {

CommandPopup *create(PopupKind kind, std::shared_ptr<Device> record)
{
    // Stays null for a kind the switch does not list, so create returns null and the record goes
    // nowhere.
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
        popup = new LikeNumberVC;
        break;
    case PopupKind::OverSpeedAlarm:
        popup = new OverSpeedAlarmVC;
        break;
    case PopupKind::VibrationSensitivity:
        popup = new VibrationSensitivityVC;
        break;
    case PopupKind::MovementAlarm:
        popup = new MovementAlarmVC;
        break;
    case PopupKind::TimeReceiveSetting:
        popup = new TimeReceiveSettingVC;
        break;
    }
    if (popup) {
        // The object name is the class name itself, e.g. a CenterNumberVC popup is named
        // "CenterNumberVC".
        popup->setObjectName(QString::fromLatin1(popup->metaObject()->className()));
        // The shared pointer is moved in, so the popup holds the same Device object as the menu;
        // what it writes back is seen there.
        popup->setDeviceDetail(std::move(record));
    }
    return popup;
}

} // namespace CommandPopups
