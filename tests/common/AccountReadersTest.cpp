/*
 * Tests the account readers on answer texts: login results, user details, user lists, and answers
 * that yield no result. Each reader is called directly on the text, and the data-driven cases pair
 * a named row with its expected outcome.
 */
#include "AccountReaders.h"
#include "TestRegistry.h"

#include <QTest>

class AccountReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void login_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accepted");
        // Only a JSON true or a non-zero number in d counts as accepted; text "true", null, a
        // missing d and roots that are not objects do not.
        QTest::newRow("true") << QStringLiteral(R"({"d":true})") << true;
        QTest::newRow("non-zero number") << QStringLiteral(R"({"d":2})") << true;
        QTest::newRow("false") << QStringLiteral(R"({"d":false})") << false;
        QTest::newRow("zero") << QStringLiteral(R"({"d":0})") << false;
        QTest::newRow("null") << QStringLiteral(R"({"d":null})") << false;
        QTest::newRow("no d") << QStringLiteral(R"({"x":true})") << false;
        QTest::newRow("text true") << QStringLiteral(R"({"d":"true"})") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("html") << QStringLiteral("<html>error</html>") << false;
        QTest::newRow("array root") << QStringLiteral("[true]") << false;
    }
    void login()
    {
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        QCOMPARE(Tool::readLoginResultFromJson(answer), accepted);
    }

    void userInfoTakesTheRealSpellings()
    {
        // Keys with other casing sit beside the real ones. The reader must take UserName from
        // "Username" and NoraDevice from "NorDevice", so the expected values are the first of each
        // pair, not "decoy" or 99.
        const QString answer = QStringLiteral(R"({"d":{
            "LoginName":"dealer","Username":"Dealer Zhang","UserName":"decoy","ParLoginName":"admin",
            "ContactPerson":"Zhang","Phone":13800000000,"Address":"Road 1","Email":"a@b.c","Path":"/admin/dealer",
            "Mo":12.5,"CreateTime":"/Date(1389189000000+0800)/","LastLoginTime":"/Date(1700000000000)/",
            "LastLoginIp":"10.0.0.1","LastLoginCount":"42","RoleName":"Dealer","AllDeviceCount":7.9,
            "OverDateDevice":1,"NorDevice":4,"NoraDevice":99}})");
        const auto account = Tool::readUserInfoFromJson(answer);
        QVERIFY(account);
        QCOMPARE(account->LoginName, QJsonValue(QStringLiteral("dealer")));
        QCOMPARE(account->UserName, QJsonValue(QStringLiteral("Dealer Zhang")));
        QCOMPARE(account->ParLoginName, QJsonValue(QStringLiteral("admin")));
        // The phone number stays a JSON number.
        QCOMPARE(account->Phone, QJsonValue(13800000000.0));   // numbers stay numbers
        QCOMPARE(account->Mo, QJsonValue(12.5));
        // A /Date(ms)/ value is read as milliseconds: 1389189000000 becomes 1389189000 seconds,
        // and the +0800 suffix does not shift it.
        QCOMPARE(account->CreateTime->toSecsSinceEpoch(), 1389189000);
        QCOMPARE(account->LastLoginTime->toSecsSinceEpoch(), 1700000000);
        // Counts given as text or fractions become ints: "42" gives 42, and 7.9 is cut to 7.
        QCOMPARE(account->LastLoginCount, 42);
        QCOMPARE(account->RoleName, QJsonValue(QStringLiteral("Dealer")));
        QCOMPARE(account->AllDeviceCount, 7);
        QCOMPARE(account->OverDateDevice, 1);
        QCOMPARE(account->NoraDevice, 4);
        QCOMPARE(SP_GetUserDetailWithDeviceCount_Result::description(), QStringLiteral("a"));
    }

    void userInfoNullAndAbsentMembers()
    {
        const auto account = Tool::readUserInfoFromJson(
            QStringLiteral(R"({"d":{"LoginName":null,"CreateTime":null,"LastLoginCount":null,"Mo":"3"}})"));
        QVERIFY(account);
        // Null and absent members alike read as null JSON values, null dates as no date and null
        // counts as 0, while Mo keeps a text value as text.
        QVERIFY(account->LoginName.isNull());   // null and absent are both without value
        QVERIFY(account->UserName.isNull());
        QVERIFY(!account->CreateTime);
        QVERIFY(!account->LastLoginTime);
        QCOMPARE(account->LastLoginCount, 0);
        QCOMPARE(account->NoraDevice, 0);
        QCOMPARE(account->Mo, QJsonValue(QStringLiteral("3")));
    }

    void userListPages()
    {
        const QString answer = QStringLiteral(R"({"d":{"total":12,"rows":[
            {"LoginName":"a1","UserName":"Ann","Username":"decoy","Role":{"RoleName":"Operator"},"LowAlDeviceCount":3,"AllDeviceCount":50},
            {"LoginName":"b2","Role":null},
            {"UserName":"no login name"}]}})");
        const auto names = Tool::readUserList2FromJson(answer);
        QVERIFY(names);
        QCOMPARE(names->total, 12);
        // A row without LoginName gives an empty string, so the names list keeps one entry per
        // row: 3 rows, 3 names.
        QCOMPARE(names->rows, (QList<QString>{QStringLiteral("a1"), QStringLiteral("b2"), QString()}));

        const auto accounts = Tool::readUserListFromJson(answer);
        QVERIFY(accounts);
        QCOMPARE(accounts->total, 12);
        QCOMPARE(accounts->rows.size(), 3);
        const auto &first = accounts->rows.at(0);
        // In list rows, UserName comes from "UserName" rather than "Username", and RoleName from
        // the nested Role object. AllDeviceCount comes from LowAlDeviceCount, giving 3, not 50.
        QVERIFY(first.LoginName.isNull());   // not filled from list rows
        QCOMPARE(first.UserName, QJsonValue(QStringLiteral("Ann")));
        QCOMPARE(first.RoleName, QJsonValue(QStringLiteral("Operator")));
        QCOMPARE(first.AllDeviceCount, 3);
        // A null Role gives a null RoleName, and the read does not fail.
        QVERIFY(accounts->rows.at(1).RoleName.isNull());
    }

    void noResult_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty") << QString();
        QTest::newRow("null d") << QStringLiteral(R"({"d":null})");
        QTest::newRow("no d") << QStringLiteral(R"({})");
        QTest::newRow("text d") << QStringLiteral(R"({"d":"x"})");
        QTest::newRow("truncated") << QStringLiteral(R"({"d":{"total":1,"rows":[)");
        QTest::newRow("not json") << QStringLiteral("null");
    }
    void noResult()
    {
        QFETCH(QString, answer);
        // Every reader returns no value for each of these, including a truncated document and a
        // bare JSON null.
        QVERIFY(!Tool::readUserInfoFromJson(answer));
        QVERIFY(!Tool::readUserList2FromJson(answer));
        QVERIFY(!Tool::readUserListFromJson(answer));
        QVERIFY(!Tool::readLoginResultFromJson(answer));
    }

    void emptyPageKeepsTotal()
    {
        // An empty rows list is still a page: the total of 5 is kept and the reader does not fail.
        const auto page = Tool::readUserList2FromJson(QStringLiteral(R"({"d":{"total":5,"rows":[]}})"));
        QVERIFY(page);
        QCOMPARE(page->total, 5);
        QVERIFY(page->rows.isEmpty());
    }
};

VG_TEST(AccountReadersTest)
#include "AccountReadersTest.moc"
