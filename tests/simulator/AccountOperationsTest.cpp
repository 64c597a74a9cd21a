/*
 * Exercises the simulator's account operations over HTTP. Each test starts its own
 * ServiceSimulator and logs in through TestClient to get a session cookie. It then posts Login,
 * GetUserInfo or GetUserList bodies and checks the JSON under "d" against the simulator's own demo
 * data. Data-driven slots pair a _data table of inputs and expected counts with one function that
 * builds the request, so a new case is one more row.
 */
#include "ServiceSimulator.h"
#include "TestClient.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {
// The access key a simulator accepts unless setAccessKey changes it; login bodies pass it as their
// key.
const QString kDefaultKey = QString::fromLatin1(ServiceSimulator::kDefaultAccessKey);

// Builds a complete GetUserList body. Every member starts at a default: page 1 of 100, user type
// 1, no name filters, direct accounts only. Each member of opt then replaces its default, so
// {"PageSize": 5} yields page 1 with five rows per page.
QJsonObject userListOpt(const QJsonObject &opt)
{
    QJsonObject full{{QStringLiteral("ParLoginName"), QString()},
                     {QStringLiteral("IncludLow"), false},
                     {QStringLiteral("PageIndex"), 1},
                     {QStringLiteral("PageSize"), 100},
                     {QStringLiteral("UserType"), 1},
                     {QStringLiteral("LoginName"), QJsonValue::Null},
                     {QStringLiteral("UserName"), QJsonValue::Null}};
    for (auto it = opt.begin(); it != opt.end(); ++it)
        full.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("opt"), full}};
}

// Login names of the rows in answer order, so a table row can check order as well as membership.
QStringList loginNames(const QJsonArray &rows)
{
    QStringList names;
    for (const QJsonValue &row : rows)
        names.append(row[QLatin1String("LoginName")].toString());
    return names;
}
} // namespace

class AccountOperationsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loginOpensSession();
    void login_data();
    void login();
    void sessionRequired_data();
    void sessionRequired();
    void userInfo_data();
    void userInfo();
    void userList_data();
    void userList();
    void userListRowMembers();
};

void AccountOperationsTest::loginOpensSession()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    // Which devices are past their paid service depends on the day.
    simulator.setNow(QDateTime(QDate(2026, 1, 14), QTime(12, 0)));
    TestClient client(simulator);

    const TestAnswer login = client.post(QStringLiteral("Login"),
                                         TestClient::loginBody(QStringLiteral("demo"), QStringLiteral("demo123"), kDefaultKey));
    QCOMPARE(login.status, 200);
    QCOMPARE(login.contentType, QByteArray("application/json; charset=utf-8"));
    QCOMPARE(login.body, QByteArray(R"({"d":true})"));
    QCOMPARE(login.setCookies.size(), 1);
    const QRegularExpression cookieForm(QStringLiteral("^ASP\\.NET_SessionId=([a-z0-9]{24}); path=/; HttpOnly$"));
    const QRegularExpressionMatch match = cookieForm.match(QString::fromLatin1(login.setCookies.constFirst()));
    QVERIFY2(match.hasMatch(), login.setCookies.constFirst().constData());

    // Only the cookie name and id go back in the Cookie header, without the path and HttpOnly
    // attributes.
    const QByteArray cookie = "ASP.NET_SessionId=" + match.captured(1).toLatin1();
    const TestAnswer info = client.post(QStringLiteral("GetUserInfo"), {{QStringLiteral("LoginName"), QString()}}, cookie);
    QCOMPARE(info.status, 200);
    const QJsonObject user = info.object().value(QLatin1String("d")).toObject();
    QCOMPARE(user.value(QLatin1String("LoginName")).toString(), QStringLiteral("demo"));
    QCOMPARE(user.value(QLatin1String("Username")).toString(), QStringLiteral("Demo User"));
    // The answer spells the member Username; the UserName spelling must be absent.
    QVERIFY(!user.contains(QLatin1String("UserName")));
    // The counts are those of the demo account's devices: twelve, one past its paid service.
    QCOMPARE(user.value(QLatin1String("AllDeviceCount")).toInt(), 12);
    QCOMPARE(user.value(QLatin1String("OverDateDevice")).toInt(), 1);
    // 11 normal plus 1 past its paid service gives the 12 devices.
    QCOMPARE(user.value(QLatin1String("NorDevice")).toInt(), 11);
    // Times come as /Date(milliseconds)/ with a 13-digit millisecond count.
    const QRegularExpression dateForm(QStringLiteral("^/Date\\(\\d{13}\\)/$"));
    QVERIFY(dateForm.match(user.value(QLatin1String("CreateTime")).toString()).hasMatch());
    QVERIFY(dateForm.match(user.value(QLatin1String("LastLoginTime")).toString()).hasMatch());
}

