/*
 * Checks the banner list end to end. getMobileImage is posted without a cookie, then each picture
 * URL in the answer is fetched with a plain QNetworkAccessManager and decoded as a PNG of the
 * banner size. Each fetch waits on its reply's finished signal. The bytes are kept to check that
 * no two banners are equal and that BannerOperations::picture(1) gives the first one's bytes.
 */
#include "BannerOperations.h"
#include "ServiceSimulator.h"
#include "TestClient.h"
#include "TestRegistry.h"

#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

class BannerOperationsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listAndPictures();
};

// The banner list needs no session, names pictures on the simulator's own host, and each one loads.
void BannerOperationsTest::listAndPictures()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    TestClient client(simulator);

    const TestAnswer answer = client.post(QStringLiteral("getMobileImage"), {});
    QCOMPARE(answer.status, 200);
    const QJsonArray boards = answer.object().value(QLatin1String("d")).toArray();
    QCOMPARE(boards.size(), BannerOperations::kCount);

    QNetworkAccessManager manager;
    QList<QByteArray> pictures;
    for (const QJsonValue &board : boards) {
        const QUrl url(board[QLatin1String("url")].toString());
        // The URL must point at the simulator's listening address and port, not some other host.
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(url.port(), int(simulator.port()));
        QNetworkReply *reply = manager.get(QNetworkRequest(url));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // Waits up to ten seconds for the reply before failing.
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/png"));
        const QByteArray bytes = reply->readAll();
        reply->deleteLater();
        const QImage image = QImage::fromData(bytes, "PNG");
        QCOMPARE(image.size(), QSize(BannerOperations::kWidth, BannerOperations::kHeight));
        QVERIFY(!pictures.contains(bytes));
        pictures.append(bytes);
    }
    // Drawn the same every time, so a cached copy stays valid.
    QCOMPARE(BannerOperations::picture(1), pictures.first());

    // A banner number beyond the list resolves under the simulator root and answers 404.
    QNetworkReply *missing = manager.get(QNetworkRequest(simulator.root().resolved(QUrl(QStringLiteral("images/MobileImage/banner9.png")))));
    QSignalSpy finished(missing, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    missing->deleteLater();
}

VG_TEST(BannerOperationsTest)
#include "BannerOperationsTest.moc"
