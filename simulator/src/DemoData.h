#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The simulator's demo content, read from one JSON file: {"Accounts": [...], <further sections>}.
// Sections the simulator does not model yet stay reachable as raw JSON through section().
class DemoData
{
public:
    struct Account
    {
        QString LoginName;
        QString Password;
        QString UserName;
        QString ParLoginName;
        int UserType = 4;   // 1..4
        QString ContactPerson;
        QString Phone;
        QString Address;
        QString Email;
        QString Path;
        double Mo = 0;      // balance
        qint64 CreateTime = 0;      // ms since epoch
        qint64 LastLoginTime = 0;   // ms since epoch
        QString LastLoginIp;
        int LastLoginCount = 0;
        QString RoleName;
        int AllDeviceCount = 0;
        int OverDateDevice = 0;
        int NorDevice = 0;

        static Account fromJson(const QJsonObject &object);
        QJsonObject toJson() const;
    };

    static constexpr const char *kBuiltInFile = ":/simulator/demo.json";

    // Replace the content; on failure the content stays as it was and errorString() says why.
    bool load(const QString &fileName);
    bool loadJson(const QByteArray &json);
    bool loadBuiltIn();
    QString errorString() const;

    QJsonObject root() const;
    QJsonValue section(const QString &name) const;
    void setSection(const QString &name, const QJsonValue &value);

    QList<Account> accounts() const;
    std::optional<Account> account(const QString &loginName) const;
    void setAccount(const Account &account);   // replaces one of the same LoginName, else appends
    // Children of parent in file order; with includeLower every descendant.
    QList<Account> subordinates(const QString &parent, bool includeLower) const;
    // True when loginName lies below ancestor (at any depth).
    bool isBelow(const QString &loginName, const QString &ancestor) const;
    bool checkPassword(const QString &loginName, const QString &password) const;

private:
    QJsonObject m_root;
    QList<Account> m_accounts;
    QString m_error;
};
