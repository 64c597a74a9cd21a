/*
 * Maps the service's JSON for device lists and positions onto MobileDeviceAndLocation and
 * Lo_Location records. Two function-local static RecordFields tables hold the member spellings and
 * how each value is converted; they are built on first use and live for the whole run, so the
 * references they return stay valid. The Tool readers unwrap the answer's "d" with
 * ServiceAnswer::d and pass each object through a table, either as rows of one page or as a list
 * of positions.
 */
#include "DeviceListReaders.h"

#include "HelperSettings.h"
#include "ServiceAnswer.h"
#include "ServiceDates.h"

#include <QJsonArray>

namespace DeviceListFields {

const RecordFields<MobileDeviceAndLocation> &deviceListRow()
{
    using R = MobileDeviceAndLocation;
    // Built once, on the first call; C++ runs this initialisation a single time even when threads
    // race to it.
    static const auto fields =
        RecordFields<R>()
            .text("DeviceIcon", &R::DeviceIcon)
            .text("Serialnumber", &R::Serialnumber)
            .text("DeviecName", &R::DeviceName)   // the service's spelling
            .text("Address", &R::Address)
            .text("GpsTime", &R::GpsTime)
            .text("LastAcitivtyTime", &R::LastAcitivtyTime)
            .text("DeviceTypeID", &R::deviceTypeID)
            .text("OutTime", &R::OutTime)
            .custom("TelPhoneNum",
                    [](R &row, const QJsonValue &v) {
                        // A TelPhoneNum that Helper::isNOTStringNullOrWhitespace rejects becomes a
                        // null QJsonValue rather than the blank text the service sent.
                        row.telPhoneNum = Helper::isNOTStringNullOrWhitespace(v) ? v : QJsonValue();
                    })
            .text("DeviceOnLineState", &R::deviceOnlineState)   // capital L
            .custom("DeviceState",
                    [](R &row, const QJsonValue &v) { row.deviceState = QString::number(ValueKinds::integer(v)); })
            .text("Lat", &R::Lat)
            .text("Lng", &R::Lng)
            .text("OffsetLat", &R::OffsetLat)
            .text("OffsetLng", &R::OffsetLng)
            .text("Speed", &R::Speed)
            .text("Course", &R::Course)
            .custom("AlarmStr",
                    [](R &row, const QJsonValue &v) {
                        // The fallback here is QString(), not QJsonValue(), so a rejected alarm
                        // text keeps the same empty-text value the field starts with.
                        row.AlarmStr = Helper::isNOTStringNullOrWhitespace(v) ? v : QJsonValue(QString());
                    })
            .integer("Electricity", &R::Electricity)
            .integer("Signal", &R::Signal);
    return fields;
}

const RecordFields<Lo_Location> &lo_Location()
{
    using R = Lo_Location;
    // GpsTime here goes through Tool::getDateFromStringSince1970, a different parser from the
    // Helper::getDateString used by the device detail; the display pair is read as real numbers
    // while Lat and Lng stay JSON values.
    static const auto fields =
        RecordFields<R>()
            .date("GpsTime", &R::GpsTime, Tool::getDateFromStringSince1970)
            .text("Serialnumber", &R::Serialnumber)
            .integer("LTy", &R::LTy)
            .text("Lat", &R::Lat)
            .text("Lng", &R::Lng)
            .real("OffsetLat", &R::OffsetLat)
            .real("OffsetLng", &R::OffsetLng)
            .text("Spd", &R::Spd)
            .text("Srce", &R::Srce)
            .integer("Elect", &R::Elect)
            .integer("Signal", &R::Signal)
            .integer("State", &R::State)
            .integer("Aty", &R::Aty)
            .text("Altit", &R::Altit)
            .text("HDOP", &R::HDOP)
            .text("Par1", &R::Par1)
            .text("Par2", &R::Par2)
            .text("Mil", &R::Mil)
            .integer("MCC", &R::MCC)
            .integer("MNC", &R::MNC)
            .text("CLID", &R::CLID)
            .custom("Address", [](R &location, const QJsonValue &v) {
                // Only a text can be an address; one of blanks is none.
                const auto text = Helper::isNotNullString(v.isString() ? std::optional(v.toString()) : std::nullopt);
                location.address = text ? QJsonValue(*text) : QJsonValue();
            });
    return fields;
}

} // namespace DeviceListFields

namespace Tool {

std::optional<Lo_Location> readLo_LocationFromObj(const QJsonValue &value)
{
    // isNull is true only for an explicit JSON null; an undefined value, as from a missing member,
    // passes on, and toObject turns it into an empty object.
    if (value.isNull())
        return std::nullopt;
    return DeviceListFields::lo_Location().read(value.toObject());
}

std::optional<EasyUIDataGrid<MobileDeviceAndLocation>> readDeviceListFromJson(const QString &text)
{
    // Each row object of the page goes through the same static table; the total and the collecting
    // of rows are left to ServiceAnswer::page.
    return ServiceAnswer::page<MobileDeviceAndLocation>(ServiceAnswer::d(text), [](const QJsonObject &row) {
        return DeviceListFields::deviceListRow().read(row);
    });
}

std::optional<QList<Lo_Location>> readLocationArrayFromJson(const QString &text)
{
    const QJsonValue d = ServiceAnswer::d(text);
    // A present but empty list passes this check and yields an empty list, which differs from the
    // none given for a missing "d".
    if (!d.isArray())
        return std::nullopt;
    const QJsonArray elements = d.toArray();
    QList<Lo_Location> locations;
    locations.reserve(elements.size());
    for (const QJsonValue &element : elements)
        locations.append(readLo_LocationFromObj(element).value_or(Lo_Location{}));
    return locations;
}

} // namespace Tool
