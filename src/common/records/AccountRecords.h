#pragma once

#include <QDateTime>
#include <QJsonValue>

#include <optional>

// The detail of one account, from "GetUserInfo" or a row of "GetUserList".
struct SP_GetUserDetailWithDeviceCount_Result
{
    QJsonValue LoginName;
    QJsonValue UserName;
    QJsonValue ParLoginName;
    QJsonValue ContactPerson;
    QJsonValue Phone;
    QJsonValue Address;
    QJsonValue Email;
    QJsonValue Path;
    QJsonValue Mo;                      // account balance
    std::optional<QDateTime> CreateTime;
    std::optional<QDateTime> LastLoginTime;
    QJsonValue LastLoginIp;
    int LastLoginCount = 0;
    QJsonValue RoleName;
    int AllDeviceCount = 0;
    int OverDateDevice = 0;             // devices past their out date
    int NoraDevice = 0;                 // normal devices; the service writes "NorDevice"

    // The record's text form in logs: never its content.
    static QString description() { return QStringLiteral("a"); }
};

// The "opt" object of "GetUserList" in typed form.
struct UserSearchOpt
{
    QJsonValue ParLoginName;
    bool IncludLow = false;
    int PageIndex = 0;
    int PageSize = 0;
    QJsonValue LoginName;
    QJsonValue UserName;
    int UserType = 0;
};