void AccountOperationsTest::login_data()
{
    QTest::addColumn<QString>("simulatorKey");
    QTest::addColumn<QString>("loginName");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");

    // Each row sets the simulator's key, the credentials and the key sent, and accepted says
    // whether d is true. Passwords compare case-sensitively. Once a key is configured, the default
    // one stops working.
    QTest::newRow("dealer") << kDefaultKey << "dealer" << "dealer123" << kDefaultKey << true;
    QTest::newRow("wrong password") << kDefaultKey << "demo" << "demo124" << kDefaultKey << false;
    QTest::newRow("password case") << kDefaultKey << "demo" << "DEMO123" << kDefaultKey << false;
    QTest::newRow("unknown account") << kDefaultKey << "nobody" << "demo123" << kDefaultKey << false;
    QTest::newRow("wrong key") << kDefaultKey << "demo" << "demo123" << "0000" << false;
    QTest::newRow("configured key") << "K-1" << "demo" << "demo123" << "K-1" << true;
    QTest::newRow("default key after change") << "K-1" << "demo" << "demo123" << kDefaultKey << false;
}

void AccountOperationsTest::login()
{
    QFETCH(QString, simulatorKey);
    QFETCH(QString, loginName);
    QFETCH(QString, password);
    QFETCH(QString, key);
    QFETCH(bool, accepted);

    ServiceSimulator simulator;
    simulator.setAccessKey(simulatorKey);
    QVERIFY(simulator.listen());
    TestClient client(simulator);

    const TestAnswer answer = client.post(QStringLiteral("Login"), TestClient::loginBody(loginName, password, key));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.object().value(QLatin1String("d")), QJsonValue(accepted));
    // A refused login still answers 200, only with d false and no cookie.
    QCOMPARE(answer.setCookies.isEmpty(), !accepted);
}

void AccountOperationsTest::sessionRequired_data()
{
    QTest::addColumn<QString>("cookieKind");
    QTest::newRow("no cookie") << "none";
    QTest::newRow("unknown session") << "unknown";
    QTest::newRow("other cookie name") << "renamed";
    QTest::newRow("expired session") << "expired";
}

void AccountOperationsTest::sessionRequired()
{
    QFETCH(QString, cookieKind);

    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    TestClient client(simulator);
    const QByteArray valid = client.login(QStringLiteral("demo"), QStringLiteral("demo123"));
    QVERIFY(!valid.isEmpty());

    // The "none" kind leaves the cookie empty. The others each break one part of a valid session:
    // an id the simulator never issued, the right id under another cookie name, or a real session
    // the simulator has expired.
    QByteArray cookie;
    if (cookieKind == QLatin1String("unknown"))
        cookie = "ASP.NET_SessionId=abcdefghijklmnopqrstuvwx";
    else if (cookieKind == QLatin1String("renamed"))
        cookie = "SessionId=" + valid.mid(valid.indexOf('=') + 1);
    else if (cookieKind == QLatin1String("expired")) {
        cookie = valid;
        simulator.expireSessions();
    }

    // Both session-bound operations fail alike: status 500, which QNetworkReply reports as
    // InternalServerError, and a JSON body whose Message names the failure.
    for (const QString &operation : {QStringLiteral("GetUserInfo"), QStringLiteral("GetUserList")}) {
        const TestAnswer answer = client.post(operation, {{QStringLiteral("LoginName"), QString()}}, cookie);
        QCOMPARE(answer.status, 500);
        QCOMPARE(answer.error, QNetworkReply::InternalServerError);
        QCOMPARE(answer.object().value(QLatin1String("Message")).toString(), QStringLiteral("Authentication failed."));
    }
}

