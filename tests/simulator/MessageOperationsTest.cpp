/*
 * Exercises the simulator's message queue over HTTP as the demo and dealer accounts. Fetching
 * drains an account's queue and leaves other accounts' queues alone, and a queued message is
 * fetched exactly once. Message files are served by URL with the right types, and the multipart
 * upload accepts or refuses as the rows of upload_data expect. popped posts PopManyQueryMessage
 * and returns its d object, isWav checks the bytes of a voice file, and uploadBody builds the form
 * by hand. Tests that count messages pop the queue first, so the seeded messages do not disturb
 * the counts.
 */
#include "MessageOperations.h"
#include "SimulatorTest.h"
#include "TestRegistry.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

namespace {
// Sends an empty body. The cookie picks whose queue is fetched, and the fetch removes every row it
// returns.
QJsonObject popped(TestClient &client, const QByteArray &cookie)
{
    return client.post(QStringLiteral("PopManyQueryMessage"), {}, cookie).object().value(QLatin1String("d")).toObject();
}

// A valid PCM WAV: RIFF/WAVE, a "fmt " chunk of PCM and a "data" chunk that fits the file.
bool isWav(const QByteArray &bytes)
{
    // 44 bytes is the fixed header: RIFF at 0, WAVE and "fmt " at 8, the format tag at 20, the
    // data tag at 36 and its size at 40.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt ")
        return false;
    const quint16 format = qFromLittleEndian<quint16>(bytes.constData() + 20);
    const quint32 riffSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint32 dataSize = qFromLittleEndian<quint32>(bytes.constData() + 40);
    // The RIFF size counts all but the first 8 bytes and the data size all but the 44-byte header.
    // A file of 8044 bytes must therefore give 8036 and 8000, and 8000 still fails dataSize >
    // 8000, so the body needs more than 8000 sample bytes.
    return format == 1 && bytes.mid(36, 4) == "data" && riffSize == quint32(bytes.size() - 8)
           && dataSize == quint32(bytes.size() - 44) && dataSize > 8000;
}

// The upload body exactly as the conversation view assembles it.
QByteArray uploadBody(const QString &to, const QString &from, int type, const QByteArray &context, const QByteArray &file)
{
    // Must match the boundary that upload puts in the Content-Type header.
    const QByteArray boundary = "a7ck39gko";
    auto field = [&boundary](const char *name, const QByteArray &value, bool first) {
        // Every part but the first begins with CRLF, which closes the value of the part before it.
        return (first ? QByteArray() : QByteArray("\r\n")) + "--" + boundary + "\r\n"
               + "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value;
    };
    QByteArray body = field("To", to.toUtf8(), true) + field("From", from.toUtf8(), false)
                      + field("MsgType", QByteArray::number(type), false) + field("Context", context, false);
    // The file part comes only with bytes. An empty file leaves it out, which the "picture without
    // file" row relies on.
    if (!file.isEmpty())
        body += "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"File\";filename=\"temp.png\"\r\n"
                + "Content-Type: image/png\r\n\r\n" + file;
    return body + "\r\n--" + boundary + "--\r\n";
}
} // namespace

class MessageOperationsTest : public SimulatorTest
{
    Q_OBJECT
public:
    MessageOperationsTest()
        : SimulatorTest(Logins::DemoAndDealer)
    {
    }

private Q_SLOTS:
    void fetchEmptiesTheQueue();
    void queuedMessageIsFetchedOnce();
    void filesServePicturesAndVoice();
    void upload_data();
    void upload();
};

