/*
 * Defines, for each device family, which members of the service's settings object land in which
 * field of its record and how each value is taken: as text, as a boolean or as a date. Every table
 * is a function-local static built on first call and returned by reference, so the device reader
 * can keep references to them inside its own static table. FamilyConfigFields::read turns a member
 * into a shared record with one of these tables; readKvd913DeviceConfig adds a second pass over
 * the same member to note which of its members came as explicit null.
 */
#include "FamilyConfigReaders.h"

#include "ServiceDates.h"

namespace FamilyConfigFields {

const RecordFields<KVD007DeviceConfig> &kvd007DeviceConfig()
{
    using R = KVD007DeviceConfig;
    // Every KVD007 member, phone numbers, alarm switches and speed limit alike, is kept as a text
    // field; none is read as a boolean or an integer.
    static const auto fields = RecordFields<R>()
                                   .text("Serialnumber", &R::serialNumber)
                                   .text("SendSMSTelNo", &R::sendSMSTelNo)
                                   .text("KeySOSCallNo", &R::keySOSCallNo)
                                   .text("KeySOSSMSNo", &R::keySOSSMSNo)
                                   .text("Key1CallNo", &R::key1CallNo)
                                   .text("Key1SMSNo", &R::key1SMSNo)
                                   .text("Key2CallNo", &R::key2CallNo)
                                   .text("Key2SMSNo", &R::key2SMSNo)
                                   .text("Key3CallNo", &R::key3CallNo)
                                   .text("Key3SMSNo", &R::key3SMSNo)
                                   .text("KeyAlarmSOS", &R::keyAlarmSOS)
                                   .text("KeyAlarm1", &R::keyAlarm1)
                                   .text("KeyAlarm2", &R::keyAlarm2)
                                   .text("KeyAlarm3", &R::keyAlarm3)
                                   .text("OverSpeed", &R::overSpeed)
                                   .text("MoveAlarm", &R::moveAlarm)
                                   .text("intervalTime", &R::intervalTime)   // lower-case i
                                   .text("ListenNum", &R::listenNum)
                                   .text("TimeZone", &R::timeZone)
                                   .text("Ans_Model", &R::ansModel)
                                   .text("GPSState", &R::gpsState);
    return fields;
}

const RecordFields<SKVD008Config> &kvd008Config()
{
    using R = SKVD008Config;
    // Member names differ from field names here: "VIBRATION", "SPEEDING" and "TIMER" fill
    // vibration, overSpeed and interval. IsFang, Acc and IsGPS are booleans while IsEle and
    // IsEleOpen stay text, so the similar names do not share a kind.
    static const auto fields = RecordFields<R>()
                                   .text("Serialnumber", &R::serialnumber)
                                   .text("ListenNumber", &R::listenNumber)
                                   .text("CenterNum", &R::centerNum)
                                   .text("VIBRATION", &R::vibration)
                                   .text("SPEEDING", &R::overSpeed)
                                   .text("TIMER", &R::interval)
                                   .text("SOSNum1", &R::sOSNum1)
                                   .text("SOSNum2", &R::sOSNum2)
                                   .text("SOSNum3", &R::sOSNum3)
                                   .text("SOSNum4", &R::sOSNum4)
                                   .text("MaxNum", &R::maxNum)
                                   .boolean("IsFang", &R::isFang)
                                   .boolean("Acc", &R::acc)
                                   .text("IsEle", &R::isEle)
                                   .text("AlarmType", &R::alarmType)
                                   .boolean("IsGPS", &R::isGPS)
                                   .text("IsEleOpen", &R::isEleOpen);
    return fields;
}

const RecordFields<KVD913DeviceConfig> &kvd913DeviceConfig()
{
    using R = KVD913DeviceConfig;
    // BuyTime is the only member parsed as a date, through Helper::getDateString; the four alarm
    // switches are booleans and the rest are text.
    static const auto fields = RecordFields<R>()
                                   .text("BrandId", &R::brandID)
                                   .text("BrandImg", &R::brandImg)
                                   .text("SeriesId", &R::seriesID)
                                   .text("SeriesName", &R::seriesName)
                                   .text("CartTId", &R::cartTID)
                                   .text("CartTypeName", &R::cartTypeName)
                                   .text("CarCode", &R::carCode)
                                   .text("CarBodyCode", &R::carBodyCode)
                                   .date("BuyTime", &R::buyTime, Helper::getDateString)
                                   .text("Mil", &R::mil)
                                   .boolean("AlV1", &R::ALV1)   // "AlV", not "ALV"
                                   .boolean("AlV2", &R::ALV2)
                                   .boolean("AlV3", &R::ALV3)
                                   .boolean("AlV4", &R::ALV4);
    return fields;
}

std::shared_ptr<KVD913DeviceConfig> readKvd913DeviceConfig(const QJsonValue &member)
{
    std::shared_ptr<KVD913DeviceConfig> record = read(member, kvd913DeviceConfig());
    // When read gives no record there is nothing to mark, so the empty pointer goes back
    // unchanged.
    if (!record)
        return record;
    // toObject on a value that is not an object gives an empty object, whose lookups are all
    // undefined, so such a member marks nothing.
    const QJsonObject object = member.toObject();
    // The names tested are exactly those of the table above, the same ones read used to fill the
    // record.
    for (const QString &name : kvd913DeviceConfig().members()) {
        // value() of a missing member is undefined, not null, so only members sent as an explicit
        // null are recorded. Example: {"BrandId": null, "Mil": "12"} adds "BrandId" alone; the
        // other listed members are absent or hold a value and are skipped.
        if (object.value(name).isNull())
            record->nullMembers.insert(name);
    }
    // The record returned is the one read built; the marks were added to it in place.
    return record;
}

const RecordFields<KVD100DeviceConfig> &kvd100DeviceConfig()
{
    using R = KVD100DeviceConfig;
    // Co_Gasoline and Co_Electric are read as booleans; the speed limits, time spans, mileage and
    // "Vision" stay text.
    static const auto fields = RecordFields<R>()
                                   .text("Serialnumber", &R::serialnumber)
                                   .text("Co_MaxSpeed", &R::coMaxSpeed)
                                   .text("Co_MinSpeed", &R::coMinSpeed)
                                   .text("Co_ContinTimeSpan", &R::coContinTimeSpan)
                                   .text("Co_ContinTimeMin", &R::coContinTimeMin)
                                   .text("Co_ContinTimeHour", &R::coContinTimeHour)
                                   .boolean("Co_Gasoline", &R::coGasoline)
                                   .boolean("Co_Electric", &R::coElectric)
                                   .text("Con_AccOpenSendTimeSpan", &R::conAccOpenSendTimeSpan)
                                   .text("Con_AccCloseSendTimeSpan", &R::conAccCloseSendTimeSpan)
                                   .text("Dev_Mileage", &R::devMileage)
                                   .text("Vision", &R::vision);
    return fields;
}

const RecordFields<KVDCoundDogOpt> &coundDogOpt()
{
    // The service mixes capitals ("Setting1_vol" but "setting3_mode") and ends "Weather_" with "_".
    using R = KVDCoundDogOpt;
    // Every member is text; the field names turn the service's snake case into camel case, so
    // "traffic_km" fills trafficKM.
    static const auto fields = RecordFields<R>()
                                   .text("msg", &R::msg)
                                   .text("illegal_card_broadcast_choose", &R::illegalCardBroadcastChoose)
                                   .text("broadcast_content", &R::broadcastContent)
                                   .text("Setting1_vol", &R::setting1Vol)
                                   .text("Setting2_speed", &R::setting2Speed)
                                   .text("setting3_mode", &R::setting3Mode)
                                   .text("setting4_radar", &R::setting4Radar)
                                   .text("setting5_overspeed", &R::setting5Overspeed)
                                   .text("setting6_sadjust", &R::setting6Sadjust)
                                   .text("Setting7_vauto", &R::setting7Vauto)
                                   .text("Setting8_voice", &R::setting8Voice)
                                   .text("Setting9_breath", &R::setting9Breath)
                                   .text("Setting10_G", &R::setting10G)
                                   .text("Setting11_bright", &R::setting11Bright)
                                   .text("Setting12_FM", &R::setting12FM)
                                   .text("Setting13", &R::setting13)
                                   .text("Setting14", &R::setting14)
                                   .text("location_save_period", &R::locationSavePeriod)
                                   .text("msg_get_period", &R::msgGetPeriod)
                                   .text("traffic_km", &R::trafficKM)
                                   .text("traffic_dir", &R::trafficDir)
                                   .text("Weather_", &R::weather)
                                   .text("data_type", &R::dataType);
    return fields;
}

const RecordFields<KVD912Opt> &kvd912Opt()
{
    using R = KVD912Opt;
    // The service's "Id" fills the field guid; the other members keep their names, including the
    // spellings "TrigerType" and "Adminstrator".
    static const auto fields = RecordFields<R>()
                                   .text("Id", &R::guid)
                                   .text("PhoneNumber", &R::phoneNumber)
                                   .text("TrigerType", &R::trigerType)
                                   .text("AlarmType", &R::alarmType)
                                   .text("DisarmStatus", &R::disarmStatus)
                                   .text("Adminstrator1", &R::adminstrator1)
                                   .text("Adminstrator2", &R::adminstrator2);
    return fields;
}

const RecordFields<KVD911Config> &kvd911Config()
{
    using R = KVD911Config;
    // All six KVD911 members, the position and version of the last update included, are kept as
    // text.
    static const auto fields = RecordFields<R>()
                                   .text("Heart_beat", &R::heartBeat)
                                   .text("Timing_tracking", &R::timingTracking)
                                   .text("Vibrate_alarm", &R::vibrateAlarm)
                                   .text("LastUpdateLat", &R::lastUpdateLat)
                                   .text("LastUpdateLng", &R::lastUpdateLng)
                                   .text("LastUpdateVer", &R::lastUpdateVer);
    return fields;
}

} // namespace FamilyConfigFields