void AccountOperationsTest::userInfo_data()
{
    QTest::addColumn<QString>("loginName");
    QTest::addColumn<QString>("expected");   // empty: "d" is null

    // The session is the dealer's. An empty name means the session's own account, and names below
    // it at any depth resolve. Its parent, another dealer's accounts and unknown names give d
    // null, still with status 200.
    QTest::newRow("own account by empty name") << "" << "dealer";
    QTest::newRow("own account by name") << "dealer" << "dealer";
    QTest::newRow("direct subordinate") << "demo" << "demo";
    QTest::newRow("three levels down") << "alpha-driver" << "alpha-driver";
    QTest::newRow("parent") << "admin" << "";
    QTest::newRow("another dealer's user") << "outsider" << "";
    QTest::newRow("unknown") << "nobody" << "";
}

void AccountOperationsTest::userInfo()
{
    QFETCH(QString, loginName);
    QFETCH(QString, expected);

    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    TestClient client(simulator);
    const QByteArray cookie = client.login(QStringLiteral("dealer"), QStringLiteral("dealer123"));

    const TestAnswer answer = client.post(QStringLiteral("GetUserInfo"), {{QStringLiteral("LoginName"), loginName}}, cookie);
    QCOMPARE(answer.status, 200);
    const QJsonValue d = answer.object().value(QLatin1String("d"));
    if (expected.isEmpty()) {
        QVERIFY(d.isNull());
        return;
    }
    QCOMPARE(d[QLatin1String("LoginName")].toString(), expected);
    // Expected values come from the simulator's own data, so the checks follow any change to the
    // demo accounts.
    const auto account = simulator.data().account(expected);
    QCOMPARE(d[QLatin1String("ParLoginName")].toString(), account->ParLoginName);
    // Normal and overdue counts must add up to the total for any account.
    QCOMPARE(d[QLatin1String("NorDevice")].toInt() + d[QLatin1String("OverDateDevice")].toInt(),
             d[QLatin1String("AllDeviceCount")].toInt());
    QCOMPARE(d[QLatin1String("CreateTime")].toString(), QStringLiteral("/Date(%1)/").arg(account->CreateTime));
}

void AccountOperationsTest::userList_data()
{
    QTest::addColumn<QJsonObject>("opt");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("rows");   // checked when not empty
    QTest::addColumn<int>("rowCount");

    // The dealer's twelve direct accounts, in the order the list answers them.
    const QStringList direct{"fleet-east", "fleet-west", "fleet-north", "agent-alpha", "agent-beta", "agent-gamma",
                             "shop-one", "shop-two", "shop-three", "demo", "driver-li", "driver-wang"};
    // Without IncludLow only direct accounts count (12); with it, seven lower accounts join, for
    // 19. Booleans and numbers may also arrive as text.
    QTest::newRow("direct accounts") << QJsonObject{} << 12 << direct << 12;
    QTest::newRow("with lower levels") << QJsonObject{{"IncludLow", true}} << 19 << QStringList() << 19;
    QTest::newRow("IncludLow as text") << QJsonObject{{"IncludLow", "true"}} << 19 << QStringList() << 19;
    // UserType 1 filters nothing, giving the same 19 as no type at all.
    QTest::newRow("type 1 means all") << QJsonObject{{"UserType", 1}, {"IncludLow", true}} << 19 << QStringList() << 19;
    QTest::newRow("type 3 direct") << QJsonObject{{"UserType", 3}} << 3
                                   << QStringList{"shop-one", "shop-two", "shop-three"} << 3;
    QTest::newRow("type 3 with lower") << QJsonObject{{"UserType", 3}, {"IncludLow", true}} << 5 << QStringList() << 5;
    QTest::newRow("type 4 with lower") << QJsonObject{{"UserType", 4}, {"IncludLow", true}} << 8 << QStringList() << 8;
    QTest::newRow("type as text") << QJsonObject{{"UserType", "2"}} << 3
                                  << QStringList{"agent-alpha", "agent-beta", "agent-gamma"} << 3;
    // Paging slices after filtering, while total stays 12. With five per page, page 3 holds rows
    // 10 and 11, so two rows. Page 4 would start at row 15, past the end, so it holds none.
    QTest::newRow("page 1 of 5") << QJsonObject{{"PageSize", 5}} << 12 << direct.mid(0, 5) << 5;
    QTest::newRow("page 3 of 5") << QJsonObject{{"PageSize", 5}, {"PageIndex", 3}} << 12 << direct.mid(10) << 2;
    QTest::newRow("page past the end") << QJsonObject{{"PageSize", 5}, {"PageIndex", 4}} << 12 << QStringList() << 0;
    // Name filters match parts of names; UserName matches regardless of case and with non-ASCII
    // text. When both filters are given, both must hold.
    QTest::newRow("user name, non-ASCII") << QJsonObject{{"UserName", "李"}} << 1 << QStringList{"driver-li"} << 1;
    QTest::newRow("user name, lower levels") << QJsonObject{{"UserName", "李"}, {"IncludLow", true}} << 2
                                             << QStringList{"driver-li", "alpha-driver"} << 2;
    QTest::newRow("user name ignores case") << QJsonObject{{"UserName", "FLEET"}} << 3
                                            << QStringList{"fleet-east", "fleet-west", "fleet-north"} << 3;
    QTest::newRow("login name part") << QJsonObject{{"LoginName", "driver"}, {"IncludLow", true}} << 7 << QStringList() << 7;
    QTest::newRow("both filters") << QJsonObject{{"LoginName", "east"}, {"UserName", "two"}, {"IncludLow", true}} << 1
                                  << QStringList{"east-driver2"} << 1;
    // ParLoginName lists a named account's direct accounts. A parent outside the session's tree
    // yields an empty list, not an error.
    QTest::newRow("named parent") << QJsonObject{{"ParLoginName", "fleet-east"}} << 3
                                  << QStringList{"east-shop", "east-driver1", "east-driver2"} << 3;
    QTest::newRow("parent outside the session") << QJsonObject{{"ParLoginName", "otherdealer"}} << 0 << QStringList() << 0;
}

