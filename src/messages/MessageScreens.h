#pragma once

// Registers the message tab ("DeviceWarningVC"), the conversation ("MessageInfoVC", arguments
// "currentRelativeUser": a UserMessageList, "toolBarHidden": bool) and the alarm detail
// ("AlarmDetailInfoVC", argument "alarmInfo": a RepAlarmInfo) with the screen factory.
void registerMessageScreens();
