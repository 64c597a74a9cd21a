#pragma once

#include "FamilyConfigRecords.h"

#include <QDateTime>
#include <QJsonValue>

#include <memory>
#include <optional>

struct MobileCart;

// The last position inside the device record.
struct LastLocation
{
    QJsonValue serialNumber;
    QJsonValue locationType;
    std::optional<QDateTime> lastActivityTime;   // last time the device was online
    std::optional<QDateTime> gpsTime;            // time of the fix
    QJsonValue lat;                              // plain pair
    QJsonValue lng;
    QJsonValue offSetLat;                        // display pair
    QJsonValue offSetLng;
    QJsonValue bLat;                             // second pair
    QJsonValue bLng;
    QJsonValue speed;                            // km/h
    QJsonValue source;
    QJsonValue electricity;                      // battery percent
    QJsonValue signal;
    QJsonValue state;
    QJsonValue alarmType;
    QJsonValue altitude;
    QJsonValue hDOP;
    QJsonValue mileage;

    bool operator==(const LastLocation &) const = default;
};

// The detail of one device ("GetDeviceDetial"). Handed out as a shared pointer: the device menu and the
// setting popups it opens work on one record, and a popup writes what it sent into the family records.
struct Device
{
    QJsonValue serialNumber;
    QJsonValue deviceName;
    QJsonValue deviceTypeStr;
    QJsonValue useLoginNamer;
    QJsonValue deviceState;
    QJsonValue deviceIcon;
    QJsonValue publicLocation;
    QJsonValue path;
    QJsonValue deviceTypeID;                     // selects the device family
    QJsonValue geofenceCount;
    bool filterLbs = false;
    QJsonValue deviceImage;
    QJsonValue telPhoneNum;                      // the SIM card's phone number
    QJsonValue sOSPhoneNum;
    std::optional<QDateTime> createTime;
    std::optional<QDateTime> outDatetime;
    std::optional<QDateTime> activityTime;
    std::shared_ptr<MobileCart> mobileCart;      // never filled from an answer
    std::optional<LastLocation> lastLocation;
    std::shared_ptr<KVD007DeviceConfig> kVD007DeviceConfig;
    std::shared_ptr<KVD100DeviceConfig> kVD100DeviceConfig;
    std::shared_ptr<KVDCoundDogOpt> kVD910Opt;
    std::shared_ptr<SKVD008Config> kVD008DeviceConfig;
    std::shared_ptr<KVD006> kVD006Device_Config;            // never filled
    std::shared_ptr<KVD912Opt> kVDHomeSafe;
    std::shared_ptr<KVD912OptLog> kVDHomeSafeOptLog;        // never filled
    std::shared_ptr<KVD606DeviceConfig> kVD606DeviceConfig; // never filled
    std::shared_ptr<KVD911Config> kVD911Config;
    std::shared_ptr<KVD913DeviceConfig> kvd913DeviceConfig;
    QJsonValue dBIndex = -1;
    QJsonValue gfWidth;                          // geofence radius in metres
    QJsonValue gfLat;                            // geofence centre, plain pair
    QJsonValue gfLng;
    QJsonValue gfBLat;                           // second pair
    QJsonValue gfBLng;
    QJsonValue gfOffsetLat;                      // display pair
    QJsonValue gfOffsetLng;
};
