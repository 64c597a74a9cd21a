/*
 * Tests a group of small view helpers. These cover sibling stacking order, finding the nearest
 * Screen above a widget, and colour helpers. They also cover rendering a widget to an image,
 * horizontally stretchable images, and the minimum table content size. The last group covers
 * record-button operations on press and release, two cell types, swipe classification and
 * segmented-control change reports. The Siblings fixture builds three named children, Recorder
 * logs the operations a RecordButton invokes by name, and filled() makes a solid test image.
 */
#include "ButtonCell.h"
#include "Cell.h"
#include "ColorHelperAdditions.h"
#include "GradientButton.h"
#include "ImageAdditions.h"
#include "ImageScaling.h"
#include "Images.h"
#include "MyTableView.h"
#include "RecordButton.h"
#include "Screen.h"
#include "SegmentedControl.h"
#include "SwipeRecognizer.h"
#include "TestRegistry.h"
#include "ViewAddition.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <cstdlib>

namespace {

// Three named siblings a (back), b, c (front) in one parent.
struct Siblings
{
    // Children are created in the order a, b, c, and Qt lists widget children from back to front,
    // so the starting order is "abc".
    Siblings()
    {
        for (const char *name : {"a", "b", "c"}) {
            auto *child = new QWidget(&parent);
            child->setObjectName(QString::fromLatin1(name));
        }
    }

    // findChild returns nullptr when no child has that name.
    QWidget *child(const char *name) { return parent.findChild<QWidget *>(QString::fromLatin1(name)); }

    QString order() const
    {
        QString names;
        // Concatenating object names in children() order gives a string such as "bac" that shows
        // the stacking order.
        for (QObject *object : parent.children())
            names += object->objectName();
        return names;
    }

    QWidget parent;
};

// Q_INVOKABLE makes both methods callable by name through the meta-object system; the test passes
// these names to setStartRecord and setEndRecord.
class Recorder : public RecordButton
{
    Q_OBJECT
public:
    QStringList calls;
    Q_INVOKABLE void beginRecording() { calls << QStringLiteral("begin"); }
    Q_INVOKABLE void finishRecording() { calls << QStringLiteral("finish"); }
};

QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

} // namespace

class SpareViewsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stackingOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("order");
        // Starting from "abc": raising a swaps it with b to give "bac". Raising c changes nothing
        // because it is already in front. Lowering c gives "acb". Sending c to the back gives
        // "cab".
        QTest::newRow("one level up") << "up" << "a" << "bac";
        QTest::newRow("one level up at the front") << "up" << "c" << "abc";
        QTest::newRow("one level down") << "down" << "c" << "acb";
        QTest::newRow("one level down at the back") << "down" << "a" << "abc";
        QTest::newRow("to the front") << "front" << "a" << "bca";
        QTest::newRow("to the back") << "back" << "c" << "cab";
    }

    void stackingOrder()
    {
        QFETCH(QString, operation);
        QFETCH(QString, view);
        QFETCH(QString, order);
        Siblings s;
        QWidget *widget = s.child(qPrintable(view));
        if (operation == QLatin1String("up"))
            ViewAddition::bringOneLevelUp(widget);
        else if (operation == QLatin1String("down"))
            ViewAddition::sendOneLevelDown(widget);
        else if (operation == QLatin1String("front"))
            ViewAddition::bringToFront(widget);
        else
            ViewAddition::sendToBack(widget);
        QCOMPARE(s.order(), order);
        // The last letter of the expected order must be in front, the first at the back, and the
        // middle one not in front.
        QCOMPARE(ViewAddition::isInFront(s.child(qPrintable(order.right(1)))), true);
        QCOMPARE(ViewAddition::isAtBack(s.child(qPrintable(order.left(1)))), true);
        QCOMPARE(ViewAddition::isInFront(s.child(qPrintable(order.mid(1, 1)))), false);
    }

    void aViewWithoutParentIsNeitherInFrontNorAtBack()
    {
        QWidget alone;
        QVERIFY(!ViewAddition::isInFront(&alone));
        QVERIFY(!ViewAddition::isAtBack(&alone));
        QCOMPARE(ViewAddition::viewController(&alone), nullptr);
        // A widget with no parent must be left alone without failing.
        ViewAddition::bringOneLevelUp(&alone);   // nothing to swap with
    }

    void theViewControllerIsTheNearestScreenAbove()
    {
        Screen outer;
        auto *inner = new Screen(&outer);
        auto *box = new QWidget(inner);
        auto *label = new QLabel(box);
        // The search passes over the plain QWidget and stops at the nearest Screen. The outermost
        // Screen has no Screen above it, so it gets nullptr.
        QCOMPARE(ViewAddition::viewController(label), inner);
        QCOMPARE(ViewAddition::viewController(inner), &outer);
        QCOMPARE(ViewAddition::viewController(&outer), nullptr);
    }

    void colours()
    {
        const QColor blue = ColorHelperAdditions::prussianBlueColor();
        QCOMPARE(qRound(blue.redF() * 100), 34);
        QCOMPARE(qRound(blue.greenF() * 100), 42);
        QCOMPARE(qRound(blue.blueF() * 100), 55);
        QCOMPARE(blue.alphaF(), 1.0f);

        float r, g, b, a;
        const QColor base = QColor::fromRgbF(0.3f, 0.6f, 0.1f, 0.5f);
        ColorHelperAdditions::colorMultipliedByScalar(base, 2.0).getRgbF(&r, &g, &b, &a);
        // Scaling by 2 turns 0.3, 0.6, 0.1 into 0.6, 1.2, 0.2, and alpha stays at 0.5.
        QVERIFY(qAbs(r - 0.6f) < 0.01f && qAbs(g - 1.2f) < 0.01f && qAbs(b - 0.2f) < 0.01f);   // no upper bound
        QCOMPARE(a, 0.5f);
        ColorHelperAdditions::colorMultipliedByScalar(base, 0.5, 0.2).getRgbF(&r, &g, &b, &a);
        // With 0.5 and 0.2: red 0.3*0.5=0.15 is raised to 0.2, green becomes 0.3, and blue 0.05 is
        // raised to 0.2, so the third argument works as a lower bound.
        QVERIFY(qAbs(r - 0.2f) < 0.01f && qAbs(g - 0.3f) < 0.01f && qAbs(b - 0.2f) < 0.01f);

        // Reseeding with 7 before both calls makes randomColor draw the same first rand() value.
        // That value divided by 2147483647 is the expected hue, with full saturation and value.
        std::srand(7);
        const double hue = std::rand() / 2147483647.0;
        std::srand(7);
        const QColor random = ColorHelperAdditions::randomColor();
        QVERIFY(qAbs(random.hsvHueF() - hue) < 0.001);
        QCOMPARE(random.hsvSaturationF(), 1.0f);
        QCOMPARE(random.valueF(), 1.0f);
    }

    void picturesOfViews()
    {
        QWidget view;
        view.resize(40, 20);
        view.setAutoFillBackground(true);
        QPalette red = view.palette();
        red.setColor(QPalette::Window, Qt::red);
        view.setPalette(red);
        view.hide();

        // The widget is rendered even though it is hidden, and rendering must not show it.
        const QImage image = ImageScaling::imageFromView(&view);
        QCOMPARE(image.size(), QSize(40, 20));
        QCOMPARE(image.pixelColor(20, 10), QColor(Qt::red));
        QVERIFY(view.isHidden());

        QCOMPARE(ImageScaling::imageFromView(&view, QSize(40, 20)), image);
        // Asking for 10x30 gives exactly that size, so the aspect ratio is not kept.
        const QImage small = ImageScaling::imageFromView(&view, QSize(10, 30));
        QCOMPARE(small.size(), QSize(10, 30));
        QCOMPARE(small.pixelColor(5, 15), QColor(Qt::red));
    }

    void onlyTheMiddleColumnStretches()
    {
        QImage image(5, 2, QImage::Format_ARGB32_Premultiplied);
        const QList<QColor> columns{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 2; ++y)
                image.setPixelColor(x, y, columns.at(x));
        }
        // For width 5 the caps are 2 on each side and only the blue column stretches. Drawn at
        // width 11, columns 2 to 8 (11 minus 4 cap columns, which is 7) are blue.
        const StretchableImage stretchable = ImageAdditions::horizontallyStretchedImage(image);
        QCOMPARE(stretchable.capInsets, QMargins(2, 0, 2, 0));
        const QImage wide = stretchable.drawn(QSize(11, 2));
        QCOMPARE(wide.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(wide.pixelColor(1, 1), QColor(Qt::green));
        for (int x = 2; x < 9; ++x)
            QCOMPARE(wide.pixelColor(x, 0), QColor(Qt::blue));
        QCOMPARE(wide.pixelColor(9, 0), QColor(Qt::yellow));
        QCOMPARE(wide.pixelColor(10, 1), QColor(Qt::cyan));

        // For width 4 the stretched column is x=1, leaving 1 column on the left and 2 on the
        // right.
        QCOMPARE(ImageAdditions::horizontallyStretchedImage(filled(QSize(4, 1), Qt::red)).capInsets,
                 QMargins(1, 0, 2, 0));
    }

    void theContentIsNeverSmallerThanTheTable_data()
    {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QSize>("result");
        const QSize frame(320, 400);
        // Against a 320x400 frame (area 128000): 320x300 (96000) and 400x100 (40000) give the
        // frame, while 320x500 (160000) and 100x2000 (200000) are kept whole. This fits a rule
        // that compares areas, not each side.
        QTest::newRow("shorter") << QSize(320, 300) << frame;
        QTest::newRow("taller") << QSize(320, 500) << QSize(320, 500);
        QTest::newRow("narrow but large in area") << QSize(100, 2000) << QSize(100, 2000);
        QTest::newRow("wide but small in area") << QSize(400, 100) << frame;
    }

    void theContentIsNeverSmallerThanTheTable()
    {
        QFETCH(QSize, content);
        QFETCH(QSize, result);
        QCOMPARE(MyTableView::contentSizeFor(content, QSize(320, 400)), result);
    }

    void aTableWithOneShortRowHasContentOfItsOwnSize()
    {
        MyTableView table;
        QStringListModel model(QStringList{QStringLiteral("one row")});
        table.setModel(&model);
        table.resize(320, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // A single short row is smaller than the view, so the content size is the 320x400 view
        // size; QTRY waits for layout.
        QTRY_COMPARE(table.contentSize(), QSize(320, 400));
    }

    void aRecordButtonRunsItsOperationsOnPressAndRelease()
    {
        Recorder button;
        button.setStartRecord("beginRecording");
        button.setEndRecord("finishRecording");
        QSignalSpy clicked(&button, &QPushButton::clicked);
        // The press runs the start operation and the release runs the end operation, and clicked
        // is expected not to be emitted.
        QTest::mousePress(&button, Qt::LeftButton);
        QTest::mouseRelease(&button, Qt::LeftButton);
        QCOMPARE(button.calls, QStringList({QStringLiteral("begin"), QStringLiteral("finish")}));
        QCOMPARE(clicked.count(), 0);

        button.setStartRecord("noSuchOperation");
        button.setEndRecord(QByteArray());
        // An unknown operation name is reported as unsupported, so the following click adds
        // nothing to calls.
        QVERIFY(!button.respondsToOperation("noSuchOperation"));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(button.calls.size(), 2);
    }

    void theCells()
    {
        ButtonCell buttonCell(QStringLiteral("ButtonCell"));
        // The cell's button is 300x44 with a 2.0 corner radius and a 0.5 border, and it has no
        // text even though the cell is built with a string.
        QCOMPARE(buttonCell.button()->geometry(), QRect(0, 0, 300, 44));
        QCOMPARE(buttonCell.button()->cornerRadius(), 2.0);
        QCOMPARE(buttonCell.button()->borderWidth(), 0.5);
        QVERIFY(buttonCell.button()->text().isEmpty());

        Cell cell;
        // The size is read before the first change, and each expected image is loaded at that same
        // size.
        const QSize side = cell.arrowImageView()->size();
        cell.changeArrowWithUp(true);
        QCOMPARE(cell.arrowImageView()->pixmap().toImage(), Images::image(QStringLiteral("UpAccessory.png"), side).toImage());
        cell.changeArrowWithUp(false);
        QCOMPARE(cell.arrowImageView()->pixmap().toImage(),
                 Images::image(QStringLiteral("DownAccessory.png"), side).toImage());
    }

    void swipesAndSegments()
    {
        // These cases fit a swipe needing at least 80 horizontal and at most 40 vertical: 79
        // across is too short, and 41 down is too steep.
        QCOMPARE(SwipeRecognizer::classify(QPoint(80, 40)), std::optional(SwipeRecognizer::Right));
        QCOMPARE(SwipeRecognizer::classify(QPoint(-90, -10)), std::optional(SwipeRecognizer::Left));
        QCOMPARE(SwipeRecognizer::classify(QPoint(79, 0)), std::nullopt);
        QCOMPARE(SwipeRecognizer::classify(QPoint(200, 41)), std::nullopt);

        SegmentedControl segments;
        segments.setItems({QStringLiteral("one"), QStringLiteral("two")});
        QSignalSpy changed(&segments, &SegmentedControl::valueChanged);
        segments.setSelectedSegmentIndex(0);
        QCOMPARE(changed.count(), 0);   // in code: not reported
        // The first click reports index 1. The second click on the already-selected segment
        // reports nothing.
        segments.segment(1)->click();
        segments.segment(1)->click();   // the selected one: nothing changes
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.constFirst().constFirst().toInt(), 1);
        QCOMPARE(segments.selectedSegmentIndex(), 1);
    }
};

VG_TEST(SpareViewsTest)
#include "SpareViewsTest.moc"
