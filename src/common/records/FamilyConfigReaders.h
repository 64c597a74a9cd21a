#pragma once

#include "FamilyConfigRecords.h"
#include "RecordFields.h"

#include <QJsonValue>

#include <memory>

// The member spellings of the family settings inside "GetDeviceDetial"; the device reader and its tests
// share them. The family records read their serial number as "Serialnumber", the device as "SerialNumber".
namespace FamilyConfigFields {

const RecordFields<KVD007DeviceConfig> &kvd007DeviceConfig();
const RecordFields<SKVD008Config> &kvd008Config();
const RecordFields<KVD913DeviceConfig> &kvd913DeviceConfig();
const RecordFields<KVD100DeviceConfig> &kvd100DeviceConfig();
const RecordFields<KVDCoundDogOpt> &coundDogOpt();
const RecordFields<KVD912Opt> &kvd912Opt();
const RecordFields<KVD911Config> &kvd911Config();

// A family record from its member: none for null; otherwise a fresh record filled from the member's
// object, so an absent member (or one of another JSON kind) leaves every read field without value.
template<typename Record>
std::shared_ptr<Record> read(const QJsonValue &member, const RecordFields<Record> &fields)
{
    if (member.isNull())
        return nullptr;
    auto record = std::make_shared<Record>();
    fields.fill(*record, member.toObject());
    return record;
}

// The OBD vehicle settings from their member, as read(), keeping apart the members that came as null.
std::shared_ptr<KVD913DeviceConfig> readKvd913DeviceConfig(const QJsonValue &member);

} // namespace FamilyConfigFields
