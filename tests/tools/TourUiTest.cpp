#include "GroupedTableView.h"
#include "TableRowView.h"
#include "TestRegistry.h"
#include "TourPicture.h"
#include "TourUi.h"

#include <QTest>

namespace {

constexpr int kRowHeight = 44;

// A section of rows, as a screen builds its table again after an answer.
void rebuild(GroupedTableView &table, int rows)
{
    table.clear();
    const int section = table.addSection(QStringLiteral("Section"));
    for (int row = 0; row < rows; ++row) {
        auto *view = new TableRowView(TableRowView::Default, kRowHeight);
        view->setText(QStringLiteral("Row %1").arg(row));
        table.addRow(section, view);
    }
}

} // namespace

// A grouped table's rows count for the tour only once a picture shows them: a table rebuilt while it shows has
// its new rows hidden until a later turn of the loop, and a picture then has the bare ground.
class TourUiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupedRowsCountOnceShown()
    {
        GroupedTableView table;
        table.resize(320, 480);
        rebuild(table, 3);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTRY_COMPARE(TourUi::rowCount(&table), 3);

        rebuild(table, 4);
        QCOMPARE(TourUi::rowCount(&table), 0);
        QVERIFY(!TourPicture::isPainted(&table));

        QTRY_COMPARE(TourUi::rowCount(&table), 4);
        QVERIFY(TourPicture::isPainted(&table));
    }
};

VG_TEST(TourUiTest)
#include "TourUiTest.moc"
