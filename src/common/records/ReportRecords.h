#pragma once

#include "DeviceListRecords.h"
#include "EasyUIDataGrid.h"
#include "ObdRecords.h"

#include <QDateTime>
#include <QJsonValue>

#include <optional>

// One alarm of a device, a row of "Rep_SearchAlarm".
struct RepAlarmInfo
{
    QJsonValue _id;
    QJsonValue serialNumber;
    QJsonValue locationType;
    std::optional<QDateTime> gpsTime;
    QJsonValue lat;                       // the plain pair; alarms carry no display pair
    QJsonValue lng;
    QJsonValue speed;
    QJsonValue source;
    QJsonValue electricity;               // percent
    QJsonValue signal;                    // percent
    QJsonValue state;
    QJsonValue alarmType;
    QJsonValue altitude;
    QJsonValue HDOP;
    QJsonValue alarmTypeStr;              // shown in the alarm list and detail

    bool operator==(const RepAlarmInfo &) const = default;
};

// One drive of an OBD device, a row of "SearchDriverRecord". A null place or reading in the answer
// leaves none here; an absent one gives an empty record.
struct DriverRecord
{
    QJsonValue _id;
    QJsonValue serialNumber;
    std::optional<Lo_Location> startLocation;
    std::optional<OBDInfo> startObdInfo;
    std::optional<QDateTime> startTime;
    std::optional<Lo_Location> endLocation;
    std::optional<OBDInfo> endObdInfo;
    std::optional<QDateTime> endTime;
    QJsonValue cAllMill;
    QJsonValue cAOil;

    bool operator==(const DriverRecord &) const = default;
};

// The mileage and fuel of one device on one day, an element of "SearchRep_OBDMilList".
struct RepOBDMil
{
    QJsonValue _id;                       // the service writes "_Id" here
    QJsonValue serialNumber;
    std::optional<QDateTime> dateTime;
    QJsonValue mileAge;                   // the day's v041 ("AVV041")
    QJsonValue oil;                       // the day's v045 ("ALV045")
    QJsonValue deviceName;
    QJsonValue deviceType;
    QJsonValue userLoginName;

    bool operator==(const RepOBDMil &) const = default;
};

// One item of a vehicle examination, an element of "GetKVD913KVD913Resp".
struct GetKVD913KVD913RespData
{
    QJsonValue myTypeId;
    QJsonValue value;
    QJsonValue name;
    QJsonValue upDateTime;                // the service's text, never converted to a date
    QJsonValue danWei;                    // the unit of value

    bool operator==(const GetKVD913KVD913RespData &) const = default;
};

// The state of an OBD device. Declared for the data model; nothing fills it yet.
struct KVD913DeviceState
{
    QJsonValue serialNumber;
    EasyUIDataGrid<OBDInfo> obdInfo;
    std::optional<QDateTime> updateTime;
    std::optional<QDateTime> lUpdSpdT;
    bool isRun = false;
    QJsonValue lastDr;
    QJsonValue alOilCo;
    QJsonValue avgOilCo;
    QJsonValue mil;
    QJsonValue obdErrorCode;
};
