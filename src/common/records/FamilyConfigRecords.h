#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <optional>

// The settings of each device family, nested in the device record. The setting screens write the values
// they sent back into these fields, so a popup opened later shows them.

// KVD007 family: key and SOS call and SMS numbers, alarms, over-speed, movement alarm, interval, listen number.
struct KVD007DeviceConfig
{
    QJsonValue serialNumber;
    QJsonValue sendSMSTelNo;
    QJsonValue keySOSCallNo;
    QJsonValue keySOSSMSNo;
    QJsonValue key1CallNo;
    QJsonValue key1SMSNo;
    QJsonValue key2CallNo;
    QJsonValue key2SMSNo;
    QJsonValue key3CallNo;
    QJsonValue key3SMSNo;
    QJsonValue keyAlarmSOS;
    QJsonValue keyAlarm1;
    QJsonValue keyAlarm2;
    QJsonValue keyAlarm3;
    QJsonValue overSpeed;
    QJsonValue moveAlarm;
    QJsonValue intervalTime;
    QJsonValue listenNum;
    QJsonValue timeZone;
    QJsonValue ansModel;                // answer mode
    QJsonValue gpsState;                // 0 off, anything else on

    bool operator==(const KVD007DeviceConfig &) const = default;
};

// KVD008 family: SOS, centre and listen numbers, vibration, over-speed, interval, arming and power circuit.
struct SKVD008Config
{
    QJsonValue serialnumber;
    QJsonValue listenNumber;
    QJsonValue centerNum;
    QJsonValue vibration;               // vibration sensitivity
    QJsonValue overSpeed;
    QJsonValue interval;                // position upload interval
    QJsonValue sOSNum1;
    QJsonValue sOSNum2;
    QJsonValue sOSNum3;
    QJsonValue sOSNum4;
    QJsonValue maxNum;
    bool isFang = false;                // armed
    bool acc = false;                   // ignition
    QJsonValue isEle;
    QJsonValue alarmType;
    bool isGPS = false;
    QJsonValue isEleOpen;               // state of the power circuit

    bool operator==(const SKVD008Config &) const = default;
};

// The vehicle settings of an OBD device.
struct KVD913DeviceConfig
{
    QJsonValue brandID;
    QJsonValue brandImg;
    QJsonValue seriesID;
    QJsonValue seriesName;
    QJsonValue cartTID;                 // key of the vehicle model data; text, number or null as it came
    QJsonValue cartTypeName;
    QJsonValue carCode;
    QJsonValue carBodyCode;
    std::optional<QDateTime> buyTime;
    QJsonValue mil;                     // mileage
    bool ALV1 = false;                  // alarm switches 1 to 4
    bool ALV2 = false;
    bool ALV3 = false;
    bool ALV4 = false;
    // Members that came as JSON null. The fields read null like absent; the option set sent back
    // ("SetKVD913DOpt") must not, since a null member clears the value where an absent one keeps it.
    QSet<QString> nullMembers;

    bool operator==(const KVD913DeviceConfig &) const = default;
};

// KVD100 family: speed limits, continuous-driving times, fuel type, ignition report intervals, mileage.
struct KVD100DeviceConfig
{
    QJsonValue serialnumber;
    QJsonValue coMaxSpeed;
    QJsonValue coMinSpeed;
    QJsonValue coContinTimeSpan;
    QJsonValue coContinTimeMin;
    QJsonValue coContinTimeHour;
    bool coGasoline = false;
    bool coElectric = false;
    QJsonValue conAccOpenSendTimeSpan;
    QJsonValue conAccCloseSendTimeSpan;
    QJsonValue devMileage;
    QJsonValue vision;

    bool operator==(const KVD100DeviceConfig &) const = default;
};

// The speed-camera detector family. A fresh record holds the device's factory settings; reading an
// answer replaces the read fields (absent ones become without value), the four unread ones keep them.
struct KVDCoundDogOpt
{
    QJsonValue msg = QStringLiteral("尊敬的客户，您反馈的信息正在处理,请稍后。");
    QJsonValue illegalCardBroadcastChoose = 0;
    QJsonValue broadcastContent = QStringLiteral("您的卡非法，无法使用。");
    QJsonValue setting1Vol = 5;
    QJsonValue setting2Speed = 2;
    QJsonValue setting3Mode = 2;
    QJsonValue setting4Radar = 2;
    QJsonValue setting5Overspeed = 0;
    QJsonValue setting6Sadjust = 10;
    QJsonValue setting7Vauto = 0;
    QJsonValue setting8Voice = 2;
    QJsonValue setting8Vol = 5;         // not read from answers
    QJsonValue setting9Bright = 0;      // not read from answers
    QJsonValue setting9Breath = 1;
    QJsonValue setting10G = 2;
    QJsonValue setting11Bright = 3;
    QJsonValue setting12FM = 0;
    QJsonValue setting13 = 15;
    QJsonValue setting14 = 1;
    QJsonValue locationSavePeriod = 30;
    QJsonValue msgGetPeriod = 300;
    QJsonValue trafficKM = 3;
    QJsonValue trafficDir = 1;
    QJsonValue weather = 3;
    QJsonValue dataType = 1;
    QJsonValue configModify = 1;        // not read from answers
    QJsonValue traffic = 3;             // not read from answers

    bool operator==(const KVDCoundDogOpt &) const = default;
};

// Home-safety settings.
struct KVD912Opt
{
    QJsonValue guid;
    QJsonValue phoneNumber;
    QJsonValue trigerType;
    QJsonValue alarmType;
    QJsonValue disarmStatus;
    QJsonValue adminstrator1;
    QJsonValue adminstrator2;

    bool operator==(const KVD912Opt &) const = default;
};

// One home-safety operation log entry; no answer carries it.
struct KVD912OptLog
{
    QJsonValue guid;
    std::optional<QDateTime> optTime;
    QJsonValue serialNumber;
    QJsonValue trigerOptLog;
    QJsonValue alarmOptLog;
    QJsonValue disarmOptLog;

    bool operator==(const KVD912OptLog &) const = default;
};

// KVD911 family: heart beat, timed tracking, vibration alarm, last update position and version.
struct KVD911Config
{
    QJsonValue heartBeat = 0;
    QJsonValue timingTracking = 0;
    QJsonValue vibrateAlarm = 0;
    QJsonValue lastUpdateLat;
    QJsonValue lastUpdateLng;
    QJsonValue lastUpdateVer;

    bool operator==(const KVD911Config &) const = default;
};

// Families whose settings the service does not describe.
struct KVD006
{
    bool operator==(const KVD006 &) const = default;
};

struct KVD606DeviceConfig
{
    bool operator==(const KVD606DeviceConfig &) const = default;
};
