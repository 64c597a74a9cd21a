/*
 * Registers the account operations Login, GetUserList and GetUserInfo on the simulator. userList()
 * and userInfo() build their answers from DemoData alone, and the operations that install()
 * registers then overwrite each account's device counts with counts worked out from DemoDevices
 * over that account and every account below it. A session may read only its own account and those
 * under it. Login checks the access key and password, starts a session and hands its id back as a
 * cookie.
 */
#include "AccountOperations.h"

#include "AspNetJson.h"
#include "DemoDevices.h"

#include <QJsonArray>
#include <QSet>

namespace {
// True for the session's own account and for any account DemoData::isBelow places under it.
bool mayRead(const DemoData &data, const QString &session, const QString &loginName)
{
    return loginName == session || data.isBelow(loginName, session);
}

// A filter member that is absent or null filters nothing.
bool matches(const QJsonValue &filter, const QString &text)
{
    if (filter.isUndefined() || filter.isNull())
        return true;
    // Case-insensitive substring match: a filter "ab" accepts "DemoAB".
    return text.contains(AspNetJson::toText(filter), Qt::CaseInsensitive);
}

// The stored AllDeviceCount goes out under "LowAlDeviceCount"; GetUserList replaces it with a
// count from the devices.
QJsonObject listRow(const DemoData::Account &a)
{
    return QJsonObject{
        {QStringLiteral("LoginName"), a.LoginName},
        {QStringLiteral("UserName"), a.UserName},
        {QStringLiteral("ParLoginName"), a.ParLoginName},
        {QStringLiteral("ContactPerson"), a.ContactPerson},
        {QStringLiteral("Phone"), a.Phone},
        {QStringLiteral("Address"), a.Address},
        {QStringLiteral("Email"), a.Email},
        {QStringLiteral("Path"), a.Path},
        {QStringLiteral("Mo"), a.Mo},
        {QStringLiteral("LastLoginIp"), a.LastLoginIp},
        {QStringLiteral("LastLoginCount"), a.LastLoginCount},
        {QStringLiteral("Role"), QJsonObject{{QStringLiteral("RoleName"), a.RoleName}}},
        {QStringLiteral("LowAlDeviceCount"), a.AllDeviceCount},
    };
}

QJsonObject infoObject(const DemoData::Account &a)
{
    return QJsonObject{
        {QStringLiteral("LoginName"), a.LoginName},
        {QStringLiteral("Username"), a.UserName},   // lower-case "n" in this answer only
        {QStringLiteral("ParLoginName"), a.ParLoginName},
        {QStringLiteral("ContactPerson"), a.ContactPerson},
        {QStringLiteral("Phone"), a.Phone},
        {QStringLiteral("Address"), a.Address},
        {QStringLiteral("Email"), a.Email},
        {QStringLiteral("Path"), a.Path},
        {QStringLiteral("Mo"), a.Mo},
        {QStringLiteral("CreateTime"), AspNetJson::date(a.CreateTime)},
        {QStringLiteral("LastLoginTime"), AspNetJson::date(a.LastLoginTime)},
        {QStringLiteral("LastLoginIp"), a.LastLoginIp},
        {QStringLiteral("LastLoginCount"), a.LastLoginCount},
        {QStringLiteral("RoleName"), a.RoleName},
        {QStringLiteral("AllDeviceCount"), a.AllDeviceCount},
        {QStringLiteral("OverDateDevice"), a.OverDateDevice},
        {QStringLiteral("NorDevice"), a.NorDevice},
    };
}
struct DeviceCounts
{
    int all = 0;
    int overDate = 0;   // past the end of their paid service
};

// The devices of an account and of every account below it, as the device lists show them.
DeviceCounts deviceCounts(ServiceSimulator &simulator, const QString &loginName)
{
    // The account itself plus every subordinate, fetched with true, the flag userList passes when
    // IncludLow is set.
    QSet<QString> owners{loginName};
    for (const DemoData::Account &below : simulator.data().subordinates(loginName, true))
        owners.insert(below.LoginName);
    const qint64 now = simulator.nowMs();
    DeviceCounts counts;
    for (const DemoDevice *device : DemoDevices::of(simulator).ownedBy(owners)) {
        ++counts.all;
        // An outMs of 0 or less means no end date; one equal to now is not yet over date.
        if (device->outMs > 0 && device->outMs < now)
            ++counts.overDate;
    }
    return counts;
}
} // namespace

