/*
 * Opens the alarm detail screen through the screen factory with a sample alarm and checks its
 * seven label and value rows in order. It then checks the static helpers that turn JSON values and
 * a missing time into text. initTestCase registers the message screens first, so that create can
 * find the screen by name.
 */
#include "AlarmDetailInfoVC.h"
#include "GroupedTableView.h"
#include "MessageScreens.h"
#include "ScreenFactory.h"
#include "ScreenHost.h"
#include "ScreenTable.h"
#include "TableRowView.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QPointer>
#include <QTest>

class AlarmDetailInfoVCTest : public QObject
{
    Q_OBJECT

    static RepAlarmInfo alarm()
    {
        // Every field the screen shows is filled, so each of the seven rows has a value.
        RepAlarmInfo info;
        info.alarmTypeStr = QStringLiteral("Vibration alarm");
        info.serialNumber = QStringLiteral("860000000020001");
        info.gpsTime = QDateTime(QDate(2015, 3, 5), QTime(14, 7, 9));
        info.electricity = 80;
        info.signal = 100;
        info.lat = 22.5431;
        info.lng = 114.0579;
        return info;
    }

private Q_SLOTS:
    void initTestCase() { registerMessageScreens(); }

    void showsSevenLabelledValues()
    {
        Screen::setAnimationsEnabled(false);
        Screen *screen = ScreenFactory::create(ScreenName::kAlarmDetailInfoVC,
                                               {{ScreenArg::kAlarmInfo, QVariant::fromValue(alarm())}});
        // qobject_cast gives null if the factory built another type, and the QPointer turns null
        // if the screen is destroyed; either fails the check below.
        QPointer<AlarmDetailInfoVC> detail = qobject_cast<AlarmDetailInfoVC *>(screen);
        QVERIFY2(detail, "the alarm detail is registered");
        ScreenHost host(detail);
        // The table may appear only after the host shows the screen, so the check retries until it
        // does.
        QTRY_VERIFY(detail->tableView());

        const QStringList details{QStringLiteral("Vibration alarm"), QStringLiteral("860000000020001"),
                                  QStringLiteral("03/05/2015 14:07:09"), QStringLiteral("80%"),
                                  QStringLiteral("100%"), QStringLiteral("22.5431"), QStringLiteral("114.0579")};
        const QStringList keys{QStringLiteral("alarm_type"), QStringLiteral("serialnumber"), QStringLiteral("alarm_time"),
                               QStringLiteral("battery"), QStringLiteral("signal"), QStringLiteral("lat"),
                               QStringLiteral("lng")};
        // Labels come from Texts by key and values from the alarm; the time is written month, day,
        // year and then 24-hour time, and battery and signal get a percent sign.
        QCOMPARE(detail->tableView()->numberOfRows(0), 7);
        for (int row = 0; row < 7; ++row) {
            QCOMPARE(detail->tableView()->row(0, row)->text(), Texts::text(keys.at(row)));
            QCOMPARE(detail->tableView()->row(0, row)->detailText(), details.at(row));
        }
    }

    void numbersInShortestText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number") << QJsonValue(80) << QStringLiteral("80");
        QTest::newRow("fraction") << QJsonValue(22.5431) << QStringLiteral("22.5431");
        // 0.1 + 0.2 is not exactly 0.3 in binary, and the shortest text that reads back as the
        // same double needs 17 significant digits.
        QTest::newRow("shortest text that reads back the same number") << QJsonValue(0.1 + 0.2) << QStringLiteral("0.30000000000000004");
        QTest::newRow("negative") << QJsonValue(-33.8688) << QStringLiteral("-33.8688");
        QTest::newRow("text as it came") << QJsonValue(QStringLiteral("77")) << QStringLiteral("77");
        // Null gives a null QString rather than any number text.
        QTest::newRow("none") << QJsonValue(QJsonValue::Null) << QString();
    }

    void numbersInShortestText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(AlarmDetailInfoVC::numberText(value), text);
    }

    void missingTimeShowsNothing()
    {
        RepAlarmInfo info = alarm();
        info.gpsTime.reset();
        // Index 2 is the time row, the third key alarm_time; with no time it shows empty text.
        QCOMPARE(AlarmDetailInfoVC::detailText(info, 2), QString());
    }
};

VG_TEST(AlarmDetailInfoVCTest)
#include "AlarmDetailInfoVCTest.moc"