void MessageOperationsTest::fetchEmptiesTheQueue()
{
    // Taken before the fetch, because the fetch empties the queue.
    const int waiting = MessageOperations::waitingCount(simulator(), QStringLiteral("demo"));
    const QJsonObject first = popped(client(), m_demo);
    QCOMPARE(first.value(QLatin1String("total")).toInt(), waiting);
    const QJsonArray rows = first.value(QLatin1String("rows")).toArray();
    QCOMPARE(rows.size(), waiting);

    QSet<int> types;
    const QRegularExpression guid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const QJsonValue &row : rows) {
        const int type = row[QLatin1String("MsgType")].toInt();
        types.insert(type);
        QVERIFY(guid.match(row[QLatin1String("_id")].toString()).hasMatch());
        QCOMPARE(row[QLatin1String("To")].toString(), QStringLiteral("demo"));
        QVERIFY(row[QLatin1String("CreateTime")].toString().startsWith(QLatin1String("/Date(")));
        // Types 1 to 3 carry no file URL, while types 4 and 5 always carry one.
        QCOMPARE(row[QLatin1String("Url")].toString().isEmpty(), type < 4);
        for (const char *text : {"From", "Title", "Desc", "ContextData", "Context"})
            QVERIFY2(row[QLatin1String(text)].isString(), text);
        // Device warnings carry the position of the alarm, with both pairs.
        const QJsonValue local = row[QLatin1String("local")];
        QCOMPARE(local.isObject(), type == 1);
        // The offset latitude must be the plain latitude plus 0.006.
        if (type == 1)
            QVERIFY(qAbs(local[QLatin1String("OffsetLat")].toDouble() - local[QLatin1String("Lat")].toDouble() - 0.006) < 1e-9);
    }
    // The seeded queue must hold every type from 1 to 5 and no other.
    QCOMPARE(types, QSet<int>({1, 2, 3, 4, 5}));

    const QJsonObject second = popped(client(), m_demo);
    // toInt(-1) makes a missing total fail instead of reading as 0.
    QCOMPARE(second.value(QLatin1String("total")).toInt(-1), 0);
    QCOMPARE(second.value(QLatin1String("rows")).toArray().size(), 0);
    QCOMPARE(MessageOperations::waitingCount(simulator(), QStringLiteral("demo")), 0);

    // Another account's messages stayed where they were.
    const QJsonArray dealerRows = popped(client(), m_dealer).value(QLatin1String("rows")).toArray();
    QVERIFY(!dealerRows.isEmpty());
    for (const QJsonValue &row : dealerRows)
        QCOMPARE(row[QLatin1String("To")].toString(), QStringLiteral("dealer"));
}

void MessageOperationsTest::queuedMessageIsFetchedOnce()
{
    // Drains the seeded messages so that the queue holds only the one queued below.
    popped(client(), m_demo);

    const QString id = MessageOperations::queueMessage(simulator(), QStringLiteral("demo"), QStringLiteral("dealer"), 3,
                                                       QStringLiteral("See you at 10"));
    QCOMPARE(MessageOperations::waitingCount(simulator(), QStringLiteral("demo")), 1);
    const QJsonArray rows = popped(client(), m_demo).value(QLatin1String("rows")).toArray();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()[QLatin1String("_id")].toString(), id);
    QCOMPARE(rows.first()[QLatin1String("Context")].toString(), QStringLiteral("See you at 10"));
    QCOMPARE(rows.first()[QLatin1String("From")].toString(), QStringLiteral("dealer"));
    // local must be present as JSON null, since a missing key reads as undefined and isNull is
    // false for that.
    QVERIFY(rows.first()[QLatin1String("local")].isNull());
    QCOMPARE(popped(client(), m_demo).value(QLatin1String("total")).toInt(-1), 0);
}

void MessageOperationsTest::filesServePicturesAndVoice()
{
    MessageOperations::Message picture;
    picture.from = QStringLiteral("dealer");
    picture.msgType = 4;
    picture.fileSuffix = QStringLiteral("png");
    // Queued on top of the seeded messages, so the fetch below returns both the seeded files and
    // this one.
    MessageOperations::queueMessage(simulator(), QStringLiteral("demo"), picture);

    QNetworkAccessManager manager;
    int pictures = 0;
    int voices = 0;
    for (const QJsonValue &row : popped(client(), m_demo).value(QLatin1String("rows")).toArray()) {
        const int type = row[QLatin1String("MsgType")].toInt();
        // Only types 4 and 5 have files.
        if (type < 4)
            continue;
        const QUrl url(row[QLatin1String("Url")].toString());
        QVERIFY(url.toString().startsWith(simulator().root().toString()));
        // The bubble fetches with a POST and no body; a GET gives the same bytes.
        QNetworkRequest request(url);
        request.setRawHeader("Cookie", m_demo);
        const TestAnswer posted = client().post(manager.post(request, QByteArray()));
        const TestAnswer got = client().post(manager.get(request));
        QCOMPARE(posted.status, 200);
        // The GET must give exactly the bytes of the empty POST.
        QCOMPARE(got.body, posted.body);
        if (type == 4) {
            QVERIFY(posted.contentType == "image/png" || posted.contentType == "image/jpeg");
            const QImage image = QImage::fromData(posted.body);
            QVERIFY(!image.isNull());
            QVERIFY(image.width() >= 100 && image.height() >= 100);
            ++pictures;
        } else {
            QCOMPARE(posted.contentType, QByteArray("audio/wav"));
            QVERIFY(isWav(posted.body));
            ++voices;
        }
    }
    QVERIFY(pictures >= 3);   // the seeded JPEG and PNG, and the queued one
    QVERIFY(voices >= 1);

    // An unknown name, the bare folder and a path that climbs out of the folder must each give
    // 404.
    for (const char *path : {"MessageFiles/unknown.png", "MessageFiles/", "MessageFiles/../messages.json"}) {
        QNetworkRequest request(simulator().root().resolved(QUrl(QString::fromLatin1(path))));
        request.setRawHeader("Cookie", m_demo);
        const TestAnswer missing = client().post(manager.post(request, QByteArray()));
        QCOMPARE(missing.status, 404);
    }
}