void AccountOperations::install(ServiceSimulator &simulator)
{
    // The lambdas hold the simulator by reference, so it must outlive every call of these
    // operations.
    simulator.addOperation(QStringLiteral("Login"),
                           [&simulator](const ServiceSimulator::Call &call) { return login(simulator, call); },
                           true);
    simulator.addOperation(QStringLiteral("GetUserList"), [&simulator](const ServiceSimulator::Call &call) {
        QJsonValue page = userList(simulator.data(), call);
        QJsonObject object = page.toObject();
        QJsonArray rows = object.value(QLatin1String("rows")).toArray();
        for (auto row = rows.begin(); row != rows.end(); ++row) {
            QJsonObject account = row->toObject();
            const DeviceCounts counts = deviceCounts(simulator, account.value(QLatin1String("LoginName")).toString());
            account.insert(QStringLiteral("LowAlDeviceCount"), counts.all);
            *row = account;
        }
        object.insert(QStringLiteral("rows"), rows);
        return page.isObject() ? QJsonValue(object) : page;
    });
    simulator.addOperation(QStringLiteral("GetUserInfo"), [&simulator](const ServiceSimulator::Call &call) {
        const QJsonValue info = userInfo(simulator.data(), call);
        // Null (unknown or unreadable account) goes out without counts.
        if (!info.isObject())
            return info;
        QJsonObject object = info.toObject();
        const DeviceCounts counts = deviceCounts(simulator, object.value(QLatin1String("LoginName")).toString());
        object.insert(QStringLiteral("AllDeviceCount"), counts.all);
        object.insert(QStringLiteral("OverDateDevice"), counts.overDate);
        // For 5 devices with 2 over date, NorDevice is 3.
        object.insert(QStringLiteral("NorDevice"), counts.all - counts.overDate);
        return QJsonValue(object);
    });
}

QJsonValue AccountOperations::login(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    const QJsonObject body = call.body();
    const QString name = AspNetJson::toText(body.value(QLatin1String("LoginName")));
    const QString password = AspNetJson::toText(body.value(QLatin1String("PassWord")));
    const QString key = AspNetJson::toText(body.value(QLatin1String("Key")));
    // A wrong key or password answers false and sets no cookie.
    if (key != simulator.accessKey() || !simulator.data().checkPassword(name, password))
        return false;

    const QByteArray session = simulator.startSession(name);
    call.setCookies.append("ASP.NET_SessionId=" + session + "; path=/; HttpOnly");
    return true;
}

QJsonValue AccountOperations::userList(const DemoData &data, const ServiceSimulator::Call &call)
{
    const QJsonObject opt = call.body().value(QLatin1String("opt")).toObject();
    QString parent = AspNetJson::toText(opt.value(QLatin1String("ParLoginName")));
    if (parent.isEmpty())
        parent = call.loginName;
    const bool includeLower = AspNetJson::toBool(opt.value(QLatin1String("IncludLow")));
    // Only types 2 and up filter; the default 1 lists every type.
    const int userType = AspNetJson::toInt(opt.value(QLatin1String("UserType")), 1);
    // PageIndex 0 or below is read as the first page.
    const int pageIndex = qMax(1, AspNetJson::toInt(opt.value(QLatin1String("PageIndex")), 1));
    const int pageSize = AspNetJson::toInt(opt.value(QLatin1String("PageSize")), 0);

    QList<DemoData::Account> found;
    // An unreadable parent gives zero rows and total 0, not an error.
    if (mayRead(data, call.loginName, parent)) {
        for (const DemoData::Account &account : data.subordinates(parent, includeLower)) {
            if (userType >= 2 && account.UserType != userType)
                continue;
            if (!matches(opt.value(QLatin1String("LoginName")), account.LoginName)
                || !matches(opt.value(QLatin1String("UserName")), account.UserName))
                continue;
            found.append(account);
        }
    }

    // A page size of 0 or less gives every row.
    const qsizetype first = pageSize > 0 ? qsizetype(pageIndex - 1) * pageSize : 0;
    const qsizetype count = pageSize > 0 ? pageSize : found.size();
    QJsonArray rows;
    // With 25 rows found, PageSize 10 and PageIndex 3, first is 20 and rows 20 to 24 are sent; a
    // page past the end sends none.
    for (qsizetype i = first; i < found.size() && i < first + count; ++i)
        rows.append(listRow(found.at(i)));
    // total counts every match, not only the page.
    return QJsonObject{{QStringLiteral("total"), qint64(found.size())}, {QStringLiteral("rows"), rows}};
}

QJsonValue AccountOperations::userInfo(const DemoData &data, const ServiceSimulator::Call &call)
{
    QString name = AspNetJson::toText(call.body().value(QLatin1String("LoginName")));
    // Without a LoginName the caller's own account is described.
    if (name.isEmpty())
        name = call.loginName;
    const std::optional<DemoData::Account> account = data.account(name);
    // An unknown account and an unreadable one both answer null.
    if (!account || !mayRead(data, call.loginName, name))
        return QJsonValue::Null;
    return infoObject(*account);
}
