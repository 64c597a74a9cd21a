/*
 * Checks that Images::image keeps large rendered drawings in a disk cache keyed by name and size.
 * A 320x568 drawing is written once and read back equal. A corrupted cache file is drawn again and
 * rewritten, and a 40x40 drawing is not cached at all.
 */
#include "Images.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

class ImagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QDir(Images::renderedCacheDir()).removeRecursively(); }

    // A screen-sized drawing is kept on disk and read back the same; a damaged copy is drawn again.
    void largeDrawingsAreKept()
    {
        const QSize size(320, 568);
        const QImage drawn = Images::image(QStringLiteral("login_background"), size).toImage();
        QCOMPARE(drawn.size(), size);
        const QStringList kept = QDir(Images::renderedCacheDir()).entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        // The cache file name starts with the drawing's name and its width x height.
        QVERIFY(kept.first().startsWith(QLatin1String("login_background-320x568-")));

        const QImage read = Images::image(QStringLiteral("login_background"), size).toImage();
        QCOMPARE(read.convertToFormat(drawn.format()), drawn);

        // The cached file is overwritten with bytes that are not an image.
        QFile damaged(QDir(Images::renderedCacheDir()).filePath(kept.first()));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("not a picture");
        damaged.close();
        QCOMPARE(Images::image(QStringLiteral("login_background"), size).toImage().convertToFormat(drawn.format()), drawn);
        // The rewritten file holds four bytes per pixel: 320 × 568 × 4 = 727040 bytes.
        QCOMPARE(damaged.size(), qint64(size.width()) * size.height() * 4);
    }

    void smallDrawingsAreNot()
    {
        QVERIFY(!Images::image(QStringLiteral("login_account"), QSize(40, 40)).isNull());
        QVERIFY(QDir(Images::renderedCacheDir()).entryList(QDir::Files).isEmpty());
    }
};

VG_TEST(ImagesTest)
#include "ImagesTest.moc"
