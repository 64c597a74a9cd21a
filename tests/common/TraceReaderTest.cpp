/*
 * Tests the trace readers, which take an answer of the form {"d":"entry;entry;…"} and split the
 * text of "d" into entries. The readers come as two overloads of `readLocationsFromJson` (bytes or
 * text), `readTraceCoordinatesFromJson` and `readTraceAnswer`, and `getCoordsFromString` reads
 * parts 2 and 3 of one entry. Seeded random tests compare the byte scan with `QJsonDocument` and
 * with `std::from_chars`, so each run is repeatable and any difference shows the failing input.
 * Other cases pin down how entries are split, when no trace is given, and how an answer is sorted
 * into entries, no movement or unreadable.
 */
#include "TestRegistry.h"
#include "TraceReader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <cstring>

namespace {

// The bytes go into the JSON string as they are, without escaping. So a case can write escapes,
// quotes and invalid bytes straight into the text of "d".
QByteArray answerOf(const QByteArray &d)
{
    return "{\"d\":\"" + d + "\"}";
}

} // namespace

class TraceReaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entries_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("entries");
        // One trailing ';' is dropped and the rest is split on ';'. For example, "a;b;;" gives a,
        // b and one empty entry, because only the last separator is removed.
        QTest::newRow("each entry followed by ;") << answerOf("a,1;b,2;") << QStringList{"a,1", "b,2"};
        QTest::newRow("no trailing ; keeps the last character") << answerOf("a,1;b,2") << QStringList{"a,1", "b,2"};
        QTest::newRow("one entry without ;") << answerOf("x") << QStringList{"x"};
        QTest::newRow("only ;") << answerOf(";") << QStringList{""};
        QTest::newRow("empty parts stay") << answerOf("a;;b;") << QStringList{"a", "", "b"};
        QTest::newRow("empty last part stays") << answerOf("a;b;;") << QStringList{"a", "b", ""};
        QTest::newRow("leading empty part") << answerOf(";a;") << QStringList{"", "a"};
        // Escapes are decoded before splitting, so an escaped separator splits just like a raw
        // one.
        QTest::newRow("escaped separator") << answerOf(R"(a\u003bb;)") << QStringList{"a", "b"};
        QTest::newRow("escaped quote") << answerOf("a\\\"b;") << QStringList{"a\"b"};
        QTest::newRow("non-ASCII entry")
            << answerOf("深圳,1,22.5,114.0;东莞,2,23,113;") << QStringList{"深圳,1,22.5,114.0", "东莞,2,23,113"};
        QTest::newRow("blanks around the JSON") << QByteArray(" {\n\t\"d\" : \"a;\" } \r\n") << QStringList{"a"};
        QTest::newRow("other members beside d") << QByteArray(R"({"x":[1,{"d":"no"}],"d":"a;b;","y":null})")
                                                << QStringList{"a", "b"};
    }
    // Each case checks that both overloads agree, that text(i) matches entry i, and that the
    // coordinate-only reader gives the same points as coordinates() on the full trace.
    void entries()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, entries);
        const auto fromBytes = Tool::readLocationsFromJson(answer);
        QVERIFY(fromBytes);
        QCOMPARE(fromBytes->toStringList(), entries);
        const auto fromText = Tool::readLocationsFromJson(QString::fromUtf8(answer));
        QVERIFY(fromText);
        QCOMPARE(fromText->toStringList(), entries);
        for (qsizetype i = 0; i < entries.size(); ++i)
            QCOMPARE(fromBytes->text(i), entries.at(i));
        QCOMPARE(Tool::readTraceCoordinatesFromJson(answer), fromBytes->coordinates());
    }

    // Every one of these answers gives no trace: an empty "d", a "d" that is not a string, any
    // text after the one object, a root that is not an object, or a cut-off answer.
    void noEntries_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty answer") << QByteArray();
        QTest::newRow("d empty: the device did not move") << QByteArray(R"({"d":""})");
        QTest::newRow("d null") << QByteArray(R"({"d":null})");
        QTest::newRow("no d") << QByteArray(R"({"x":"a;"})");
        QTest::newRow("d a number") << QByteArray(R"({"d":5})");
        QTest::newRow("d a list") << QByteArray(R"({"d":["a;"]})");
        QTest::newRow("d an object") << QByteArray(R"({"d":{"d":"a;"}})");
        QTest::newRow("truncated in the text") << QByteArray("{\"d\":\"1,2,3,4;5,6");
        QTest::newRow("truncated after the text") << QByteArray(R"({"d":"1,2,3,4;")");
        QTest::newRow("garbage after the object") << QByteArray(R"({"d":"a;"} x)");
        QTest::newRow("two objects") << QByteArray(R"({"d":"a;"}{"d":"b;"})");
        QTest::newRow("root list") << QByteArray(R"(["a;"])");
        QTest::newRow("html") << QByteArray("<html><body>error</body></html>");
    }
    void noEntries()
    {
        QFETCH(QByteArray, answer);
        QVERIFY(!Tool::readLocationsFromJson(answer));
        QVERIFY(!Tool::readLocationsFromJson(QString::fromUtf8(answer)));
        QVERIFY(!Tool::readTraceCoordinatesFromJson(answer));
    }

    // Texts the fast path does not take are left to the JSON parser: the result is the parser's.
    void unusualTextsFollowTheParser_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("invalid UTF-8") << answerOf("a\xff\xfe,1;b;");
        QTest::newRow("overlong UTF-8") << answerOf("\xc0\xaf;");
        QTest::newRow("surrogate in UTF-8") << answerOf("\xed\xa0\x80;");
        QTest::newRow("cut UTF-8") << answerOf("a\xe6\xb7;");
        QTest::newRow("raw line break") << answerOf("a;\nb;");
        QTest::newRow("raw NUL") << answerOf(QByteArray("a;\0b;", 5));
        QTest::newRow("unknown escape") << answerOf("a\\qb;");
    }
    void unusualTextsFollowTheParser()
    {
        QFETCH(QByteArray, answer);
        const QJsonValue d = QJsonDocument::fromJson(answer).object().value(QLatin1String("d"));
        const auto trace = Tool::readLocationsFromJson(answer);
        QCOMPARE(bool(trace), d.isString() && !d.toString().isEmpty());
        if (trace) {
            QString text = d.toString();
            text.chop(text.endsWith(QLatin1Char(';')) ? 1 : 0);
            QCOMPARE(trace->toStringList(), text.split(QLatin1Char(';')));
        }
    }

    // Random texts around the block boundaries of the byte scan give what the JSON parser gives.
    void byteScanMatchesTheParser()
    {
        // The first seven bytes need no parser help, and ';' appears twice so that separators come
        // up often. The rest are quotes, backslashes, control bytes, bare UTF-8 pieces, 0xff and
        // escape letters.
        static const char alphabet[] = {'0', '5', '.', ',', ';', ';', 'a', ' ', '"', '\\', '\n', '\x01',
                                        '\xe6', '\xb7', '\xb1', '\xff', 'u', '/'};
        // A fixed seed makes every run build the same 5000 texts.
        QRandomGenerator random(20240101);
        for (int round = 0; round < 5000; ++round) {
            QByteArray text;
            const int length = int(random.bounded(70));
            // Plain texts draw only from the first seven bytes, so the byte scan's own path is
            // covered as well as the path handed to the parser.
            const bool plain = random.bounded(2) == 0;   // half of them without the bytes that need the parser
            for (int i = 0; i < length; ++i)
                text += alphabet[random.bounded(plain ? 7 : int(sizeof alphabet))];
            const QByteArray answer = answerOf(text);
            const QJsonValue d = QJsonDocument::fromJson(answer).object().value(QLatin1String("d"));
            const auto trace = Tool::readLocationsFromJson(answer);
            // On a mismatch the failure message shows the answer in hex, because it may hold bytes
            // that cannot be printed.
            QVERIFY2(bool(trace) == (d.isString() && !d.toString().isEmpty()), answer.toHex().constData());
            const auto points = Tool::readTraceCoordinatesFromJson(answer);
            QCOMPARE(bool(points), bool(trace));
            if (!trace)
                continue;
            QCOMPARE(*points, trace->coordinates());
            QString expected = d.toString();
            expected.chop(expected.endsWith(QLatin1Char(';')) ? 1 : 0);
            QCOMPARE(trace->toStringList(), expected.split(QLatin1Char(';')));
        }
    }

    // An entry is split on ','. Latitude and longitude are parts 2 and 3, counting from 0, and an
    // entry with fewer than four parts has no coordinate. Each part is read as a leading number
    // after blanks and an optional '+'. Entries where either part is empty, a word, a lone sign,
    // inf, nan or out of range give no coordinate.
    void coordinates_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("parts 2 and 3") << "0,1,22.54321,114.05432" << true << 22.54321 << 114.05432;
        QTest::newRow("parts 0 and 1 not read") << "x,2014-01-01 10:00,22.54321,114.05432,60,180" << true << 22.54321
                                                << 114.05432;
        QTest::newRow("negative") << ",,-33.865,-151.2094" << true << -33.865 << -151.2094;
        QTest::newRow("blanks and plus") << "a,b, 22.5 ,\t+114.25" << true << 22.5 << 114.25;
        // "22.5N" reads as 22.5 because only the leading number counts, and anything after it is
        // ignored.
        QTest::newRow("leading numbers") << "a,b,22.5N,114E" << true << 22.5 << 114.0;
        QTest::newRow("bare points") << "a,b,.5,5." << true << 0.5 << 5.0;
        QTest::newRow("exponent") << "a,b,2.25e1,1.1405e2" << true << 22.5 << 114.05;
        QTest::newRow("three parts") << "a,b,22.5" << false << 0.0 << 0.0;
        QTest::newRow("two parts") << "22.5,114.0" << false << 0.0 << 0.0;
        QTest::newRow("empty part 3") << "a,b,22.5," << false << 0.0 << 0.0;
        QTest::newRow("empty part 2") << "a,b,,114" << false << 0.0 << 0.0;
        QTest::newRow("words") << "a,b,north,east" << false << 0.0 << 0.0;
        QTest::newRow("sign only") << "a,b,-,114" << false << 0.0 << 0.0;
        QTest::newRow("infinity") << "a,b,inf,114" << false << 0.0 << 0.0;
        QTest::newRow("nan") << "a,b,22,nan" << false << 0.0 << 0.0;
        QTest::newRow("out of range") << "a,b,1e999,114" << false << 0.0 << 0.0;
        QTest::newRow("empty entry") << "" << false << 0.0 << 0.0;
    }
    void coordinates()
    {
        QFETCH(QString, entry);
        QFETCH(bool, present);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const auto fromText = Tool::getCoordsFromString(entry);
        const QByteArray bytes = entry.toUtf8();
        const auto fromBytes = Tool::getCoordsFromString(QByteArrayView(bytes));
        QCOMPARE(bool(fromText), present);
        // The text and byte overloads must agree, whether or not a coordinate comes out.
        QCOMPARE(fromBytes, fromText);
        if (present) {
            QCOMPARE(fromText->latitude, latitude);
            QCOMPARE(fromText->longitude, longitude);
        }
    }

    // Every number form reads as from_chars<double> reads it, to the last bit.
    void numbersReadAsFromChars()
    {
        // The string literal ends in a NUL, which is why one is taken off sizeof. The digits
        // appear many times so that most draws look like numbers.
        static const char alphabet[] = "0123456789012345678901234567890123456789..-+eE x";
        QRandomGenerator random(7);
        for (int round = 0; round < 20000; ++round) {
            QByteArray number;
            const int length = 1 + int(random.bounded(24));
            for (int i = 0; i < length; ++i)
                number += alphabet[random.bounded(int(sizeof alphabet) - 1)];
            const char *begin = number.constData();
            const char *end = number.constData() + number.size();
            // This models the reader: skip leading spaces, then one '+'. After an optional '-',
            // the first character must be a digit or '.', and from_chars must succeed and use up
            // at least one character. For example, " 12x" reads as 12, while "e5" and "-" are
            // rejected.
            while (begin < end && *begin == ' ')
                ++begin;
            if (begin == end)
                continue;
            begin += *begin == '+' ? 1 : 0;
            const char first = *begin == '-' && begin + 1 < end ? begin[1] : *begin;
            double expected = 0;
            const auto [stop, error] = std::from_chars(begin, end, expected);
            const bool readable = ((first >= '0' && first <= '9') || first == '.') && error == std::errc() && stop != begin;
            // The number is put in part 2 of a four-part entry, so only latitude depends on it.
            const auto read = Tool::getCoordsFromString(QByteArrayView("t,0," + number + ",1"));
            QVERIFY2(bool(read) == readable, number.constData());
            if (read)
                QVERIFY2(std::memcmp(&read->latitude, &expected, sizeof expected) == 0, number.constData());
        }
    }

    // Entries whose commas fall anywhere in and across the blocks of the byte search give the coordinate
    // of a plain split on ",".
    void coordinatesMatchASplit()
    {
        // The reference reader for one part. It uses trimmed, which strips every kind of
        // whitespace, then drops one '+', checks the first digit and runs from_chars.
        const auto leading = [](const QByteArray &part) -> std::optional<double> {
            QByteArray text = part.trimmed();
            if (text.startsWith('+'))
                text.remove(0, 1);
            const qsizetype at = text.startsWith('-') ? 1 : 0;
            const char first = at < text.size() ? text.at(at) : '\0';
            double value = 0;
            const auto [stop, error] = std::from_chars(text.constData(), text.constData() + text.size(), value);
            if (!((first >= '0' && first <= '9') || first == '.') || error != std::errc() || stop == text.constData())
                return std::nullopt;
            return value;
        };
        QRandomGenerator random(11);
        for (int round = 0; round < 5000; ++round) {
            QByteArrayList parts;
            // Entries have one to six parts. Parts 2 and 3 are numbers in [-180, 180) with six
            // decimals, or an "x" one time in eight. The other parts are runs of up to 39 'a', so
            // the commas land at varying offsets.
            const int count = 1 + int(random.bounded(6));
            for (int i = 0; i < count; ++i) {
                if (i == 2 || i == 3)
                    parts.append(random.bounded(8) == 0 ? QByteArray("x")
                                                        : QByteArray::number(random.bounded(360.0) - 180.0, 'f', 6));
                else
                    parts.append(QByteArray(int(random.bounded(40)), 'a'));
            }
            const QByteArray entry = parts.join(',');
            std::optional<TraceCoordinate> expected;
            // An entry with fewer than four parts is expected to give no coordinate.
            if (parts.size() >= 4) {
                const auto latitude = leading(parts.at(2));
                const auto longitude = leading(parts.at(3));
                if (latitude && longitude)
                    expected = TraceCoordinate{*latitude, *longitude};
            }
            QVERIFY2(Tool::getCoordsFromString(entry) == expected, entry.constData());
        }
    }

    void coordinatesSkipEntriesWithout()
    {
        // This gives five entries: one readable, one empty, one with "bad" in part 2, one
        // readable, and one with only two parts. coordinates() keeps only the readable ones, in
        // order.
        const auto trace = Tool::readLocationsFromJson(answerOf("a,1,22.5,114.5;;a,2,bad,1;a,3,23,115;a,4;"));
        QVERIFY(trace);
        QCOMPARE(trace->size(), 5);
        QVERIFY(trace->coordinate(0));
        QVERIFY(!trace->coordinate(1));
        QVERIFY(!trace->coordinate(2));
        QCOMPARE(trace->coordinate(3), TraceCoordinate({23, 115}));
        QVERIFY(!trace->coordinate(4));
        // An index outside the entries gives no coordinate instead of failing.
        QVERIFY(!trace->coordinate(5));   // past the end
        QVERIFY(!trace->coordinate(-1));
        QCOMPARE(trace->coordinates(), (std::vector<TraceCoordinate>{{22.5, 114.5}, {23, 115}}));
        QCOMPARE(Tool::readTraceCoordinatesFromJson(answerOf("a,1,22.5,114.5;;a,2,bad,1;a,3,23,115;a,4;")),
                 trace->coordinates());
    }

    // A long trace is read in place: the entries point into the answer's own buffer.
    // What a replay makes of an answer: entries, a device that did not move, or an answer it cannot read.
    void answerKinds_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("entries");
        const int entries = int(TraceAnswer::Kind::Entries);
        const int none = int(TraceAnswer::Kind::NoMovement);
        const int unreadable = int(TraceAnswer::Kind::Unreadable);
        // Parts 2 and 3 of this fix hold a readable coordinate.
        const QByteArray fix = "2024-01-10 10:00:00,35.0,22.543100,114.057900,90";
        QTest::newRow("plain trace") << answerOf(fix + ";" + fix + ";") << entries << 2;
        QTest::newRow("unreadable entries kept beside readable ones") << answerOf("x;" + fix + ";") << entries << 2;
        // After parsing, "\/" becomes "/", so the text holds the fix and a "/" entry, which is 2
        // entries.
        QTest::newRow("escaped text goes through the parser") << QByteArray("{\"d\":\"" + fix + ";\\/;\"}") << entries << 2;
        QTest::newRow("empty text") << QByteArray("{\"d\":\"\"}") << none << 0;
        QTest::newRow("empty text with blanks around") << QByteArray("{\"d\": \"\"}") << none << 0;
        QTest::newRow("blank text") << answerOf(" \t ") << none << 0;
        QTest::newRow("only separators") << answerOf(";;;") << none << 0;
        // None of the three entries has a readable coordinate in parts 2 and 3, so the answer
        // counts as no movement.
        QTest::newRow("no entry with a coordinate") << answerOf("a;b,c;1,2,x,4;") << none << 0;
        // `readTraceAnswer` treats a null "d" as no movement, but a missing "d" as unreadable.
        QTest::newRow("null") << QByteArray("{\"d\":null}") << none << 0;
        QTest::newRow("null with blanks") << QByteArray(" { \"d\" : null } ") << none << 0;
        QTest::newRow("html") << QByteArray("<html><body>error</body></html>") << unreadable << 0;
        QTest::newRow("not json") << QByteArray("not json") << unreadable << 0;
        QTest::newRow("empty body") << QByteArray() << unreadable << 0;
        QTest::newRow("no d") << QByteArray("{\"e\":\"" + fix + "\"}") << unreadable << 0;
        QTest::newRow("d of another kind") << QByteArray("{\"d\":5}") << unreadable << 0;
        QTest::newRow("cut off") << QByteArray("{\"d\":\"" + fix + ";") << unreadable << 0;
    }

    void answerKinds()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, kind);
        QFETCH(int, entries);
        const TraceAnswer read = Tool::readTraceAnswer(answer);
        QCOMPARE(int(read.kind), kind);
        QCOMPARE(int(read.entries.size()), entries);
    }

    void longTraceSharesTheAnswer()
    {
        // Entry i has latitude "22." followed by 500000 + i and longitude "114." followed by
        // 100000 + i. So entry 0 is (22.5, 114.1) and entry 99999 is (22.599999, 114.199999).
        constexpr int count = 100000;
        QByteArray d;
        for (int i = 0; i < count; ++i)
            d += "358899051234567," + QByteArray::number(1700000000 + i) + ",22." + QByteArray::number(500000 + i)
                 + ",114." + QByteArray::number(100000 + i) + ",60,0;";
        const QByteArray answer = answerOf(d);
        const auto trace = Tool::readLocationsFromJson(answer);
        QVERIFY(trace);
        QCOMPARE(trace->size(), count);
        // The first and last entries point inside the answer's own buffer, so the entries are read
        // in place and not copied.
        QVERIFY(trace->bytes(0).data() >= answer.constData());
        QVERIFY(trace->bytes(count - 1).data() < answer.constData() + answer.size());
        const std::vector<TraceCoordinate> points = trace->coordinates();
        QCOMPARE(points.size(), size_t(count));
        QCOMPARE(Tool::readTraceCoordinatesFromJson(answer), points);
        QCOMPARE(points.front(), TraceCoordinate({22.5, 114.1}));
        QCOMPARE(points.back(), TraceCoordinate({22.599999, 114.199999}));
    }
};

VG_TEST(TraceReaderTest)
#include "TraceReaderTest.moc"
