/*
 * Reads one page of speed-camera points from a "SearchEDOGData" answer by passing its "d" member
 * to ServiceAnswer::page with a reader built from a static field table.
 */
#include "SpeedCameraReaders.h"

#include "ServiceAnswer.h"

namespace SpeedCameraFields {

const RecordFields<EDogData> &eDogData()
{
    // Built once, on first use; "Type" is read as an integer, speed, coordinates and angle as
    // reals, and "_id" is kept as the service's value.
    static const auto fields = RecordFields<EDogData>()
                                   .text("_id", &EDogData::dogID)
                                   .integer("Type", &EDogData::type)
                                   .real("Speed", &EDogData::speed)
                                   .text("Name", &EDogData::name)
                                   .real("Lng", &EDogData::lng)
                                   .real("Lat", &EDogData::lat)
                                   .real("Angle", &EDogData::angle)
                                   .text("TypeName", &EDogData::typeName);
    return fields;
}

} // namespace SpeedCameraFields

namespace Tool {

std::optional<EasyUIDataGrid<EDogData>> readEDogDataFromJson(const QString &text)
{
    return ServiceAnswer::page<EDogData>(ServiceAnswer::d(text),
                                         [](const QJsonObject &row) { return SpeedCameraFields::eDogData().read(row); });
}

} // namespace Tool