void MessageOperationsTest::upload_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    // An 8 by 6 red PNG, built in memory, used as the picture part.
    const QByteArray png = [] {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    // These two columns come after the picture is built, so every row supplies its six values in
    // this column order.
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("withSession");
    QTest::newRow("text") << QStringLiteral("dealer") << 3 << QByteArray() << 200 << QStringLiteral("demo") << true;
    // Without a session cookie the upload is refused with 500.
    QTest::newRow("no session") << QStringLiteral("dealer") << 3 << QByteArray() << 500 << QStringLiteral("demo") << false;
    // Logged in as demo but naming admin as the sender is refused with 403.
    QTest::newRow("in another account's name") << QStringLiteral("dealer") << 3 << QByteArray() << 403
                                                << QStringLiteral("admin") << true;
    QTest::newRow("picture") << QStringLiteral("dealer") << 4 << png << 200 << QStringLiteral("demo") << true;
    // Only the opening bytes look like a WAV header, yet 200 is expected, so the upload is stored
    // without its audio being checked.
    QTest::newRow("voice") << QStringLiteral("dealer") << 5 << QByteArray("RIFF----WAVEfmt voice") << 200 << QStringLiteral("demo") << true;
    QTest::newRow("picture without file") << QStringLiteral("dealer") << 4 << QByteArray() << 400 << QStringLiteral("demo") << true;
    QTest::newRow("unknown receiver") << QStringLiteral("nobody") << 3 << QByteArray() << 400 << QStringLiteral("demo") << true;
    QTest::newRow("unknown type") << QStringLiteral("dealer") << 9 << QByteArray() << 400 << QStringLiteral("demo") << true;
}

void MessageOperationsTest::upload()
{
    QFETCH(QString, to);
    QFETCH(int, type);
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QString, sender);
    QFETCH(bool, withSession);
    // Empties dealer's queue so that a refused upload shows as a count of 0 and an accepted one as
    // exactly one row.
    popped(client(), m_dealer);

    QNetworkAccessManager manager;
    QNetworkRequest request(simulator().root().resolved(QUrl(QStringLiteral("server/PushMessage.ashx"))));
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=a7ck39gko");
    if (withSession)
        request.setRawHeader("Cookie", m_demo);
    // Only text messages carry a real context; the escaped UTF-8 bytes check that multibyte text
    // survives the form. Other types send the fixed text "(null)", which must come back as an
    // empty Context.
    const QByteArray context = type == 3 ? QByteArray("Friday, 10:00 \xe2\x9c\x93") : QByteArray("(null)");
    const TestAnswer answer = client().post(manager.post(request, uploadBody(to, sender, type, context, file)));
    QCOMPARE(answer.status, status);
    if (status != 200) {
        QCOMPARE(MessageOperations::waitingCount(simulator(), QStringLiteral("dealer")), 0);
        return;
    }

    const QJsonArray rows = popped(client(), m_dealer).value(QLatin1String("rows")).toArray();
    QCOMPARE(rows.size(), 1);
    const QJsonObject message = rows.first().toObject();
    // The upload's answer carries the new message's id in d.
    QCOMPARE(message.value(QLatin1String("_id")), answer.object().value(QLatin1String("d")));
    QCOMPARE(message.value(QLatin1String("From")).toString(), QStringLiteral("demo"));
    QCOMPARE(message.value(QLatin1String("MsgType")).toInt(), type);
    QCOMPARE(message.value(QLatin1String("Context")).toString(), type == 3 ? QString::fromUtf8(context) : QString());
    if (file.isEmpty()) {
        QVERIFY(message.value(QLatin1String("Url")).toString().isEmpty());
        return;
    }
    QNetworkRequest fetch(QUrl(message.value(QLatin1String("Url")).toString()));
    // The same URL is fetched again below with dealer's cookie.
    QCOMPARE(client().post(manager.post(fetch, QByteArray())).status, 500);   // files go to a session only
    fetch.setRawHeader("Cookie", m_dealer);
    const TestAnswer fetched = client().post(manager.post(fetch, QByteArray()));
    QCOMPARE(fetched.status, 200);
    // The stored file must be the uploaded bytes, unchanged.
    QCOMPARE(fetched.body, file);
}

VG_TEST(MessageOperationsTest)
#include "MessageOperationsTest.moc"
