/*
 * Reads the device detail answer into one shared Device, together with its last position and the
 * settings records of each device family. Static RecordFields tables name every member; the device
 * table hands nested objects to the last-position table, to the FamilyConfigFields tables through
 * the family helper, and to readKvd913DeviceConfig for the KVD913 settings.
 * readDeviceDetailFromJson unwraps "d" and fills a fresh Device with the device table.
 */
#include "DeviceReaders.h"

#include "FamilyConfigReaders.h"
#include "ServiceAnswer.h"
#include "ServiceDates.h"

namespace {

// A family member of the device: null gives no record, anything else a record filled from it.
template<typename Record>
RecordFields<Device>::Assign family(std::shared_ptr<Record> Device::*field, const RecordFields<Record> &fields)
{
    // The lambda keeps a reference to fields; that holds only because each table passed in is a
    // function-local static that outlives the returned assignment.
    return [field, &fields](Device &device, const QJsonValue &member) {
        // Each read replaces the shared pointer, so anything still holding the previous family
        // record keeps that old object and does not see the new one.
        device.*field = FamilyConfigFields::read(member, fields);
    };
}

} // namespace

namespace DeviceFields {

const RecordFields<LastLocation> &lastLocation()
{
    using R = LastLocation;
    // Only the two times are parsed into dates; every other member, counts and battery included,
    // is read as text, unlike the integer Electricity of a device list row.
    static const auto fields = RecordFields<R>()
                                   .text("SerialNumber", &R::serialNumber)
                                   .text("LocationType", &R::locationType)
                                   .date("LastActivityTime", &R::lastActivityTime, Helper::getDateString)
                                   .date("GpsTime", &R::gpsTime, Helper::getDateString)
                                   .text("Lat", &R::lat)
                                   .text("Lng", &R::lng)
                                   .text("OffsetLat", &R::offSetLat)
                                   .text("OffsetLng", &R::offSetLng)
                                   .text("Blat", &R::bLat)   // lower-case l, unlike "BLng"
                                   .text("BLng", &R::bLng)
                                   .text("Speed", &R::speed)
                                   .text("Source", &R::source)
                                   .text("Electricity", &R::electricity)
                                   .text("Signal", &R::signal)
                                   .text("State", &R::state)
                                   .text("AlarmType", &R::alarmType)
                                   .text("Altitude", &R::altitude)
                                   .text("HDOP", &R::hDOP)
                                   .text("Mileage", &R::mileage);
    return fields;
}

const RecordFields<Device> &device()
{
    using R = Device;
    using namespace FamilyConfigFields;
    // Members not listed here, such as mobileCart, kVD006Device_Config and dBIndex, are never
    // touched by this table and keep the values a Device starts with (dBIndex stays -1).
    static const auto fields =
        RecordFields<R>()
            .text("SerialNumber", &R::serialNumber)   // the family records write "Serialnumber"
            .text("DeviceName", &R::deviceName)
            .text("DeviceTypeStr", &R::deviceTypeStr)
            .text("UseLoginNamer", &R::useLoginNamer)
            .text("DeviceState", &R::deviceState)
            .text("DeviceIcon", &R::deviceIcon)
            .text("PublicLocation", &R::publicLocation)
            .text("Path", &R::path)
            .text("DeviceTypeID", &R::deviceTypeID)
            .text("GeofenceCount", &R::geofenceCount)
            .boolean("FilterLbs", &R::filterLbs)
            .text("DeviceImage", &R::deviceImage)
            .text("TelPhoneNum", &R::telPhoneNum)
            .text("SOSPhoneNum", &R::sOSPhoneNum)
            .date("CreateTime", &R::createTime, Helper::getDateString)
            .date("OutDatetime", &R::outDatetime, Helper::getDateString)
            .date("ActivityTime", &R::activityTime, Helper::getDateString)
            .custom("LastLocation",
                    [](Device &device, const QJsonValue &member) {
                        // null: no last position; absent (or another kind): one whose fields are without value
                        device.lastLocation.reset();
                        // The reset comes first so that a null member leaves no position behind
                        // from an earlier fill of the same record.
                        if (!member.isNull())
                            device.lastLocation = DeviceFields::lastLocation().read(member.toObject());
                    })
            .custom("KVD007Device_Config", family(&R::kVD007DeviceConfig, kvd007DeviceConfig()))
            .custom("KVD100Device_Config", family(&R::kVD100DeviceConfig, kvd100DeviceConfig()))
            .custom("KVD910Opt", family(&R::kVD910Opt, coundDogOpt()))
            .custom("KVD008_DeviceConfig", family(&R::kVD008DeviceConfig, kvd008Config()))
            .custom("KVDHomeSafe", family(&R::kVDHomeSafe, kvd912Opt()))
            .custom("KVD911Config", family(&R::kVD911Config, kvd911Config()))
            .custom("KVD913Device_Config",
                    [](Device &device, const QJsonValue &member) {
                        // KVD913 goes through its own reader, not family, so that the names of
                        // members the service sent as null are kept on the record.
                        device.kvd913DeviceConfig = readKvd913DeviceConfig(member);
                    })
            .text("GF_Width", &R::gfWidth)
            .text("GF_Lat", &R::gfLat)
            .text("GF_Lng", &R::gfLng)
            .text("GF_B_Lat", &R::gfBLat)
            .text("GF_B_Lng", &R::gfBLng)
            .text("GF_Offset_Lat", &R::gfOffsetLat)
            .text("GF_Offset_Lng", &R::gfOffsetLng);
    return fields;
}

} // namespace DeviceFields

namespace Tool {

std::shared_ptr<Device> readDeviceDetailFromJson(const QString &text)
{
    const QJsonValue d = ServiceAnswer::d(text);
    // An array or a scalar "d" gives nullptr just as a missing one does.
    if (!d.isObject())
        return nullptr;
    auto device = std::make_shared<Device>();
    // fill writes into the new record instead of returning one, so the shared pointer handed out
    // is the very object the table filled.
    DeviceFields::device().fill(*device, d.toObject());
    return device;
}

} // namespace Tool
