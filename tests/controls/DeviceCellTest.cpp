/*
 * Tests DeviceCell, the item delegate that draws a device row as three lines of text. The static
 * label builders make the name-and-state line, the address line and the last-location line from a
 * MobileDeviceAndLocation. data() maps roles onto those lines and onto the row itself. paint() is
 * checked pixel for pixel against paintRow(): it uses line texts that the model gives through the
 * line roles in place of its own. It draws the selected look for State_Selected or CurrentRole,
 * and shortens a long first line with an ellipsis while keeping the "name:" prefix and the state.
 * A final test checks row height and width inside a QListView.
 */
#include "DeviceCell.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

namespace {

// The name, the state and the time are JSON values so that rows can feed numbers, text or nothing.
// The address carries markup so the tests can check that it comes back unchanged.
MobileDeviceAndLocation device(const QJsonValue &name, const QJsonValue &onlineState, const QJsonValue &gpsTime)
{
    MobileDeviceAndLocation row;
    row.Serialnumber = QStringLiteral("868120145233604");
    row.DeviceName = name;
    row.deviceOnlineState = onlineState;
    row.GpsTime = gpsTime;
    row.Address = QStringLiteral("<i>Road 1</i>");
    return row;
}

QImage render(const std::function<void(QPainter &)> &paint)
{
    // Every render uses the same size, format and transparent fill, so two images compare equal
    // only when the drawing matches.
    QImage image(320, DeviceCell::kRowHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

} // namespace

class DeviceCellTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QJsonValue>("onlineState");
        QTest::addColumn<QJsonValue>("gpsTime");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("fixTime");
        const QString online = Texts::text(QStringLiteral("online"));
        const QString offline = Texts::text(QStringLiteral("offline"));
        // Only state 1, as a number or as text, reads as offline; 0, 2 and no state all read as
        // online. The fix time loses its last three characters when it has at least three:
        // "2014/01/02 10:20:30" becomes "2014/01/02 10:20", "abc" becomes empty, and "ab" and "x"
        // stay as they are.
        QTest::newRow("state 1 is offline") << QJsonValue("car") << QJsonValue(1) << QJsonValue("2014/01/02 10:20:30")
                                            << offline << QStringLiteral("2014/01/02 10:20");
        QTest::newRow("state text 1") << QJsonValue("car") << QJsonValue("1") << QJsonValue("x") << offline << QStringLiteral("x");
        QTest::newRow("state 0") << QJsonValue("car") << QJsonValue(0) << QJsonValue("abc") << online << QString();
        QTest::newRow("state 2") << QJsonValue("car") << QJsonValue(2) << QJsonValue("ab") << online << QStringLiteral("ab");
        QTest::newRow("no state, no time") << QJsonValue("car") << QJsonValue() << QJsonValue() << online << QString();
        // The name "%1 %2" must come out literally, so the name is not used as an argument format.
        QTest::newRow("markers in the name") << QJsonValue("%1 %2") << QJsonValue(0) << QJsonValue("12:00:00") << online
                                             << QStringLiteral("12:00");
    }
    void lines()
    {
        QFETCH(QJsonValue, name);
        QFETCH(QJsonValue, onlineState);
        QFETCH(QJsonValue, gpsTime);
        QFETCH(QString, state);
        QFETCH(QString, fixTime);
        const MobileDeviceAndLocation row = device(name, onlineState, gpsTime);

        QCOMPARE(DeviceCell::firstLabelText(row),
                 Texts::text(QStringLiteral("name")) + QLatin1Char(':') + name.toString() + QStringLiteral(" (") + state
                     + QLatin1Char(')'));
        QCOMPARE(DeviceCell::secondLabelText(row), QStringLiteral("<i>Road 1</i>"));
        QCOMPARE(DeviceCell::thirdLabelText(row), Texts::text(QStringLiteral("last_location_format")).arg(fixTime));
        // DeviceRole gives back the whole row, DisplayRole gives the first line, and
        // DecorationRole gives nothing.
        QCOMPARE(DeviceCell::data(row, DeviceCell::DeviceRole).value<MobileDeviceAndLocation>(), row);
        QCOMPARE(DeviceCell::data(row, Qt::DisplayRole).toString(), DeviceCell::firstLabelText(row));
        QVERIFY(!DeviceCell::data(row, Qt::DecorationRole).isValid());
    }

    // The delegate paints the row's lines, or the model's own where it gives them (the OBD list's name line).
    void paintsTheModelsLines()
    {
        const MobileDeviceAndLocation row = device(QStringLiteral("car"), 1, QStringLiteral("2014/01/02 10:20:30"));
        // Both rows carry the device. Row 1 also carries its own first line and CurrentRole, so it
        // must be drawn with that text and in the selected look.
        QStandardItemModel model(2, 1);
        for (int r = 0; r < 2; ++r)
            model.setData(model.index(r, 0), DeviceCell::data(row, DeviceCell::DeviceRole), DeviceCell::DeviceRole);
        model.setData(model.index(1, 0), QStringLiteral("Name: car"), DeviceCell::FirstLineRole);
        model.setData(model.index(1, 0), true, DeviceCell::CurrentRole);

        DeviceCell cell;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 320, DeviceCell::kRowHeight);
        const QImage plain = render([&](QPainter &p) { cell.paint(&p, option, model.index(0, 0)); });
        const QImage current = render([&](QPainter &p) { cell.paint(&p, option, model.index(1, 0)); });

