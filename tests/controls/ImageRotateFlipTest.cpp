/*
 * Tests the rotation, mirroring and scale-and-crop functions of ImageRotateFlip. Each test paints
 * a picture in which every letter is a block of its own colour, then reads the result back as
 * letters sampled at cell centres. Rotation takes radians and a crop mode: mode 1 grows the canvas
 * to the turned picture's bounding box, while the other modes tested keep the source canvas. The
 * tests expect results measured in pixels with a device pixel ratio of 1 and the source left
 * unchanged. A null image, a NaN or infinite angle, or a target size that is not positive each
 * give a null image.
 */
#include "ImageRotateFlip.h"
#include "TestRegistry.h"

#include <QTest>

#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
const QString kLetters = QStringLiteral("abcdefgh");

// Each letter its own opaque colour; "." is transparent.
QRgb colourOf(QChar letter)
{
    const int index = kLetters.indexOf(letter);
    // Letters a to h get hues 0, 45, … 315, with the value falling by 10 per letter, so no two
    // letters share a colour; any character not in kLetters is transparent.
    return index < 0 ? qRgba(0, 0, 0, 0) : QColor::fromHsv(index * 45, 255, 255 - index * 10).rgba();
}

// A picture of rows of letters, each letter a square block of block pixels, at the given scale.
QImage picture(const QStringList &rows, int block = 1, qreal scale = 1)
{
    // The width comes from the first row, so all rows must be as long as it. With block 50,
    // kFixture becomes a 200 × 100 picture.
    QImage image(int(rows.first().size()) * block, int(rows.size()) * block, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colourOf(rows.at(y / block).at(x / block)));
    }
    // The device pixel ratio is set after painting, so the pixels stay the same; 8 × 4 pixels at
    // scale 2 measure 4 × 2 points.
    image.setDevicePixelRatio(scale);
    return image;
}

const QStringList kFixture{QStringLiteral("abcd"), QStringLiteral("efgh")};

QChar letterOf(QRgb pixel)
{
    if (qAlpha(pixel) == 0)
        return u'.';
    for (QChar letter : kLetters) {
        const QRgb colour = colourOf(letter);
        // A tolerance of 2 per channel absorbs rounding from format conversion; requiring full
        // alpha makes a partly covered edge pixel read as '?'.
        if (qAbs(qRed(pixel) - qRed(colour)) <= 2 && qAbs(qGreen(pixel) - qGreen(colour)) <= 2
            && qAbs(qBlue(pixel) - qBlue(colour)) <= 2 && qAlpha(pixel) == 255)
            return letter;
    }
    return u'?';   // a blend or a colour of no letter
}

// The image read back as letters: the centre pixel of each of columns x rows equal cells.
QStringList lettersOf(const QImage &image, int columns, int rows)
{
    // Converting to a single known format lets letterOf compare channels directly, whatever format
    // the function under test returns.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Integer division: a 200 × 100 image read as 4 × 2 cells gives 50 × 50 cells sampled at x 25,
    // 75, 125, 175 and y 25, 75. With 1 × 1 cells, cellWidth / 2 is 0, so each pixel is read
    // directly.
    const int cellWidth = image.width() / columns;
    const int cellHeight = image.height() / rows;
    QStringList read;
    for (int row = 0; row < rows; ++row) {
        QString line;
        for (int column = 0; column < columns; ++column)
            line += letterOf(argb.pixel(column * cellWidth + cellWidth / 2, row * cellHeight + cellHeight / 2));
        read << line;
    }
    return read;
}

QImage solid(const QSize &size, qreal scale = 1)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

class ImageRotateFlipTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void turnsPixels_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<double>("radian");
        QTest::addColumn<int>("cropMode");
        QTest::addColumn<QStringList>("expected");
        // A clockwise quarter turn of abcd/efgh brings the left column, e over a, to the top row
        // as "ea".
        const QStringList quarter{"ea", "fb", "gc", "hd"};
        const QStringList half{"hgfe", "dcba"};
        QTest::newRow("quarter clockwise, canvas grows") << 1.0 << kPi / 2 << 1 << quarter;
        QTest::newRow("quarter of a scale 2 picture") << 2.0 << kPi / 2 << 1 << quarter;
        QTest::newRow("quarter counter-clockwise") << 1.0 << -kPi / 2 << 1 << QStringList{"dh", "cg", "bf", "ae"};
        // Mode 0 keeps the 4 × 2 canvas, and the turned 2 × 4 picture is centred on it: offset by
        // 1 in x and −1 in y, only rows fb and gc show, in columns 1–2, and the outer columns stay
        // transparent.
        QTest::newRow("quarter on the picture's canvas keeps the middle")
            << 1.0 << kPi / 2 << 0 << QStringList{".fb.", ".gc."};
        QTest::newRow("quarter, any mode but 1 keeps the canvas")
            << 1.0 << kPi / 2 << 2 << QStringList{".fb.", ".gc."};
        QTest::newRow("half turn, canvas grows") << 1.0 << kPi << 1 << half;
        QTest::newRow("half turn on the picture's canvas") << 1.0 << kPi << 0 << half;
        // Angles of zero and a full turn both return the picture unchanged.
        QTest::newRow("none") << 1.0 << 0.0 << 1 << kFixture;
        QTest::newRow("none, scale 2, kept canvas") << 2.0 << 0.0 << 0 << kFixture;
        QTest::newRow("full turn") << 1.0 << 2 * kPi << 1 << kFixture;
    }
    void turnsPixels()
    {
        QFETCH(qreal, scale);
        QFETCH(double, radian);
        QFETCH(int, cropMode);
        QFETCH(QStringList, expected);
        const QImage image = picture(kFixture, 1, scale);
        const QImage turned = ImageRotateFlip::rotateImageWithRadian(image, radian, cropMode);
        QCOMPARE(turned.size(), QSize(int(expected.first().size()), int(expected.size())));
        // Even a scale-2 input gives a result with ratio 1, its size counted in pixels.
        QCOMPARE(turned.devicePixelRatio(), 1.0);
        QCOMPARE(lettersOf(turned, turned.width(), turned.height()), expected);
        // The input must be unchanged after the call.
        QCOMPARE(image, picture(kFixture, 1, scale));
    }

    void turnedCanvasSize_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<double>("radian");
        QTest::addColumn<int>("cropMode");
        QTest::addColumn<QSize>("size");
        QTest::newRow("quarter grows to the swapped size") << solid({100, 50}) << kPi / 2 << 1 << QSize(50, 100);
        QTest::newRow("quarter keeps the size in mode 0") << solid({100, 50}) << kPi / 2 << 0 << QSize(100, 50);
        // 86.6 + 25 by 50 + 43.3
        QTest::newRow("bounding box rounded to pixels") << solid({100, 50}) << kPi / 6 << 1 << QSize(112, 93);
        // At −π/6 |sin| and cos are the same as at π/6, so the bounding box is the same; 111.6 and
        // 93.3 round to the nearest pixel, 112 and 93.
        QTest::newRow("bounding box of a negative angle") << solid({100, 50}) << -kPi / 6 << 1 << QSize(112, 93);
        // 80 × 40 pixels at scale 2 are 40 × 20 points, yet the result is 80 × 40, so sizes are
        // kept in pixels.
        QTest::newRow("scale 2, none, mode 1 in pixels") << solid({80, 40}, 2) << 0.0 << 1 << QSize(80, 40);
        QTest::newRow("scale 2, none, mode 0 in pixels") << solid({80, 40}, 2) << 0.0 << 0 << QSize(80, 40);
        QTest::newRow("scale 2, quarter in pixels") << solid({80, 40}, 2) << kPi / 2 << 1 << QSize(40, 80);
        // A 1 × 1 pixel turned by π/4 has a bounding box of √2 ≈ 1.41, which rounds to 1.
        QTest::newRow("one pixel at an eighth") << solid({1, 1}) << kPi / 4 << 1 << QSize(1, 1);
    }
    void turnedCanvasSize()
    {
        QFETCH(QImage, image);
        QFETCH(double, radian);
        QFETCH(int, cropMode);
        QFETCH(QSize, size);
        const QImage turned = ImageRotateFlip::rotateImageWithRadian(image, radian, cropMode);
        QCOMPARE(turned.size(), size);
        QCOMPARE(turned.devicePixelRatio(), 1.0);
    }

    // At an angle that is no quarter, the picture stands in the middle and the corners stay transparent.
    void slantedPictureIsCentred_data()
    {
        QTest::addColumn<int>("cropMode");
        QTest::newRow("canvas grows") << 1;
        QTest::newRow("canvas kept") << 0;
    }
    void slantedPictureIsCentred()
    {
        QFETCH(int, cropMode);
        // A solid red 100 × 50 rectangle turned by π/6, tested in both modes.
        const QImage turned = ImageRotateFlip::rotateImageWithRadian(solid({100, 50}), kPi / 6, cropMode);
        const QImage argb = turned.convertToFormat(QImage::Format_ARGB32);
        const int right = argb.width() - 1;
        const int bottom = argb.height() - 1;
        QCOMPARE(argb.pixel(argb.width() / 2, argb.height() / 2), QColor(Qt::red).rgba());
        // The corners of either canvas fall outside the slanted rectangle, so they must be fully
        // transparent.
        for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            QCOMPARE(qAlpha(argb.pixel(corner)), 0);
        // Clockwise on screen the left end rises: covered up left of the centre, uncovered down left
        // (a counter-clockwise turn gives the opposite).
        QCOMPARE(qAlpha(argb.pixel(argb.width() / 2 - 40, argb.height() / 2 - 20)), 255);
        QCOMPARE(qAlpha(argb.pixel(argb.width() / 2 - 40, argb.height() / 2 + 20)), 0);
    }

    void mirrors_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("times");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("vertically") << 1.0 << true << 1 << QStringList{"efgh", "abcd"};
        QTest::newRow("horizontally") << 1.0 << false << 1 << QStringList{"dcba", "hgfe"};
        QTest::newRow("vertically, scale 2") << 2.0 << true << 1 << QStringList{"efgh", "abcd"};
        QTest::newRow("horizontally, scale 2") << 2.0 << false << 1 << QStringList{"dcba", "hgfe"};
        // Mirroring twice along the same axis gives the original picture back.
        QTest::newRow("vertically twice is upright") << 1.0 << true << 2 << kFixture;
        QTest::newRow("horizontally twice is upright") << 1.0 << false << 2 << kFixture;
    }
    void mirrors()
    {
        QFETCH(qreal, scale);
        QFETCH(bool, vertical);
        QFETCH(int, times);
        QFETCH(QStringList, expected);
        const QImage image = picture(kFixture, 1, scale);
        QImage mirrored = image;
        for (int i = 0; i < times; ++i)
            mirrored = vertical ? ImageRotateFlip::flipVertical(mirrored) : ImageRotateFlip::flipHorizontal(mirrored);
        // The result stays 4 × 2 pixels even for a scale-2 input, with its ratio reset to 1.
        QCOMPARE(mirrored.size(), QSize(4, 2));
        QCOMPARE(mirrored.devicePixelRatio(), 1.0);
        QCOMPARE(lettersOf(mirrored, 4, 2), expected);
        QCOMPARE(image, picture(kFixture, 1, scale));
    }

    void scalesAndCrops_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QStringList>("expected");
        // 200 x 100 to 80 x 80: factor 0.8, drawn 160 x 80 at x -40, the outer quarters cut off.
        QTest::newRow("wide picture centred across") << picture(kFixture, 50) << QSize(80, 80)
                                                     << QStringList{"bc", "fg"};
        // 100 x 200 to 80 x 40: factor 0.8, drawn 80 x 160 at y -60: source rows 75 to 125.
        QTest::newRow("tall picture centred down")
            << picture({"ab", "cd", "ef", "gh"}, 50) << QSize(80, 40) << QStringList{"cd", "ef"};
        // 8 × 4 to 8 × 8 gives a factor of 2, drawn 16 × 8 at x −4, so the outer letters are cut
        // and bc/fg remain.
        QTest::newRow("enlarged to cover") << picture(kFixture, 2) << QSize(8, 8) << QStringList{"bc", "fg"};
        // 40 × 20 to 20 × 10 is a factor of 0.5 with the same aspect, so nothing is cut.
        QTest::newRow("same aspect fills exactly") << picture(kFixture, 10) << QSize(20, 10) << kFixture;
        QTest::newRow("exactly the size is a copy") << picture(kFixture) << QSize(4, 2) << kFixture;
        // 8 x 4 pixels are 4 x 2 points: exactly the target, drawn at scale 1.
        QTest::newRow("scale 2 measured in points") << picture(kFixture, 2, 2) << QSize(4, 2) << kFixture;
        // 16 × 8 pixels at scale 2 are 8 × 4 points; to cover 8 × 8 the factor is 2, drawn 16 × 8
        // at x −4, leaving bc/fg.
        QTest::newRow("scale 2 enlarged") << picture(kFixture, 4, 2) << QSize(8, 8) << QStringList{"bc", "fg"};
    }
    void scalesAndCrops()
    {
        QFETCH(QImage, image);
        QFETCH(QSize, target);
        QFETCH(QStringList, expected);
        // Per the rows above, the picture is scaled by the larger of the two ratios to cover the
        // target, centred, and the overflow is cut off.
        const QImage filled = ImageRotateFlip::imageByScalingAndCroppingForSize(image, target);
        QCOMPARE(filled.size(), target);
        QCOMPARE(filled.devicePixelRatio(), 1.0);
        // The grid to read is taken from the expected letters, so each letter cell is sampled at
        // its centre.
        QCOMPARE(lettersOf(filled, int(expected.first().size()), int(expected.size())), expected);
    }

    void nothingToTurnOrMirror_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<double>("radian");
        QTest::newRow("no picture") << QImage() << 1.0;
        QTest::newRow("angle not a number") << picture(kFixture) << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite angle") << picture(kFixture) << std::numeric_limits<double>::infinity();
    }
    void nothingToTurnOrMirror()
    {
        QFETCH(QImage, image);
        QFETCH(double, radian);
        // Both crop modes must reject the same inputs.
        QVERIFY(ImageRotateFlip::rotateImageWithRadian(image, radian, 1).isNull());
        QVERIFY(ImageRotateFlip::rotateImageWithRadian(image, radian, 0).isNull());
        // The flips take no angle, so they are checked only on the row with no picture.
        if (image.isNull()) {
            QVERIFY(ImageRotateFlip::flipVertical(image).isNull());
            QVERIFY(ImageRotateFlip::flipHorizontal(image).isNull());
        }
    }

    void nothingToScale_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QSize>("target");
        QTest::newRow("no picture") << QImage() << QSize(80, 80);
        QTest::newRow("zero width target") << picture(kFixture) << QSize(0, 80);
        QTest::newRow("negative target") << picture(kFixture) << QSize(-4, -2);
    }
    void nothingToScale()
    {
        QFETCH(QImage, image);
        QFETCH(QSize, target);
        // A row fails unless the function logs exactly this warning.
        QTest::ignoreMessage(QtWarningMsg, "could not scale image");
        QVERIFY(ImageRotateFlip::imageByScalingAndCroppingForSize(image, target).isNull());
    }
};

VG_TEST(ImageRotateFlipTest)
#include "ImageRotateFlipTest.moc"
