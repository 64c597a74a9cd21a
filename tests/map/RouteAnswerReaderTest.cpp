/*
 * Feeds routing answers to PlaceSearchReaders::readRoute and compares each result, flattened by
 * describe into one line per path and step, with the expected lines. Readable rows are written
 * with single quotes, which json() turns into double quotes. They cover step polylines cut from a
 * path's coordinates by instruction intervals, values of the wrong kind, escapes, repeated
 * members, and members that are skipped. Unreadable rows expect no route for any grammar break,
 * truncation, or nesting past JsonScanner::kMaxDepth. A final test confirms that nesting just
 * under that limit is still read.
 */
#include "JsonScanner.h"
#include "PlaceSearchReaders.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// A route as lines: "path" opens each path, then one "instruction|polyline" per step.
QStringList describe(const Route &route)
{
    // A route with no paths gives an empty list, as the "no paths" row expects; a path with no
    // steps still adds its "path" line.
    QStringList lines;
    for (const RoutePath &path : route.paths) {
        lines.append(QStringLiteral("path"));
        for (const RouteStep &step : path.steps)
            lines.append(step.instruction + u'|' + step.polyline);
    }
    return lines;
}

// JSON written with ' for ", so no literal needs escaped quotes.
QByteArray json(QByteArray text)
{
    // Every ' becomes ", including one after a backslash, so a \' in a row becomes the JSON escape
    // \"; rows that need a real single quote skip this helper.
    return text.replace('\'', '"');
}

