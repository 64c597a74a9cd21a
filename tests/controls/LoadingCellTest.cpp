/*
 * Tests Helper::getLoadMoreCell, which creates or reuses a LoadingCell row for a table. The row's
 * label text is chosen from Texts by loading state and drawn in the given colour, and its spinner
 * turns and shows only while loading. Its size and layout follow the table's width and the given
 * height. One cell, named "loadingCell", is kept per table and updated in place when it is asked
 * for again.
 */
#include "HelperViews.h"
#include "LoadingCell.h"
#include "Spinner.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

class LoadingCellTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void states_data()
    {
        QTest::addColumn<bool>("isLoading");
        QTest::addColumn<bool>("isLoadOver");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("turning");
        // State table: "all loaded" wins over "loading" when both flags are set, as the last row
        // shows.
        QTest::newRow("more to load") << false << false << QStringLiteral("PullToLoadMore") << false;
        QTest::newRow("loading") << true << false << QStringLiteral("LoadingText") << true;
        QTest::newRow("all loaded") << false << true << QStringLiteral("AllLoaded") << false;
        QTest::newRow("all loaded wins") << true << true << QStringLiteral("AllLoaded") << false;
    }
    void states()
    {
        QFETCH(bool, isLoading);
        QFETCH(bool, isLoadOver);
        QFETCH(QString, key);
        QFETCH(bool, turning);
        QWidget table;
        table.resize(320, 400);
        // The text argument never shows; the label text comes from Texts according to the state.
        LoadingCell *cell = Helper::getLoadMoreCell(&table, QStringLiteral("not shown"), isLoading, isLoadOver,
                                                    QColor(Qt::red), 44);
        QVERIFY(cell);
        // Guards against a missing text, which would make the next comparison pass with two empty
        // strings.
        QVERIFY(!Texts::text(key).isEmpty());
        QCOMPARE(cell->lbl()->text(), Texts::text(key));
        QCOMPARE(cell->lbl()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(cell->loading()->isAnimating(), turning);
        // isVisibleTo checks the spinner's hidden state relative to the cell, which does not
        // depend on the unshown table.
        QCOMPARE(cell->loading()->isVisibleTo(cell), turning);
    }

    // The row follows the table's width; a table of the design width keeps the spinner where the row has it.
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("spinnerX");
        // At 320 wide the label uses 21 px and the spinner sits at x 70; the other widths use 15
        // px with the spinner 30 px from the right edge, at 414 − 30 = 384 and 300 − 30 = 270.
        QTest::newRow("design width") << 320 << 44.0 << 21 << 70;
        QTest::newRow("wider table") << 414 << 50.0 << 15 << 384;
        QTest::newRow("narrower table") << 300 << 60.0 << 15 << 270;
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(qreal, height);
        QFETCH(int, pixelSize);
        QFETCH(int, spinnerX);
        QWidget table;
        table.resize(width, 500);
        LoadingCell *cell = Helper::getLoadMoreCell(&table, {}, true, false, Qt::black, height);
        // The height is a qreal truncated to whole pixels for the cell size.
        QCOMPARE(cell->size(), QSize(width, int(height)));
        QCOMPARE(cell->lbl()->font().pixelSize(), pixelSize);
        QVERIFY(cell->lbl()->font().bold());
        // Centres are compared within 1 px to allow for integer rounding of the geometry.
        QVERIFY(qAbs(cell->lbl()->geometry().center().x() - width / 2) <= 1);
        QVERIFY(qAbs(cell->lbl()->geometry().center().y() - int(height) / 2) <= 1);
        QVERIFY(qAbs(cell->loading()->geometry().center().x() - spinnerX) <= 1);
        QVERIFY(qAbs(cell->loading()->geometry().center().y() - int(height) / 2) <= 1);
    }

    // One row per table, also once an item view has taken it into its viewport.
    void reusedPerTable()
    {
        QTableWidget table(3, 1);
        table.resize(320, 400);
        LoadingCell *cell = Helper::getLoadMoreCell(&table, {}, false, false, Qt::black, 44);
        QCOMPARE(cell->objectName(), QStringLiteral("loadingCell"));
        // setCellWidget reparents the cell into the table's viewport; the next call must still
        // find it there.
        table.setCellWidget(2, 0, cell);
        // Asking again returns the same cell, with its text updated to the new loading state.
        QCOMPARE(Helper::getLoadMoreCell(&table, {}, true, false, Qt::black, 44), cell);
        QCOMPARE(cell->lbl()->text(), Texts::text(QStringLiteral("LoadingText")));

        QTableWidget other(1, 1);
        QVERIFY(Helper::getLoadMoreCell(&other, {}, false, false, Qt::black, 44) != cell);
        // A null table gives a null cell.
        QCOMPARE(Helper::getLoadMoreCell(nullptr, {}, false, false, Qt::black, 44), nullptr);
    }
};

VG_TEST(LoadingCellTest)
#include "LoadingCellTest.moc"
