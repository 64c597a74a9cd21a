/*
 * Reads the report answers: alarm pages, drive records, daily mileage and the KVD913 data items.
 * Each record kind has one field table, built on first use in a static, that maps member spellings
 * to fields. The Tool readers take the answer's "d" value and turn each row into a record with
 * that table, either through ServiceAnswer::page or by walking the array themselves.
 */
#include "ReportReaders.h"

#include "DeviceListReaders.h"
#include "HelperSettings.h"
#include "ObdReaders.h"
#include "ServiceAnswer.h"
#include "ServiceDates.h"

#include <QJsonArray>

namespace ReportFields {

const RecordFields<RepAlarmInfo> &repAlarmInfo()
{
    using R = RepAlarmInfo;
    // The chain runs on a temporary table and returns a reference to it. The static copies the
    // finished table before the temporary ends, and only on the first call.
    static const auto fields = RecordFields<R>()
                                   .text("_id", &R::_id)
                                   .text("Serialnumber", &R::serialNumber)
                                   .text("LocationType", &R::locationType)
                                   .date("GpsTime", &R::gpsTime, Tool::getDateFromStringSince1970)
                                   .text("Lat", &R::lat)
                                   .text("Lng", &R::lng)
                                   .text("Speed", &R::speed)
                                   .text("Source", &R::source)
                                   .text("Electricity", &R::electricity)
                                   .text("Signal", &R::signal)
                                   .text("State", &R::state)
                                   .text("AlarmType", &R::alarmType)
                                   .text("Altitude", &R::altitude)
                                   .text("HDOP", &R::HDOP)
                                   .text("AlarmTypeStr", &R::alarmTypeStr);
    return fields;
}

const RecordFields<DriverRecord> &driverRecord()
{
    using R = DriverRecord;
    // These helpers make the assign functions for a position member or a reading member; they are
    // used only while the static below is first built.
    const auto location = [](std::optional<Lo_Location> R::*field) {
        return [field](R &r, const QJsonValue &v) { r.*field = Tool::readLo_LocationFromObj(v); };
    };
    const auto reading = [](std::optional<OBDInfo> R::*field) {
        // readOBDInfoFromObj gives none for a JSON null, and a reading without values for an
        // absent or non-object member.
        return [field](R &r, const QJsonValue &v) { r.*field = Tool::readOBDInfoFromObj(v); };
    };
    static const auto fields = RecordFields<R>()
                                   .text("_id", &R::_id)
                                   .text("Serialnumber", &R::serialNumber)
                                   .custom("StartLocation", location(&R::startLocation))
                                   .custom("StartObdInfo", reading(&R::startObdInfo))
                                   .date("StartTime", &R::startTime, Tool::getDateFromStringSince1970)
                                   .custom("EndLocation", location(&R::endLocation))
                                   .custom("EndObdInfo", reading(&R::endObdInfo))
                                   .date("EndTime", &R::endTime, Tool::getDateFromStringSince1970)
                                   .text("C_AllMill", &R::cAllMill)
                                   .text("C_AOil", &R::cAOil);
    return fields;
}

const RecordFields<RepOBDMil> &repOBDMil()
{
    using R = RepOBDMil;
    static const auto fields = [] {
        RecordFields<R> f;
        f.text("_Id", &R::_id);   // capital I in this answer alone
        f.nonBlankText("Serialnumber", &R::serialNumber);
        f.date("DateTime", &R::dateTime, Tool::getDateFromStringSince1970);
        f.text("AVV041", &R::mileAge).text("ALV045", &R::oil);
        f.nonBlankText("DeviceName", &R::deviceName);
        f.nonBlankText("DeviceType", &R::deviceType);
        f.nonBlankText("UserLoginName", &R::userLoginName);
        return f;
    }();
    return fields;
}

const RecordFields<GetKVD913KVD913RespData> &kvd913RespData()
{
    using R = GetKVD913KVD913RespData;
    static const auto fields = RecordFields<R>()
                                   .text("_id", &R::myTypeId)
                                   .text("Value", &R::value)
                                   .text("Name", &R::name)
                                   .text("UpdateTime", &R::upDateTime)
                                   .text("Danwei", &R::danWei);
    return fields;
}

} // namespace ReportFields

namespace Tool {

std::optional<EasyUIDataGrid<RepAlarmInfo>> readRepAlarmInfoFromJson(const QString &text)
{
    // Each row object of the page becomes one alarm record through the table; what counts as a
    // page is decided by ServiceAnswer::page.
    return ServiceAnswer::page<RepAlarmInfo>(ServiceAnswer::d(text), [](const QJsonObject &row) {
        return ReportFields::repAlarmInfo().read(row);
    });
}

std::optional<EasyUIDataGrid<DriverRecord>> readDriveRecordFromJson(const QString &text)
{
    // Drive records are read the same way, each row through the drive record table, with nested
    // positions and readings read by their own readers.
    return ServiceAnswer::page<DriverRecord>(ServiceAnswer::d(text), [](const QJsonObject &row) {
        return ReportFields::driverRecord().read(row);
    });
}

std::optional<QList<RepOBDMil>> readRepOBDMilFromJson(const QString &text)
{
    // An empty answer text gives none. Any other text gives a list, which is empty when "d" is not
    // an array because toArray then returns an empty array.
    if (text.isEmpty())
        return std::nullopt;
    // Elements that are not objects read as empty ones, so each element stays one day.
    const QJsonArray days = ServiceAnswer::d(text).toArray();
    QList<RepOBDMil> list;
    list.reserve(days.size());
    for (const QJsonValue &day : days)
        list.append(ReportFields::repOBDMil().read(day.toObject()));
    return list;
}

std::optional<EasyUIDataGrid<GetKVD913KVD913RespData>> readGetKVD913KVD913RespDataFromJson(const QString &text)
{
    const QJsonValue d = ServiceAnswer::d(text);
    // A "d" that is not an array gives none. An array gives a page with one record per element,
    // and elements that are not objects read as empty records.
    if (!d.isArray())
        return std::nullopt;
    const QJsonArray items = d.toArray();
    EasyUIDataGrid<GetKVD913KVD913RespData> page;
    page.rows.reserve(items.size());
    for (const QJsonValue &item : items)
        page.rows.append(ReportFields::kvd913RespData().read(item.toObject()));
    // The total is the row count, so an empty array gives a page with total 0.
    page.total = int(page.rows.size());
    return page;
}

} // namespace Tool
