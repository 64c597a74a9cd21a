#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// One speed-camera point, a row of "SearchEDOGData".
struct EDogData
{
    QJsonValue typeName;                  // name of the camera type
    QJsonValue name;
    QJsonValue dogID;                     // the point's "_id"; "DeleteEDOGData" takes it as it came
    double lat = 0.0;                     // plain pair, decimal degrees
    double lng = 0.0;
    double angle = 0.0;
    int type = 0;
    double speed = 0.0;                   // speed limit at the camera
    QJsonValue loginName;                 // not in the answer
    std::optional<QDateTime> createTime;  // not in the answer
};

// The query of one page of "SearchEDOGData", sent as the object "Opt".
struct EDogDataSearchOpt
{
    QString loginName;
    QString name;
    int pageIndex = 1;
    int pageSize = 10;
    double maxLat = 0.0;
    double maxLng = 0.0;
    double minLat = 0.0;
    double minLng = 0.0;

    // A query with the initial values; the login name is the setting "kLoginName" now (the empty text
    // when it was never stored) and does not follow later changes.
    static EDogDataSearchOpt init();

    // The "Opt" object; the service spells "Loginname" with a lower-case n.
    QJsonObject toJson() const;
};
