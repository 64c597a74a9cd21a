#pragma once

#include "ServiceSimulator.h"

#include <QList>

// "Rep_SearchAlarm": pages of the alarms of one device, or of every device of one account, newest first,
// filtered by alarm type and time. Every device has each alarm type twice within the last three weeks.
class AlarmOperations
{
public:
    struct AlarmType
    {
        int code;
        const char *text;   // "AlarmTypeStr"
    };
    static const QList<AlarmType> &alarmTypes();

    static void install(ServiceSimulator &simulator);
};
