#include "HelperSettings.h"
#include "LocalDates.h"
#include "ModalPopup.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "SettingsKeys.h"
#include "Singleton.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TimePickerView.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kSerial = QStringLiteral("868120145233604");

// The posts of the time-changed notification while it lives.
struct PostedTimes
{
    PostedTimes()
    {
        NotificationCenter::defaultCenter().addObserver(TimePickerView::kChangedStartTimeOrEndTime, &context,
                                                        [this](const Notification &posted) { list << posted; });
    }
    QObject context;
    QList<Notification> list;
};

// A picker shown in the shared popup over a window, as the replay panel shows it.
struct PopupFixture
{
    explicit PopupFixture(bool isStart)
    {
        Screen::setAnimationsEnabled(false);
        window.resize(320, 568);
        window.show();
        picker = new TimePickerView(QRect(0, 0, 300, 260), isStart);
        ModalPopup::shared()->showWithContentView(picker, false, &window);
    }
    ~PopupFixture()
    {
        ModalPopup::shared()->hideAnimated(false);
        Screen::setAnimationsEnabled(true);
    }
    QWidget window;
    QPointer<TimePickerView> picker;
};

QDateTime local(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

QDateTime wholeSecond(const QDateTime &at)
{
    return at.addMSecs(-at.time().msec());
}

// Whether the field shows the replay window's default at a moment between before and after, read back from its
// text as the field reads a stored one (in the second pass of a repeated hour, an hour before that moment).
bool showsTheDefaultOfAMomentBetween(bool isStart, const QDateTime &shown, const QDateTime &before,
                                     const QDateTime &after)
{
    for (QDateTime at = wholeSecond(before); at <= after; at = at.addSecs(1)) {
        const QString text = isStart ? Tool::readStartTime4Device(kSerial, at) : Tool::readEndTime4Device(kSerial, at);
        if (Tool::dateFromString(text) == shown)
            return true;
    }
    return false;
}

} // namespace

class TimePickerViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Singleton::shared().setLastSerialnumber(kSerial); }

    void opensOnTheStoredWindow_data()
    {
        QTest::addColumn<bool>("isStart");
        QTest::addColumn<QString>("stored");       // empty: nothing stored
        QTest::addColumn<QDateTime>("expected");     // invalid: that end's default
        QTest::newRow("stored start") << true << QStringLiteral("03/04/2015 10:20:30") << local(2015, 3, 4, 10, 20, 30);
        QTest::newRow("stored end") << false << QStringLiteral("12/31/2016 23:59:59") << local(2016, 12, 31, 23, 59, 59);
        QTest::newRow("no start stored") << true << QString() << QDateTime();
        QTest::newRow("no end stored") << false << QString() << QDateTime();
        QTest::newRow("unreadable start") << true << QStringLiteral("2015-03-04 10:20") << QDateTime();
        QTest::newRow("unreadable end") << false << QStringLiteral("yesterday") << QDateTime();
    }
    void opensOnTheStoredWindow()
    {
        QFETCH(bool, isStart);
        QFETCH(QString, stored);
        QFETCH(QDateTime, expected);
        const QString key = isStart ? SettingsKeys::startTimeKey(kSerial) : SettingsKeys::endTimeKey(kSerial);
        Helper::saveSettingValue(stored, key);

        const QDateTime before = QDateTime::currentDateTime();
        TimePickerView picker(QRect(0, 0, 300, 260), isStart);
        const QDateTime after = QDateTime::currentDateTime();
        const QDateTime shown = picker.datePicker()->dateTime();

        if (expected.isValid()) {
            QCOMPARE(shown, expected);
        } else if (stored.isEmpty()) {
            QVERIFY2(showsTheDefaultOfAMomentBetween(isStart, shown, before, after),
                     qPrintable(shown.toString(Qt::ISODate)));
        } else {
            // An unreadable text falls back to the moment the picker opened, not through a text.
            const qint64 shift = isStart ? -6 * 3600 : 0;
            const QDateTime earliest = wholeSecond(before).addSecs(shift);
            QVERIFY2(earliest <= shown && shown <= after.addSecs(shift), qPrintable(shown.toString(Qt::ISODate)));
        }
        QCOMPARE(picker.isStartTimeOrEndTime(), isStart);
        QCOMPARE(picker.titleLabel()->text(),
                 Texts::text(isStart ? QStringLiteral("select_start_time") : QStringLiteral("select_end_time")));
        Helper::saveSettingValue(QString(), key);
    }

    void donePostsTheWheelsDate_data()
    {
        QTest::addColumn<bool>("isStart");
        QTest::newRow("start") << true;
        QTest::newRow("end") << false;
    }
    void donePostsTheWheelsDate()
    {
        QFETCH(bool, isStart);
        PostedTimes posted;
        PopupFixture f(isStart);
        const QDateTime picked = local(2016, 5, 6, 7, 8, 9);
        f.picker->datePicker()->setDateTime(picked);

        QTest::mouseClick(f.picker->doneButton(), Qt::LeftButton);

        QCOMPARE(posted.list.size(), 1);
        QCOMPARE(posted.list.at(0).sender.data(), static_cast<QObject *>(f.picker.data()));
        QCOMPARE(posted.list.at(0).userInfo.value(TimePickerView::kIsStartKey).toBool(), isStart);
        QCOMPARE(posted.list.at(0).userInfo.value(TimePickerView::kNewDateKey).toDateTime(), picked);
        QVERIFY(!ModalPopup::shared()->isShowing());
        QTRY_VERIFY(f.picker.isNull());
    }

    void doneWithoutAChangePostsTheStartingValue()
    {
        Helper::saveSettingValue(QStringLiteral("03/04/2015 10:20:30"), SettingsKeys::startTimeKey(kSerial));
        PostedTimes posted;
        PopupFixture f(true);
        f.picker->didDone();
        QCOMPARE(posted.list.size(), 1);
        QCOMPARE(posted.list.at(0).userInfo.value(TimePickerView::kNewDateKey).toDateTime(), local(2015, 3, 4, 10, 20, 30));
        Helper::saveSettingValue(QString(), SettingsKeys::startTimeKey(kSerial));
    }

    void cancelPostsNothing()
    {
        PostedTimes posted;
        PopupFixture f(true);
        QTest::mouseClick(f.picker->cancelButton(), Qt::LeftButton);
        QVERIFY(posted.list.isEmpty());
        QVERIFY(!ModalPopup::shared()->isShowing());
    }

    // A picker in a container of its own leaves the shared popup, showing something else, alone.
    void otherHostsCloseThemselves()
    {
        PopupFixture f(true);
        auto *other = new QWidget;
        ModalPopup::shared()->showWithContentView(other, false, &f.window);
        TimePickerView picker(QRect(0, 0, 320, 260), false);
        QSignalSpy chosen(&picker, &TimePickerView::timeChosen);
        QSignalSpy cancelled(&picker, &TimePickerView::cancelled);
        picker.didDone();
        picker.didCancel();
        QVERIFY(ModalPopup::shared()->isShowing());
        QCOMPARE(ModalPopup::shared()->contentView(), other);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(cancelled.count(), 1);
    }

    void wheelLocale_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("locale");     // empty: the platform's
        QTest::newRow("en") << QStringList{QStringLiteral("en")} << QStringLiteral("en_US");
        QTest::newRow("zh-Hans") << QStringList{QStringLiteral("zh-Hans"), QStringLiteral("en")} << QStringLiteral("zh_CN");
        QTest::newRow("en-GB") << QStringList{QStringLiteral("en-GB"), QStringLiteral("en")} << QString();
        QTest::newRow("zh-Hant") << QStringList{QStringLiteral("zh-Hant")} << QString();
        QTest::newRow("fr") << QStringList{QStringLiteral("fr"), QStringLiteral("en")} << QString();
        QTest::newRow("bare machine") << QStringList{QStringLiteral("C")} << QString();
        QTest::newRow("nothing") << QStringList{} << QString();
    }
    void wheelLocale()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QString, locale);
        const auto chosen = TimePickerView::wheelLocale(preferred);
        QCOMPARE(chosen.has_value(), !locale.isEmpty());
        if (chosen)
            QCOMPARE(chosen->name(), locale);
    }
};

VG_TEST(TimePickerViewTest)
#include "TimePickerViewTest.moc"
