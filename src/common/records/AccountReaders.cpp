/*
 * Turns service answer texts into login results, account records and pages of them, each from the
 * answer's "d" member. The two account readers apply RecordFields tables that are built once in
 * function-local statics, so each member spelling is kept in one place. The detail answer and the
 * list rows use different member names, hence the two tables.
 */
#include "AccountReaders.h"

#include "ServiceAnswer.h"
#include "ServiceDates.h"

using Account = SP_GetUserDetailWithDeviceCount_Result;

namespace AccountFields {

const RecordFields<Account> &userInfo()
{
    // Built on the first call and shared afterwards. Keys are the service's spellings, and the two
    // dates are parsed with Tool::getDateFromStringSince1970.
    static const auto fields = RecordFields<Account>()
                                   .text("LoginName", &Account::LoginName)
                                   .text("Username", &Account::UserName)   // "UserName" in list rows
                                   .text("ParLoginName", &Account::ParLoginName)
                                   .text("ContactPerson", &Account::ContactPerson)
                                   .text("Phone", &Account::Phone)
                                   .text("Address", &Account::Address)
                                   .text("Email", &Account::Email)
                                   .text("Path", &Account::Path)
                                   .text("Mo", &Account::Mo)
                                   .date("CreateTime", &Account::CreateTime, Tool::getDateFromStringSince1970)
                                   .date("LastLoginTime", &Account::LastLoginTime, Tool::getDateFromStringSince1970)
                                   .text("LastLoginIp", &Account::LastLoginIp)
                                   .integer("LastLoginCount", &Account::LastLoginCount)
                                   .text("RoleName", &Account::RoleName)
                                   .integer("AllDeviceCount", &Account::AllDeviceCount)
                                   .integer("OverDateDevice", &Account::OverDateDevice)
                                   .integer("NorDevice", &Account::NoraDevice);
    return fields;
}

const RecordFields<Account> &userListRow()
{
    static const auto fields =
        RecordFields<Account>()
            .text("UserName", &Account::UserName)
            .text("ParLoginName", &Account::ParLoginName)
            .text("ContactPerson", &Account::ContactPerson)
            .text("Phone", &Account::Phone)
            .text("Address", &Account::Address)
            .text("Email", &Account::Email)
            .text("Path", &Account::Path)
            .text("Mo", &Account::Mo)
            .text("LastLoginIp", &Account::LastLoginIp)
            .integer("LastLoginCount", &Account::LastLoginCount)
            .custom("Role",
                    [](Account &account, const QJsonValue &role) {
                        // A Role that is not an object reads as an empty object. RoleName then
                        // gets whatever textNumber makes of an undefined value.
                        account.RoleName = ValueKinds::textNumber(role.toObject().value(QLatin1String("RoleName")));
                    })
            .integer("LowAlDeviceCount", &Account::AllDeviceCount);
    return fields;
}

} // namespace AccountFields

namespace Tool {

bool readLoginResultFromJson(const QString &text)
{
    const QJsonValue d = ServiceAnswer::d(text);
    // A boolean is returned as it is. A number counts as true when nonzero, so 1 gives true and 0
    // gives false. Anything else gives false.
    if (d.isBool())
        return d.toBool();
    return d.isDouble() && d.toDouble() != 0;
}

std::optional<bool> readLoginAnswerFromJson(const QString &text)
{
    const QJsonValue d = ServiceAnswer::d(text);
    // Keeps an unreadable answer apart from a false one. A string or missing "d" gives none here,
    // but false from readLoginResultFromJson.
    if (!d.isBool() && !d.isDouble())
        return std::nullopt;
    return readLoginResultFromJson(text);
}

std::optional<EasyUIDataGrid<QString>> readUserList2FromJson(const QString &text)
{
    return ServiceAnswer::page<QString>(ServiceAnswer::d(text), [](const QJsonObject &row) {
        return ValueKinds::display(row.value(QLatin1String("LoginName")));
    });
}

std::optional<Account> readUserInfoFromJson(const QString &text)
{
    const QJsonValue d = ServiceAnswer::d(text);
    // A "d" that is not an object gives none rather than an empty account.
    if (!d.isObject())
        return std::nullopt;
    return AccountFields::userInfo().read(d.toObject());
}

std::optional<EasyUIDataGrid<Account>> readUserListFromJson(const QString &text)
{
    return ServiceAnswer::page<Account>(ServiceAnswer::d(text),
                                        [](const QJsonObject &row) { return AccountFields::userListRow().read(row); });
}

} // namespace Tool
