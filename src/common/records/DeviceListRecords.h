#pragma once

#include <QDateTime>
#include <QJsonValue>

#include <optional>

// One row of the device list ("GetDeviceList", "GetODBDeviceList") with the device's last position.
// The field names keep the capitals of the service's members.
struct MobileDeviceAndLocation
{
    QJsonValue DeviceIcon;
    QJsonValue Serialnumber;            // identifies the device in every device operation
    QJsonValue DeviceName;              // the service writes "DeviecName"
    QJsonValue Address;                 // address of the last position
    QJsonValue GpsTime;                 // the service's text, unchanged
    QJsonValue LastAcitivtyTime;        // the service's text, unchanged
    QJsonValue OutTime;                 // the service's text, unchanged
    QJsonValue Lat;                     // plain pair
    QJsonValue Lng;
    QJsonValue OffsetLat;               // display pair: the maps draw the device here
    QJsonValue OffsetLng;
    QJsonValue Speed;                   // km/h
    QJsonValue Course;
    QJsonValue AlarmStr = QString();    // never without value: the empty text instead
    QJsonValue deviceState = QStringLiteral("0");   // decimal text of the member's integer value
    int Electricity = 0;                // battery percent
    int Signal = 0;
    QJsonValue deviceTypeID;            // selects the device family
    QJsonValue telPhoneNum;             // the SIM card's phone number
    QJsonValue deviceOnlineState;

    bool operator==(const MobileDeviceAndLocation &) const = default;
};

// One position fix inside other answers (the ends of a drive, the place attached to a message).
struct Lo_Location
{
    std::optional<QDateTime> GpsTime;
    QJsonValue Serialnumber;
    int LTy = 0;                        // location type
    QJsonValue Lat;                     // plain pair
    QJsonValue Lng;
    double OffsetLat = 0;               // display pair
    double OffsetLng = 0;
    QJsonValue Spd;
    QJsonValue Srce;
    int Elect = 0;                      // battery level
    int Signal = 0;
    int State = 0;
    int Aty = 0;                        // alarm type
    QJsonValue Altit;
    QJsonValue HDOP;
    QJsonValue Par1;
    QJsonValue Par2;
    QJsonValue Mil;                     // mileage
    int MCC = 0;                        // mobile country code
    int MNC = 0;                        // mobile network code
    QJsonValue CLID;                    // cell identifier
    QJsonValue address;                 // without value when blank
    QJsonValue dbIndex;                 // not read from answers

    bool operator==(const Lo_Location &) const = default;
};

// The device list query in typed form; the list screens build their "Opt" object themselves.
struct DeviceSearchOpt
{
    QJsonValue LoginName;
    bool IncludeLow = false;
    int PageIndex = 0;
    int Serialnumber = 0;
    QJsonValue DeviceName;
    int DevieType = 0;
};
