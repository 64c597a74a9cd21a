#pragma once

// The command popups of the device menu, one per feature; CommandPopups makes them.
enum class PopupKind {
    LikeNumber,
    CenterNumber,
    ListenNumber,
    CloseElectric,
    OpenElectric,
    KVD606Radar,
    OverSpeedAlarm,
    VibrationSensitivity,
    MovementAlarm,
    TimeReceiveSetting,
    SendSoundCommand,
};
