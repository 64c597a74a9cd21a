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
        QTest::newRow("state 1 is offline") << QJsonValue("car") << QJsonValue(1) << QJsonValue("2014/01/02 10:20:30")
                                            << offline << QStringLiteral("2014/01/02 10:20");
        QTest::newRow("state text 1") << QJsonValue("car") << QJsonValue("1") << QJsonValue("x") << offline << QStringLiteral("x");
        QTest::newRow("state 0") << QJsonValue("car") << QJsonValue(0) << QJsonValue("abc") << online << QString();
        QTest::newRow("state 2") << QJsonValue("car") << QJsonValue(2) << QJsonValue("ab") << online << QStringLiteral("ab");
        QTest::newRow("no state, no time") << QJsonValue("car") << QJsonValue() << QJsonValue() << online << QString();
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
        QCOMPARE(DeviceCell::data(row, DeviceCell::DeviceRole).value<MobileDeviceAndLocation>(), row);
        QCOMPARE(DeviceCell::data(row, Qt::DisplayRole).toString(), DeviceCell::firstLabelText(row));
        QVERIFY(!DeviceCell::data(row, Qt::DecorationRole).isValid());
    }

    // The delegate paints the row's lines, or the model's own where it gives them (the OBD list's name line).
    void paintsTheModelsLines()
    {
        const MobileDeviceAndLocation row = device(QStringLiteral("car"), 1, QStringLiteral("2014/01/02 10:20:30"));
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

        option.state |= QStyle::State_Selected;
        QCOMPARE(render([&](QPainter &p) { cell.paint(&p, option, model.index(0, 0)); }), render([&](QPainter &p) {
                     cell.paintRow(&p, option.rect, DeviceCell::firstLabelText(row), DeviceCell::secondLabelText(row),
                                   DeviceCell::thirdLabelText(row), true);
                 }));
    }

    // Rows of 80 px as wide as the list, so a list view needs no horizontal scroll bar.
    void uniformRowsInAListView()
    {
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