QByteArray nested(int depth)
{
    // An array nested depth levels deep; for example, depth 3 gives [[[]]].
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

// The routing answer read in place: every path and step in order, and no route from a text that breaks
// the JSON grammar (stricter than QJsonDocument, which lets "1.", raw tabs and unknown escapes pass).
class RouteAnswerReaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readableAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("route");
        // Intervals pick points by index: [0,1] takes the first two coordinates and [2,2] the
        // third, each written as "longitude,latitude" in source order and joined with semicolons;
        // the second path lists its points before its instructions and reads the same way.
        QTest::newRow("two paths, instructions before points")
            << json("{'paths':[{'instructions':[{'text':'Head north','interval':[0,1]},{'text':'Arrive','interval':[2,2]}],"
                          "'points':{'type':'LineString','coordinates':[[114.0579,22.5431],[114.0579,22.5456],[114.0604,22.5456]]}},"
                          "{'points':{'coordinates':[[1,2],[3,4]]},'instructions':[{'interval':[0,1],'text':'Go'}]}]}")
            << QStringList{QStringLiteral("path"), QStringLiteral("Head north|114.0579,22.5431;114.0579,22.5456"),
                           QStringLiteral("Arrive|114.0604,22.5456"), QStringLiteral("path"), QStringLiteral("Go|1,2;3,4")};
        QTest::newRow("no paths") << json(" {'paths' : [ ] } ") << QStringList{};
        // A point needs numbers as its first two entries, and any later entries are dropped;
        // 1e-400 underflows to 0. The interval [0,6] spans all seven raw entries yet yields the
        // three kept points, so indices count entries before the bad ones are left out.
        QTest::newRow("entries without two numbers are left out")
            << json("{'paths':[{'points':{'coordinates':[[1,2],[3],'x',[5,'6'],[7,8,9],null,[-0.5,1e-400]]},"
                          "'instructions':[{'text':'A','interval':[0,6]}]}]}")
            << QStringList{QStringLiteral("path"), QStringLiteral("A|1,2;7,8;-0.5,0")};
        // With two points, only whole-number intervals within 0 to 1, with the start not after the
        // end, give a polyline; [0.0,1e0] qualifies because a real with a whole value is accepted.
        QTest::newRow("intervals that index no points give no text")
            << json("{'paths':[{'points':{'coordinates':[[1,2],[3,4]]},'instructions':["
                          "{'text':'past the end','interval':[1,2]},{'text':'backwards','interval':[1,0]},"
                          "{'text':'fraction','interval':[0.5,1]},{'text':'one end','interval':[0]},{'text':'none'},"
                          "{'text':'text end','interval':['0','1']},{'text':'whole as real','interval':[0.0,1e0]}]}]}")
            << QStringList{QStringLiteral("path"), QStringLiteral("past the end|"), QStringLiteral("backwards|"),
                           QStringLiteral("fraction|"), QStringLiteral("one end|"), QStringLiteral("none|"),
                           QStringLiteral("text end|"), QStringLiteral("whole as real|1,2;3,4")};
        // A path that is not an object gives no "path" line, yet an instruction that is not an
        // object, or a text that is not a string, still gives a step with empty text; points that
        // are not an object, and coordinates that are not an array, give no polyline.
        QTest::newRow("values of other kinds count as absent")
            << json("{'paths':[7,{'points':[1],'instructions':[2,{'text':5,'interval':[0,0]}]},"
                          "{'points':{'coordinates':{}},'instructions':{}}]}")
            << QStringList{QStringLiteral("path"), QStringLiteral("path"), QStringLiteral("|"), QStringLiteral("|"),
                           QStringLiteral("path")};
        QTest::newRow("escapes in an instruction")
            << json("{'paths':[{'instructions':[{'text':'Turn \\'left\\'\\\\\\/\\n\\u00e9\\u5de6\\ud83d\\ude97\\udc00!'}]}]}")
            << QStringList{QStringLiteral("path"),
                           QString::fromUtf8("Turn \"left\"\\/\n\xc3\xa9\xe5\xb7\xa6\xf0\x9f\x9a\x97\xef\xbf\xbd!|")};
        QTest::newRow("raw UTF-8 in an instruction")
            << QByteArray("{\"paths\":[{\"instructions\":[{\"text\":\"\xe5\x90\x91\xe5\x8c\x97\"}]}]}")
            << QStringList{QStringLiteral("path"), QStringLiteral("向北|")};
        // Paths, points and text each repeat and each takes its last value, so the first paths
        // array and the [9,9] points are dropped.
        QTest::newRow("a repeated member counts once, the last")
            << json("{'paths':[{'instructions':[{'text':'old'}]}],'paths':[{'points':{'coordinates':[[9,9]]},"
                          "'points':{'coordinates':[[1,2]]},'instructions':[{'text':'x','interval':[0,0],'text':'new'}]}]}")
            << QStringList{QStringLiteral("path"), QStringLiteral("new|1,2")};
        // Objects, arrays, booleans, null, exponents and whitespace outside the wanted members are
        // parsed but ignored; 1.14e2 and 2.25E1 read as 114 and 22.5.
        QTest::newRow("other members of every kind are passed over")
            << json("{'info':{'copyrights':['a','b'],'took':3,'nested':[true,false,null,{'x':-1.5E+3}]},"
                          "\t\r\n"
                          "'paths':[{'distance':1.5,'points':{'coordinates':[[1.14e2,2.25E1]]},'instructions':[{'text':'s',"
                          "'sign':-7,'interval':[0,0],'extra':{'deep':[[[]]]}}]}],'hints':{}}")
            << QStringList{QStringLiteral("path"), QStringLiteral("s|114,22.5")};
    }
    void readableAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, route);
        // An empty optional means the text was refused; anything else is a Route.
        const std::optional<Route> read = PlaceSearchReaders::readRoute(body);
        QVERIFY(read);
        QCOMPARE(describe(*read), route);
    }

    void unreadableAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blanks") << QByteArray(" \n ");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("array") << json("[{'paths':[]}]");
        QTest::newRow("no paths") << QByteArray("{}");
        QTest::newRow("paths not an array") << json("{'paths':{}}");
        // The last paths member decides even when it causes rejection, so an earlier valid array
        // does not save the answer.
        QTest::newRow("last paths not an array") << json("{'paths':[],'paths':null}");
        QTest::newRow("html") << QByteArray("<html><body>502</body></html>");
        // Only whitespace may follow the top-level object, whether the extra is a stray word or a
        // second object.
        QTest::newRow("text after the object") << json("{'paths':[]} x");
        QTest::newRow("second object") << json("{'paths':[]}{}");
        QTest::newRow("cut short") << json("{'paths':[{'points':{'coordinates':[[1,2],[3");
        QTest::newRow("cut in a string") << json("{'paths':[{'instructions':[{'text':'Head");
        QTest::newRow("comma before a bracket") << json("{'paths':[{'points':{'coordinates':[[1,2],]}}]}");
        QTest::newRow("comma before a brace") << json("{'paths':[],}");
        QTest::newRow("missing comma") << json("{'paths':[{} {}]}");
        QTest::newRow("missing colon") << json("{'paths' []}");
        QTest::newRow("name not a string") << QByteArray("{paths:[]}");
        // Built without json() so the single quotes reach the reader unchanged.
        QTest::newRow("single quotes") << QByteArray("{\x27paths\x27:[]}");
        // Numbers follow the JSON grammar strictly: no leading zero, no bare minus, digits after a
        // point and in an exponent, no plus sign, and no NaN.
        QTest::newRow("leading zero") << json("{'paths':[{'points':{'coordinates':[[01,2]]}}]}");
        QTest::newRow("bare minus") << json("{'paths':[{'points':{'coordinates':[[-,2]]}}]}");
        QTest::newRow("point without a digit after") << json("{'paths':[{'points':{'coordinates':[[1.,2]]}}]}");
        QTest::newRow("exponent without digits") << json("{'paths':[{'points':{'coordinates':[[1e,2]]}}]}");
        QTest::newRow("plus sign") << json("{'paths':[{'points':{'coordinates':[[+1,2]]}}]}");
        QTest::newRow("not a number") << json("{'paths':[{'points':{'coordinates':[[NaN,2]]}}]}");
        QTest::newRow("broken literal") << json("{'x':tru,'paths':[]}");
        // The tab is a raw byte inside the string, which JSON does not allow.
        QTest::newRow("control character in a string") << QByteArray("{\"paths\":[{\"instructions\":[{\"text\":\"a\tb\"}]}]}");
        QTest::newRow("unknown escape") << json("{'paths':[{'instructions':[{'text':'\\x41'}]}]}");
        QTest::newRow("short unicode escape") << json("{'paths':[{'instructions':[{'text':'\\u00g1'}]}]}");
        QTest::newRow("mismatched closer") << json("{'paths':[}]");
        // Ten levels past JsonScanner::kMaxDepth must be refused, whatever the rest of the object
        // holds.
        QTest::newRow("nesting too deep") << json("{'x':" + nested(JsonScanner::kMaxDepth + 10) + ",'paths':[]}");
    }
    void unreadableAnswers()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!PlaceSearchReaders::readRoute(body));
    }

    void deepButAllowedNestingIsRead()
    {
        // The outer object adds one level to the kMaxDepth - 2 arrays, so the text nests kMaxDepth
        // - 1 levels, one under the limit.
        const QByteArray body = json("{'x':" + nested(JsonScanner::kMaxDepth - 2) + ",'paths':[]}");
        QVERIFY(PlaceSearchReaders::readRoute(body));
    }
};

VG_TEST(RouteAnswerReaderTest)
#include "RouteAnswerReaderTest.moc"
