/*
 * Holds the demo content parsed from one JSON object, splitting the "Accounts" array into typed
 * Account records while every other top-level section stays raw. load and loadJson replace both
 * parts only after the whole text parses and every account has a login name. root() and section()
 * merge the typed accounts back into JSON, so changes made through setAccount or setSection are
 * what later readers get. The account queries answer who lies below whom by walking the parent
 * login names.
 */
#include "DemoData.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
const QString kAccounts = QStringLiteral("Accounts");

// An integral JSON number is taken as it is, a fractional one falls back to the truncated double,
// and a missing or non-numeric value gives 0.
qint64 toMs(const QJsonValue &value)
{
    return value.toInteger(static_cast<qint64>(value.toDouble()));
}
} // namespace

DemoData::Account DemoData::Account::fromJson(const QJsonObject &o)
{
    Account a;
    a.LoginName = o.value(QLatin1String("LoginName")).toString();
    a.Password = o.value(QLatin1String("Password")).toString();
    a.UserName = o.value(QLatin1String("UserName")).toString();
    a.ParLoginName = o.value(QLatin1String("ParLoginName")).toString();
    // A missing or non-integral UserType counts as 4, the same default the struct carries.
    a.UserType = o.value(QLatin1String("UserType")).toInt(4);
    a.ContactPerson = o.value(QLatin1String("ContactPerson")).toString();
    a.Phone = o.value(QLatin1String("Phone")).toString();
    a.Address = o.value(QLatin1String("Address")).toString();
    a.Email = o.value(QLatin1String("Email")).toString();
    a.Path = o.value(QLatin1String("Path")).toString();
    a.Mo = o.value(QLatin1String("Mo")).toDouble();
    a.CreateTime = toMs(o.value(QLatin1String("CreateTime")));
    a.LastLoginTime = toMs(o.value(QLatin1String("LastLoginTime")));
    a.LastLoginIp = o.value(QLatin1String("LastLoginIp")).toString();
    a.LastLoginCount = o.value(QLatin1String("LastLoginCount")).toInt();
    a.RoleName = o.value(QLatin1String("RoleName")).toString();
    a.AllDeviceCount = o.value(QLatin1String("AllDeviceCount")).toInt();
    a.OverDateDevice = o.value(QLatin1String("OverDateDevice")).toInt();
    a.NorDevice = o.value(QLatin1String("NorDevice")).toInt();
    return a;
}

QJsonObject DemoData::Account::toJson() const
{
    return QJsonObject{
        {QStringLiteral("LoginName"), LoginName},
        {QStringLiteral("Password"), Password},
        {QStringLiteral("UserName"), UserName},
        {QStringLiteral("ParLoginName"), ParLoginName},
        {QStringLiteral("UserType"), UserType},
        {QStringLiteral("ContactPerson"), ContactPerson},
        {QStringLiteral("Phone"), Phone},
        {QStringLiteral("Address"), Address},
        {QStringLiteral("Email"), Email},
        {QStringLiteral("Path"), Path},
        {QStringLiteral("Mo"), Mo},
        {QStringLiteral("CreateTime"), CreateTime},
        {QStringLiteral("LastLoginTime"), LastLoginTime},
        {QStringLiteral("LastLoginIp"), LastLoginIp},
        {QStringLiteral("LastLoginCount"), LastLoginCount},
        {QStringLiteral("RoleName"), RoleName},
        {QStringLiteral("AllDeviceCount"), AllDeviceCount},
        {QStringLiteral("OverDateDevice"), OverDateDevice},
        {QStringLiteral("NorDevice"), NorDevice},
    };
}

bool DemoData::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(fileName, file.errorString());
        return false;
    }
    if (!loadJson(file.readAll())) {
        // The message from loadJson gets the file name in front, e.g. "demo.json: the top level is
        // not an object".
        m_error = QStringLiteral("%1: %2").arg(fileName, m_error);
        return false;
    }
    return true;
}

