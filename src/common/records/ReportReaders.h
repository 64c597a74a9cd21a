#pragma once

#include "EasyUIDataGrid.h"
#include "RecordFields.h"
#include "ReportRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace Tool {

// "Rep_SearchAlarm" as a page of alarms; none for a blank or unreadable answer or a "d" that is absent,
// null or not an object.
std::optional<EasyUIDataGrid<RepAlarmInfo>> readRepAlarmInfoFromJson(const QString &text);

// "SearchDriverRecord" as a page of drives; none as above.
std::optional<EasyUIDataGrid<DriverRecord>> readDriveRecordFromJson(const QString &text);

// "SearchRep_OBDMilList": the array "d" as a list of days. None only for a blank answer; an unreadable
// answer or a "d" that is absent, null or not an array gives an empty list.
std::optional<QList<RepOBDMil>> readRepOBDMilFromJson(const QString &text);

// "GetKVD913KVD913Resp": the array "d" as a page whose total is the number of items. None for a blank or
// unreadable answer or a "d" that is absent, null or not an array.
std::optional<EasyUIDataGrid<GetKVD913KVD913RespData>> readGetKVD913KVD913RespDataFromJson(const QString &text);

} // namespace Tool

// The member spellings of the report records; the readers and their tests share them.
namespace ReportFields {
const RecordFields<RepAlarmInfo> &repAlarmInfo();
const RecordFields<DriverRecord> &driverRecord();
const RecordFields<RepOBDMil> &repOBDMil();
const RecordFields<GetKVD913KVD913RespData> &kvd913RespData();
} // namespace ReportFields