        QCOMPARE(plain, render([&](QPainter &p) {
                     cell.paintRow(&p, option.rect, DeviceCell::firstLabelText(row), DeviceCell::secondLabelText(row),
                                   DeviceCell::thirdLabelText(row), false);
                 }));
        QCOMPARE(current, render([&](QPainter &p) {
                     cell.paintRow(&p, option.rect, QStringLiteral("Name: car"), DeviceCell::secondLabelText(row),
                                   DeviceCell::thirdLabelText(row), true);
                 }));
        // The selected look is another background than the normal one.
        QVERIFY(plain.pixel(300, 5) != current.pixel(300, 5));

        // State_Selected on the plain row must give the same image as paintRow with its last
        // argument true, so selection and CurrentRole share one look.
        option.state |= QStyle::State_Selected;
        QCOMPARE(render([&](QPainter &p) { cell.paint(&p, option, model.index(0, 0)); }), render([&](QPainter &p) {
                     cell.paintRow(&p, option.rect, DeviceCell::firstLabelText(row), DeviceCell::secondLabelText(row),
                                   DeviceCell::thirdLabelText(row), true);
                 }));
    }

    // On a 320 px list a long name gives way; "name:" and the state stay readable.
    void longNameKeepsItsState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("onlineState");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("short") << QStringLiteral("car") << 0 << false;
        QTest::newRow("long, online") << QStringLiteral("Company delivery van number twelve of the north depot") << 0 << true;
        QTest::newRow("long, offline") << QStringLiteral("Company delivery van number twelve of the north depot") << 1 << true;
        QTest::newRow("long chinese") << QStringLiteral("北京市朝阳区物流公司第十二号送货车辆") << 0 << true;
        QTest::newRow("long with markers") << QStringLiteral("%1 %2 %3 delivery van of the north depot, spare") << 0 << true;
    }
    void longNameKeepsItsState()
    {
        QFETCH(QString, name);
        QFETCH(int, onlineState);
        QFETCH(bool, shortened);
        const MobileDeviceAndLocation row = device(name, onlineState, QStringLiteral("2014/01/02 10:20:30"));
        // As the device list's model answers.
        QStandardItemModel model(1, 1);
        for (int role : {int(DeviceCell::DeviceRole), int(DeviceCell::FirstLineRole), int(DeviceCell::SecondLineRole),
                         int(DeviceCell::ThirdLineRole)})
            model.setData(model.index(0, 0), DeviceCell::data(row, role), role);

        DeviceCell cell;
        // shownLines gives the lines that paint draws, after any shortening.
        const QString first = cell.shownLines(model.index(0, 0)).first();
        const QString state = Texts::text(QLatin1String(onlineState == 1 ? "offline" : "online"));
        QVERIFY2(first.endsWith(QStringLiteral(" (%1)").arg(state)), qPrintable(first));
        QVERIFY2(first.startsWith(Texts::text(QStringLiteral("name")) + QLatin1Char(':')), qPrintable(first));
        // U+2026 is the ellipsis; it appears exactly when the name had to give way.
        QCOMPARE(first.contains(QChar(0x2026)), shortened);
        if (!shortened)
            QCOMPARE(first, DeviceCell::firstLabelText(row));
        QFont font;
        font.setPixelSize(16);
        // The shortened line must fit within 248 px at a pixel size of 16.
        QVERIFY(QFontMetrics(font).horizontalAdvance(first) <= 248);
        // What is painted is that text.
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 320, DeviceCell::kRowHeight);
        const QStringList lines = cell.shownLines(model.index(0, 0));
        QCOMPARE(render([&](QPainter &p) { cell.paint(&p, option, model.index(0, 0)); }), render([&](QPainter &p) {
                     cell.paintRow(&p, option.rect, first, lines.at(1), lines.at(2), false);
                 }));
    }

    // A text of the model's own is shortened as a whole.
    void ownFirstLineIsShortenedWhole()
    {
        QStandardItemModel model(1, 1);
        // There is no device here, only a 200-character first line. With no state part to keep,
        // the text is cut at its end with the ellipsis.
        model.setData(model.index(0, 0), QString(200, QLatin1Char('x')), DeviceCell::FirstLineRole);
        DeviceCell cell;
        const QString first = cell.shownLines(model.index(0, 0)).first();
        QVERIFY(first.endsWith(QChar(0x2026)));
        QVERIFY(first.size() < 200);
    }

    // Rows of 80 px as wide as the list, so a list view needs no horizontal scroll bar.
    void uniformRowsInAListView()
    {
        // The model's items hold no data, yet every row must still be the same height: the first
        // and the 5000th row are 4999 × 80 px apart.
        QStandardItemModel model(5000, 1);
        QListView list;
        list.setUniformItemSizes(true);
        list.setItemDelegate(new DeviceCell(&list));
        list.setModel(&model);
        list.resize(320, 480);
        list.show();
        QCOMPARE(list.visualRect(model.index(4999, 0)).top() - list.visualRect(model.index(0, 0)).top(), 4999 * 80);
        QCOMPARE(list.visualRect(model.index(0, 0)).width(), list.viewport()->width());
        QVERIFY(!list.horizontalScrollBar()->isVisible());
    }
};

VG_TEST(DeviceCellTest)
#include "DeviceCellTest.moc"
