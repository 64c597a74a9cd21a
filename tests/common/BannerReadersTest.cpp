/*
 * Tests the two banner readers on the same answers: one collects the "url" texts of the elements
 * of d, the other keeps every element of d as a raw JSON value. The data-driven cases cover blank,
 * null and malformed answers, and nesting depth.
 */
#include "BannerReaders.h"
#include "TestRegistry.h"

#include <QJsonObject>
#include <QTest>

namespace {

// Builds an answer whose d holds depth nested empty arrays; nested(2) gives {"d":[[]]}.
QString nested(int depth)
{
    return QStringLiteral(R"({"d":)") + QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'))
           + QLatin1Char('}');
}

} // namespace

class BannerReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void takesUrlOfEachElementInOrder()
    {
        const QString answer = QStringLiteral(R"({"d":[
            {"url":"img/1.png","Url":"decoy","URL":"decoy","title":"x"},
            {"Url":"decoy only"},
            {"url":"img/2.png"},
            {"url":null},
            {"url":7},
            "img/text-element.png",
            null,
            {"url":"img/3.png"}]})");
        const auto urls = Tool::readRemoteImagesFromJson(answer);
        QVERIFY(urls);
        // Only a lower-case url with a text value is taken. Other casings, null, numbers, bare
        // texts and null elements are skipped, leaving 3 of the 8 elements.
        QCOMPARE(*urls, (QStringList{QStringLiteral("img/1.png"), QStringLiteral("img/2.png"),
                                     QStringLiteral("img/3.png")}));

        const auto boards = Tool::readTopboardsFromJson(answer);
        QVERIFY(boards);
        QCOMPARE(boards->size(), 8);   // every element, as it came
        QCOMPARE(boards->at(5), QJsonValue(QStringLiteral("img/text-element.png")));
        QVERIFY(boards->at(6).isNull());
        QCOMPARE(boards->at(0).toObject().value(QLatin1String("title")), QJsonValue(QStringLiteral("x")));
    }

    void nullAndAbsent_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<int>("urls");
        QTest::addColumn<int>("boards");
        QTest::newRow("blank answer") << QString() << false << 0 << 0;
        QTest::newRow("d absent") << QStringLiteral(R"({"D":[{"url":"u"}]})") << false << 0 << 0;
        QTest::newRow("d null") << QStringLiteral(R"({"d":null})") << false << 0 << 0;
        QTest::newRow("d empty list") << QStringLiteral(R"({"d":[]})") << true << 0 << 0;
        QTest::newRow("url absent") << QStringLiteral(R"({"d":[{}]})") << true << 0 << 1;
        QTest::newRow("url null") << QStringLiteral(R"({"d":[{"url":null}]})") << true << 0 << 1;
        // An empty url text is still a url and is counted; an absent or null one is not.
        QTest::newRow("url empty text") << QStringLiteral(R"({"d":[{"url":""}]})") << true << 1 << 1;
    }
    void nullAndAbsent()
    {
        QFETCH(QString, answer);
        QFETCH(bool, hasList);
        QFETCH(int, urls);
        QFETCH(int, boards);
        const auto images = Tool::readRemoteImagesFromJson(answer);
        const auto topboards = Tool::readTopboardsFromJson(answer);
        // Both readers agree on whether there is a list at all.
        QCOMPARE(images.has_value(), hasList);
        QCOMPARE(topboards.has_value(), hasList);
        if (hasList) {
            QCOMPARE(images->size(), urls);
            QCOMPARE(topboards->size(), boards);
        }
    }

    // Anything but a list in "d" is no list; the carousel then stays as it was.
    void malformed_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("boards");   // -1: no list
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("null") << QStringLiteral("null") << -1;
        QTest::newRow("array") << QStringLiteral("[]") << -1;
        QTest::newRow("empty object") << QStringLiteral("{}") << -1;
        QTest::newRow("text d") << QStringLiteral(R"({"d":"x"})") << -1;
        QTest::newRow("object d") << QStringLiteral(R"({"d":{"url":"u"}})") << -1;
        QTest::newRow("truncated") << QStringLiteral("{\"d\":[{\"url\":\"img/1.p") << -1;
        // 5000 levels go past the parser's limit and give no list, while 300 levels parse into d
        // with one element.
        QTest::newRow("nesting past the parser's limit") << nested(5000) << -1;
        QTest::newRow("deep but valid") << nested(300) << 1;
    }
    void malformed()
    {
        QFETCH(QString, answer);
        QFETCH(int, boards);
        const auto images = Tool::readRemoteImagesFromJson(answer);
        const auto topboards = Tool::readTopboardsFromJson(answer);
        // boards is -1 exactly for the rows where no list is expected.
        QCOMPARE(topboards.has_value(), boards >= 0);
        QCOMPARE(images.has_value(), boards >= 0);
        if (topboards) {
            QCOMPARE(topboards->size(), boards);
            // The deep case's one element is an array, not an object with a url, so no url is
            // taken.
            QVERIFY(images->isEmpty());
        }
    }
};

VG_TEST(BannerReadersTest)
#include "BannerReadersTest.moc"