bool DemoData::loadJson(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        m_error = QStringLiteral("invalid JSON at offset %1: %2")
                      .arg(QString::number(parseError.offset), parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        m_error = QStringLiteral("the top level is not an object");
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue accounts = root.value(kAccounts);
    // A file without "Accounts" is accepted and yields no accounts; only a present value that is
    // not an array is refused.
    if (!accounts.isUndefined() && !accounts.isArray()) {
        m_error = QStringLiteral("\"Accounts\" is not an array");
        return false;
    }

    QList<Account> parsed;
    for (const QJsonValue &entry : accounts.toArray()) {
        // A non-object entry becomes an empty object, so it is not skipped but fails the login
        // name check below.
        const Account account = Account::fromJson(entry.toObject());
        if (account.LoginName.isEmpty()) {
            m_error = QStringLiteral("an account without \"LoginName\"");
            return false;
        }
        parsed.append(account);
    }
    // Members are replaced only here, after every check has passed, so a failed load keeps the
    // previous root and accounts and changes only m_error.
    m_root = root;
    m_accounts = parsed;
    m_error.clear();
    return true;
}

bool DemoData::loadBuiltIn()
{
    return load(QString::fromLatin1(kBuiltInFile));
}

QString DemoData::errorString() const
{
    return m_error;
}

QJsonObject DemoData::root() const
{
    // m_root may still hold the "Accounts" array as it was loaded; it is overwritten with the
    // current typed list so account changes show.
    QJsonObject root = m_root;
    QJsonArray accounts;
    for (const Account &account : m_accounts)
        accounts.append(account.toJson());
    root.insert(kAccounts, accounts);
    return root;
}

QJsonValue DemoData::section(const QString &name) const
{
    // Accounts come from the typed list rather than m_root, so the answer reflects setAccount and
    // setSection calls.
    if (name == kAccounts)
        return root().value(kAccounts);
    return m_root.value(name);
}

void DemoData::setSection(const QString &name, const QJsonValue &value)
{
    if (name == kAccounts) {
        m_accounts.clear();
        // Unlike loadJson, entries here are not checked for a login name, and a value that is not
        // an array clears all accounts.
        for (const QJsonValue &entry : value.toArray())
            m_accounts.append(Account::fromJson(entry.toObject()));
        return;
    }
    m_root.insert(name, value);
}

QList<DemoData::Account> DemoData::accounts() const
{
    return m_accounts;
}

std::optional<DemoData::Account> DemoData::account(const QString &loginName) const
{
    // Linear search in file order: when a login name repeats, the first account with it wins.
    for (const Account &account : m_accounts) {
        if (account.LoginName == loginName)
            return account;
    }
    return std::nullopt;
}

void DemoData::setAccount(const Account &account)
{
    for (Account &existing : m_accounts) {
        if (existing.LoginName == account.LoginName) {
            existing = account;
            return;
        }
    }
    // An unknown login name is appended, so it comes last in file order.
    m_accounts.append(account);
}

QList<DemoData::Account> DemoData::subordinates(const QString &parent, bool includeLower) const
{
    QList<Account> result;
    for (const Account &account : m_accounts) {
        // With a whose parent is b and b whose parent is c, subordinates(c, false) gives only b,
        // while subordinates(c, true) gives b and a.
        const bool below = includeLower ? isBelow(account.LoginName, parent) : account.ParLoginName == parent;
        // The parent itself is left out even when a parent loop makes it its own descendant.
        if (below && account.LoginName != parent)
            result.append(account);
    }
    return result;
}

bool DemoData::isBelow(const QString &loginName, const QString &ancestor) const
{
    // Bounded walk: a parent loop in a hand-written file must not hang the server.
    QString current = loginName;
    // At most size()+1 lookups, and a chain without a loop ends within that many. E.g. a (parent
    // b), b (parent c): isBelow(a, c) reads a, sees b, moves to b, sees c and returns true.
    for (qsizetype step = 0; step <= m_accounts.size(); ++step) {
        const std::optional<Account> found = account(current);
        // An unknown login name or an account without a parent ends the chain, which means not
        // below.
        if (!found || found->ParLoginName.isEmpty())
            return false;
        if (found->ParLoginName == ancestor)
            return true;
        current = found->ParLoginName;
    }
    return false;
}

bool DemoData::checkPassword(const QString &loginName, const QString &password) const
{
    const std::optional<Account> found = account(loginName);
    // An unknown login name fails, even with an empty password.
    return found && found->Password == password;
}