void AccountOperationsTest::userList()
{
    QFETCH(QJsonObject, opt);
    QFETCH(int, total);
    QFETCH(QStringList, rows);
    QFETCH(int, rowCount);

    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    TestClient client(simulator);
    const QByteArray cookie = client.login(QStringLiteral("dealer"), QStringLiteral("dealer123"));

    const TestAnswer answer = client.post(QStringLiteral("GetUserList"), userListOpt(opt), cookie);
    QCOMPARE(answer.status, 200);
    const QJsonObject d = answer.object().value(QLatin1String("d")).toObject();
    // toInt(-1) makes a missing or non-numeric total fail instead of reading as 0.
    QCOMPARE(d.value(QLatin1String("total")).toInt(-1), total);
    const QJsonArray found = d.value(QLatin1String("rows")).toArray();
    QCOMPARE(found.size(), rowCount);
    if (!rows.isEmpty())
        QCOMPARE(loginNames(found), rows);
}

void AccountOperationsTest::userListRowMembers()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    TestClient client(simulator);
    const QByteArray cookie = client.login(QStringLiteral("dealer"), QStringLiteral("dealer123"));

    const TestAnswer answer = client.post(QStringLiteral("GetUserList"),
                                          userListOpt({{QStringLiteral("LoginName"), QStringLiteral("agent-alpha")}}), cookie);
    // The test reads the first row, expecting it to be agent-alpha itself.
    const QJsonObject row = answer.object()[QLatin1String("d")][QLatin1String("rows")][0].toObject();
    const auto account = simulator.data().account(QStringLiteral("agent-alpha"));
    QCOMPARE(row.value(QLatin1String("ParLoginName")).toString(), QStringLiteral("dealer"));
    QCOMPARE(row.value(QLatin1String("Role"))[QLatin1String("RoleName")].toString(), account->RoleName);
    const TestAnswer info = client.post(QStringLiteral("GetUserInfo"),
                                        {{QStringLiteral("LoginName"), QStringLiteral("agent-alpha")}}, cookie);
    const int devices = info.object()[QLatin1String("d")][QLatin1String("AllDeviceCount")].toInt();
    QVERIFY(devices > 0);
    // A row's LowAlDeviceCount must agree with the AllDeviceCount that GetUserInfo reports for the
    // same account.
    QCOMPARE(row.value(QLatin1String("LowAlDeviceCount")).toInt(), devices);
    QCOMPARE(row.value(QLatin1String("Mo")).toDouble(), account->Mo);
    QCOMPARE(row.value(QLatin1String("Path")).toString(), account->Path);
    // List rows never carry the password.
    QVERIFY(!row.contains(QLatin1String("Password")));
}

VG_TEST(AccountOperationsTest)
#include "AccountOperationsTest.moc"
