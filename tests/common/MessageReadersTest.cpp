/*
 * Tests Tool::readUserMessageQueryFromJson, which turns an answer text shaped
 * {"d":{"total":N,"rows":[...]}} into an optional list of UserMessageQuery, each with an optional
 * Lo_Location position and an optional time. The helpers build inputs: nested piles up brackets,
 * object parses a JSON literal, and readOne wraps a single row into a full answer text. The slots
 * check several things in turn: only the exact member spellings are read; messages compare as
 * values; text members are normalised; null or absent d, total, rows and local are handled; and
 * broken texts give no list instead of made-up messages.
 */
#include "MessageReaders.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

namespace {

// Wraps depth opening and depth closing brackets between before and after, so depth 2 gives before
// + "[[]]" + after. The 5000 row is named for passing the parser's nesting limit, while the 300
// row must still parse.
QString nested(const QString &before, int depth, const QString &after)
{
    return before + QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']')) + after;
}

// Every message read is expected to carry this name as both icons, whatever the row's FromIconName
// and ToIconName say.
const QJsonValue kIcon(QStringLiteral("icon02.png"));

// An unparseable literal or one that is not an object yields an empty QJsonObject, so a typo here
// silently tests an empty row.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The messages of an answer whose only row is element.
std::optional<QList<UserMessageQuery>> readOne(const QJsonObject &element)
{
    // total must be non-zero, because nullAndAbsent shows that a total of 0, null or absent gives
    // no list at all.
    const QJsonObject d{{QStringLiteral("total"), 1}, {QStringLiteral("rows"), QJsonArray{element}}};
    const QJsonObject answer{{QStringLiteral("d"), d}};
    // The reader takes text, so the built answer is serialised back to compact JSON before
    // reading.
    return Tool::readUserMessageQueryFromJson(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
}

} // namespace

class MessageReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each real member sits beside differently cased or underscored twins (_Id, id_, from,
    // msgType, context, isRead). Only the exact spelling may be read, so the expected values below
    // all come from the real keys.
    void messagesTakeTheRealSpellings()
    {
        const QString answer = QStringLiteral(R"({"d":{"total":2,"rows":[
            {"_id":"m1","_Id":"decoy","id_":"decoy","From":"900001","from":"decoy","To":"dealer","MsgType":4,
             "msgType":1,"Url":"http://127.0.0.1/msg/p1.png","CreateTime":"/Date(1389189000000+0800)/",
             "Title":"T","Desc":"D","ContextData":"CD","Context":"Low battery","context":"decoy",
             "FromIconName":"evil.png","ToIconName":"evil.png","UserName":"decoy","IsRead":1,"isRead":1,
             "local":{"GpsTime":"/Date(1389189000000)/","Serialnumber":"  ","LTy":"3","Lat":22.54321,
                      "Lng":114.05432,"OffsetLat":"22.5","OffsetLng":114.1,"Spd":60,"Srce":"2","Elect":87.9,
                      "Signal":31,"State":1,"Aty":9,"Altit":12.5,"HDOP":0.9,"Par1":"p1","Par2":"\t",
                      "Mil":1234.5,"MCC":460,"MNC":"01","CLID":"c-1","Address":"Gate 1"}},
            {"_id":"m2","From":"dealer","To":"900001","MsgType":"3"}]}})");
        const auto messages = Tool::readUserMessageQueryFromJson(answer);
        QVERIFY(messages);
        QCOMPARE(messages->size(), 2);
        const UserMessageQuery &m = messages->first();
        QCOMPARE(m.id_, QJsonValue(QStringLiteral("m1")));
        QCOMPARE(m.from, QJsonValue(QStringLiteral("900001")));
        QCOMPARE(m.to, QJsonValue(QStringLiteral("dealer")));
        // The numeric MsgType 4 is kept as a JSON number; the lowercase msgType 1 is ignored.
        QCOMPARE(m.msgType, QJsonValue(4));
        QCOMPARE(m.url, QJsonValue(QStringLiteral("http://127.0.0.1/msg/p1.png")));
        // The millisecond count in /Date(...)/ becomes seconds, so 1389189000000 ms gives
        // 1389189000 s. The +0800 suffix does not move the instant, because GpsTime below has no
        // suffix and gives the same second.
        QCOMPARE(m.createTime->toSecsSinceEpoch(), 1389189000);
        QCOMPARE(m.title, QJsonValue(QStringLiteral("T")));
        QCOMPARE(m.desc, QJsonValue(QStringLiteral("D")));
        QCOMPARE(m.contextData, QJsonValue(QStringLiteral("CD")));
        QCOMPARE(m.context, QJsonValue(QStringLiteral("Low battery")));
        QCOMPARE(m.fromIconName, kIcon);   // whatever the answer says
        QCOMPARE(m.toIconName, kIcon);
        QVERIFY(m.userName.isNull());      // the caller sets it
        // IsRead is 1 in the row, yet the read message has no value, like userName.
        QVERIFY(m.isRead.isNull());

        QVERIFY(m.local);
        const Lo_Location &at = *m.local;
        QCOMPARE(at.GpsTime->toSecsSinceEpoch(), 1389189000);
        QVERIFY(at.Serialnumber.isNull());   // blank
        // LTy arrives as the text "3" and is stored as the integer 3.
        QCOMPARE(at.LTy, 3);
        QCOMPARE(at.Lat, QJsonValue(22.54321));
        QCOMPARE(at.Lng, QJsonValue(114.05432));
        // OffsetLat is the text "22.5" but becomes a double, while Lat and Lng stay raw JSON
        // values.
        QCOMPARE(at.OffsetLat, 22.5);
        QCOMPARE(at.OffsetLng, 114.1);
        QCOMPARE(at.Spd, QJsonValue(60));
        QCOMPARE(at.Srce, QJsonValue(QStringLiteral("2")));
        // Elect 87.9 gives 87: the fraction is dropped, not rounded up to 88.
        QCOMPARE(at.Elect, 87);
        QCOMPARE(at.Signal, 31);
        QCOMPARE(at.State, 1);
        QCOMPARE(at.Aty, 9);
        QCOMPARE(at.Altit, QJsonValue(12.5));
        QCOMPARE(at.HDOP, QJsonValue(0.9));
        QCOMPARE(at.Par1, QJsonValue(QStringLiteral("p1")));
        QVERIFY(at.Par2.isNull());           // a tab only
        QCOMPARE(at.Mil, QJsonValue(1234.5));
        QCOMPARE(at.MCC, 460);
        // The text "01" becomes the integer 1, so a leading zero is not kept.
        QCOMPARE(at.MNC, 1);
        QCOMPARE(at.CLID, QJsonValue(QStringLiteral("c-1")));
        QVERIFY(at.address.isNull());        // a message's position takes no "Address"

        const UserMessageQuery &second = messages->at(1);
        QCOMPARE(second.id_, QJsonValue(QStringLiteral("m2")));
        QCOMPARE(second.msgType, QJsonValue(QStringLiteral("3")));   // as it came
        // The second row has no local and no CreateTime, so both optionals stay empty rather than
        // holding defaults.
        QVERIFY(!second.local);
        QVERIFY(!second.createTime);
    }

    // Messages are values: two reads of one answer are equal, and a message that differs from it in one
    // member, its time or a member of its position included, is not.
    void readingTwiceGivesEqualMessages_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QJsonValue>("value");   // undefined: the member left out
        // An undefined value means the member is removed from the copy instead of being set.
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("id") << QStringLiteral("_id") << QJsonValue(QStringLiteral("m2"));
        // The text "5" against the number 5 checks that equality tells JSON types apart.
        QTest::newRow("type as text") << QStringLiteral("MsgType") << QJsonValue(QStringLiteral("5"));
        QTest::newRow("text") << QStringLiteral("Context") << QJsonValue(QStringLiteral("x"));
        // /Date(1000)/ against /Date(0)/ checks that the time is part of equality.
        QTest::newRow("time") << QStringLiteral("CreateTime") << QJsonValue(QStringLiteral("/Date(1000)/"));
        QTest::newRow("no time") << QStringLiteral("CreateTime") << none;
        // This row changes Lat inside the position and the next one changes LTy, so each kind of
        // position member takes part in equality.
        QTest::newRow("position text") << QStringLiteral("local") << QJsonValue(object(R"({"Lat":2,"LTy":2})"));
        QTest::newRow("position number") << QStringLiteral("local") << QJsonValue(object(R"({"Lat":1,"LTy":3})"));
        QTest::newRow("no position") << QStringLiteral("local") << none;
    }
    void readingTwiceGivesEqualMessages()
    {
        QFETCH(QString, member);
        QFETCH(QJsonValue, value);
        // The base row; other starts as a copy of it and differs only in the member named by the
        // data row.
        const QJsonObject element =
            object(R"({"_id":"m1","From":"a","To":"b","MsgType":5,"CreateTime":"/Date(0)/","local":{"Lat":1,"LTy":2}})");
        QJsonObject other = element;
        if (value.isUndefined())
            other.remove(member);
        else
            other.insert(member, value);

        const auto first = readOne(element);
        QVERIFY(first && first->size() == 1);
        // Comparing the optional lists compares every message member by member, so two reads of
        // one text must match exactly.
        QCOMPARE(readOne(element), first);
        QVERIFY(readOne(other) != first);
    }

    // Texts: the four always hold a text; the address of a file is blank-tested; icons are fixed.
    void memberValues_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QJsonValue>("context");
        QTest::addColumn<QJsonValue>("title");
        QTest::addColumn<QJsonValue>("url");
        // empty is a JSON string value, so isString holds, while none is JSON null. The rows
        // expect a string for Context and Title but null for Url.
        const QJsonValue empty{QString()};
        const QJsonValue none(QJsonValue::Null);
        QTest::newRow("absent") << QStringLiteral("{}") << empty << empty << none;
        QTest::newRow("null") << QStringLiteral(R"({"Context":null,"Title":null,"Url":null})") << empty << empty << none;
        QTest::newRow("empty") << QStringLiteral(R"({"Context":"","Title":"","Url":""})") << empty << empty << none;
        // Blank Context and Title are kept exactly as sent, while a blank Url becomes null.
        QTest::newRow("spaces") << QStringLiteral(R"({"Context":"  ","Title":" ","Url":" \t "})")
                                << QJsonValue(QStringLiteral("  ")) << QJsonValue(QStringLiteral(" ")) << none;
        // Values that are not text pass through unchanged, so Context 0 stays the number 0.
        QTest::newRow("numbers") << QStringLiteral(R"({"Context":0,"Title":7,"Url":5})") << QJsonValue(0)
                                 << QJsonValue(7) << QJsonValue(5);
        // A Url with content is not trimmed: " a.amr " keeps its spaces.
        QTest::newRow("padded url") << QStringLiteral(R"({"Url":" a.amr "})") << empty << empty
                                    << QJsonValue(QStringLiteral(" a.amr "));
    }
    void memberValues()
    {
        QFETCH(QString, element);
        QFETCH(QJsonValue, context);
        QFETCH(QJsonValue, title);
        QFETCH(QJsonValue, url);
        const auto messages =
            Tool::readUserMessageQueryFromJson(QStringLiteral(R"({"d":{"total":1,"rows":[%1]}})").arg(element));
        QVERIFY(messages);
        QCOMPARE(messages->size(), 1);
        const UserMessageQuery &m = messages->first();
        QCOMPARE(m.context, context);
        QCOMPARE(m.title, title);
        QCOMPARE(m.url, url);
        // No row gives Desc or ContextData, yet both must come out as strings.
        QCOMPARE(m.desc.isString(), true);
        QCOMPARE(m.contextData.isString(), true);
        QCOMPARE(m.fromIconName, kIcon);
        QCOMPARE(m.toIconName, kIcon);
        // This is a plain text search: none of the rows contains "_id", so it asserts that id_ is
        // null in each case.
        QVERIFY(m.id_.isNull() == !element.contains(QLatin1String("_id")));
    }

    void nullAndAbsent_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("withPosition");
        // The rows from here to total 0 give no list: d must be an object and total must be
        // present, non-null and non-zero.
        QTest::newRow("d null") << QStringLiteral(R"({"d":null})") << false << 0 << 0;
        QTest::newRow("d absent") << QStringLiteral(R"({"e":{"total":1,"rows":[{}]}})") << false << 0 << 0;
        QTest::newRow("total null") << QStringLiteral(R"({"d":{"total":null,"rows":[{}]}})") << false << 0 << 0;
        QTest::newRow("total absent") << QStringLiteral(R"({"d":{"rows":[{}]}})") << false << 0 << 0;
        // A total of 0 discards the list even though two rows are present.
        QTest::newRow("total 0 with rows") << QStringLiteral(R"({"d":{"total":0,"rows":[{},{}]}})") << false << 0 << 0;
        // With a usable total but null or absent rows, a list exists and is empty.
        QTest::newRow("rows null") << QStringLiteral(R"({"d":{"total":3,"rows":null}})") << true << 0 << 0;
        QTest::newRow("rows absent") << QStringLiteral(R"({"d":{"total":3}})") << true << 0 << 0;
        // total only decides whether a list exists; the count comes from rows, so 9 with one row
        // gives one message.
        QTest::newRow("total counts nothing else") << QStringLiteral(R"({"d":{"total":9,"rows":[{}]}})") << true << 1
                                                   << 0;
        QTest::newRow("local null") << QStringLiteral(R"({"d":{"total":1,"rows":[{"local":null}]}})") << true << 1 << 0;
        // "Local" with a capital L is not the position member, so no position is made.
        QTest::newRow("local absent") << QStringLiteral(R"({"d":{"total":1,"rows":[{"Local":{}}]}})") << true << 1 << 0;
        // An empty local object still yields a position, holding defaults.
        QTest::newRow("local empty") << QStringLiteral(R"({"d":{"total":1,"rows":[{"local":{}}]}})") << true << 1 << 1;
        QTest::newRow("local members null")
            << QStringLiteral(R"({"d":{"total":1,"rows":[{"local":{"LTy":null,"OffsetLat":null,"Serialnumber":null,
                "GpsTime":null,"Lat":null,"CLID":null}}]}})") << true << 1 << 1;
    }
    void nullAndAbsent()
    {
        QFETCH(QString, answer);
        QFETCH(bool, hasList);
        QFETCH(int, count);
        QFETCH(int, withPosition);
        const auto messages = Tool::readUserMessageQueryFromJson(answer);
        QCOMPARE(bool(messages), hasList);
        if (!messages)
            return;
        QCOMPARE(messages->size(), count);
        // Counts the messages whose optional position is engaged.
        const auto positioned = std::count_if(messages->cbegin(), messages->cend(), [](const UserMessageQuery &m) {
            return m.local.has_value();
        });
        QCOMPARE(int(positioned), withPosition);
        for (const UserMessageQuery &m : *messages) {
            if (m.local)
                QVERIFY(*m.local == Lo_Location());   // numbers 0, all else without value
        }
    }

    void malformed_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("null") << QStringLiteral("null") << false << 0;
        QTest::newRow("array") << QStringLiteral("[]") << false << 0;
        QTest::newRow("empty object") << QStringLiteral("{}") << false << 0;
        QTest::newRow("d text") << QStringLiteral(R"({"d":"x"})") << false << 0;
        QTest::newRow("d array") << QStringLiteral(R"({"d":[{"total":1,"rows":[{}]}]})") << false << 0;
        QTest::newRow("truncated") << QStringLiteral(R"({"d":{"total":1,"rows":[{"_id":"a")") << false << 0;
        QTest::newRow("html") << QStringLiteral("<html>Server Error</html>") << false << 0;
        // Builds {"d":[[...]]} with 5000 brackets each way; that text gives no list.
        QTest::newRow("nesting past the parser's limit") << nested(QStringLiteral(R"({"d":)"), 5000, QStringLiteral("}"))
                                                         << false << 0;
        // total as the text "2" still allows a list, and the two rows give two messages.
        QTest::newRow("total text") << QStringLiteral(R"({"d":{"total":"2","rows":[{},{}]}})") << true << 2;
        // rows being an object instead of an array gives a list with no messages.
        QTest::newRow("rows object") << QStringLiteral(R"({"d":{"total":1,"rows":{"_id":"a"}}})") << true << 0;
        // An element that is no object carries no message and is left out.
        QTest::newRow("elements not objects") << QStringLiteral(R"({"d":{"total":4,"rows":[null,"x",3,{"_id":"a"}]}})")
                                              << true << 1;
        // The one element of rows is an array nested 300 deep, not an object, so it is left out
        // and the list is empty.
        QTest::newRow("nested element")
            << nested(QStringLiteral(R"({"d":{"total":1,"rows":[)"), 300, QStringLiteral("]}}")) << true << 0;
        // A local that is text gives no position but keeps the message.
        QTest::newRow("local of another kind")
            << QStringLiteral(R"({"d":{"total":1,"rows":[{"local":"22.5,114.1"}]}})") << true << 1;
    }
    void malformed()
    {
        QFETCH(QString, answer);
        QFETCH(bool, hasList);
        QFETCH(int, count);
        const auto messages = Tool::readUserMessageQueryFromJson(answer);
        QCOMPARE(bool(messages), hasList);
        if (!messages)
            return;
        QCOMPARE(messages->size(), count);
        // No row in these cases has an object as local, so no message may carry a position.
        for (const UserMessageQuery &m : *messages)
            QVERIFY(!m.local);
    }
};

VG_TEST(MessageReadersTest)
#include "MessageReadersTest.moc"
