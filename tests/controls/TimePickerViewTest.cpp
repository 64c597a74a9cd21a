/*
 * Tests a date-and-time picker opened for either the start or the end of a replay window for one
 * device serial. It checks the date the picker opens on, taken from the stored setting or from a
 * default at a given present time. It also checks what Done and Cancel post or emit, how the
 * shared modal popup closes, and which locale the wheels use. init names the serial before each
 * test, and each test that writes a setting clears it afterwards with an empty string. PostedTimes
 * records the posted notifications, and PopupFixture hosts a picker in the shared popup over a
 * window.
 */
#include "HelperSettings.h"
#include "LocalTimeZone.h"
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
        // context is given as the owner of the observer, and each notification posted under
        // kChangedStartTimeOrEndTime is appended to list.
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
        // Animations are disabled while the fixture is alive and turned back on in its destructor.
        Screen::setAnimationsEnabled(false);
        window.resize(320, 568);
        window.show();
        // The popup takes the picker. The QPointer turns null once the picker is deleted, which
        // donePostsTheWheelsDate checks after Done.
        picker = new TimePickerView(QRect(0, 0, 300, 260), isStart);
        ModalPopup::shared()->showWithContentView(picker, false, &window);
    }
    ~PopupFixture()
    {
        // The popup is hidden without animation so that the next test starts with no popup
        // showing.
        ModalPopup::shared()->hideAnimated(false);
        Screen::setAnimationsEnabled(true);
    }
    QWidget window;
    QPointer<TimePickerView> picker;
};

QDateTime local(int y, int mo, int d, int h, int mi, int s)
{
    // Builds the local time that the picker is expected to open on or post.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// The local time with its offset, which tells the two passes of a repeated hour apart.
QString withOffset(const QDateTime &at)
{
    const QDateTime local = at.toLocalTime();
    // Converting to an offset keeps that offset in the ISO text, for example "+08:00", so the two
    // passes of a repeated hour give different strings.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace

class TimePickerViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every settings key below is built from this serial, so the serial must be stored before each
    // test.
    void init() { Singleton::shared().setLastSerialnumber(kSerial); }

    void opensOnTheStoredWindow_data()
    {
        QTest::addColumn<bool>("isStart");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("expected");
        // Stored settings use month/day/year with seconds, so "03/04/2015 10:20:30" reads as 4
        // March 2015.
        QTest::newRow("stored start") << true << QStringLiteral("03/04/2015 10:20:30") << local(2015, 3, 4, 10, 20, 30);
        QTest::newRow("stored end") << false << QStringLiteral("12/31/2016 23:59:59") << local(2016, 12, 31, 23, 59, 59);
    }
    void opensOnTheStoredWindow()
    {
        QFETCH(bool, isStart);
        QFETCH(QString, stored);
        QFETCH(QDateTime, expected);
        const QString key = isStart ? SettingsKeys::startTimeKey(kSerial) : SettingsKeys::endTimeKey(kSerial);
        Helper::saveSettingValue(stored, key);
        TimePickerView picker(QRect(0, 0, 300, 260), isStart);
        QCOMPARE(picker.datePicker()->dateTime(), expected);
        QCOMPARE(picker.isStartTimeOrEndTime(), isStart);
        QCOMPARE(picker.titleLabel()->text(),
                 Texts::text(isStart ? QStringLiteral("select_start_time") : QStringLiteral("select_end_time")));
        // Saving an empty string clears the key, so later tests see nothing stored.
        Helper::saveSettingValue(QString(), key);
    }

    // Without a usable stored end the field opens on that end's default at the present. Nothing stored: the
    // replay window's default, whose start is six hours before its end as the end's text reads back (in the
    // second pass of a repeated hour, the first). A stored text that is no date: the present, or six hours before.
    void opensOnTheDefaultAtThePresent_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("isStart");
        QTest::addColumn<QString>("stored");     // empty: nothing stored
        QTest::addColumn<QString>("expected");
        // 02:00 UTC is 10:00 in Shanghai at +08:00. The end opens on that time and the start six
        // hours before it, at 04:00.
        const QDateTime shanghai = utc(2026, 1, 14, 2, 0);
        QTest::newRow("no start stored") << QByteArray("Asia/Shanghai") << shanghai << true << QString()
                                         << "2026-01-14T04:00:00+08:00";
        QTest::newRow("no end stored") << QByteArray("Asia/Shanghai") << shanghai << false << QString()
                                       << "2026-01-14T10:00:00+08:00";
        // A date in any other format counts as unreadable and falls back the same way as when
        // nothing is stored.
        QTest::newRow("unreadable start") << QByteArray("Asia/Shanghai") << shanghai << true
                                          << QStringLiteral("2015-03-04 10:20") << "2026-01-14T04:00:00+08:00";
        QTest::newRow("unreadable end") << QByteArray("Asia/Shanghai") << shanghai << false << QStringLiteral("yesterday")
                                        << "2026-01-14T10:00:00+08:00";
        // New York, 7 November 2027: 01:00 to 02:00 twice, first at -04:00, then at -05:00.
        for (const auto &[pass, now] :
             {std::pair{"first", utc(2027, 11, 7, 5, 30)}, std::pair{"second", utc(2027, 11, 7, 6, 30)}}) {
            // At 05:30 UTC the present is 01:30 -04:00, the first pass of the hour, and at 06:30
            // UTC it is 01:30 -05:00, the second pass. In both cases the end reads back as 01:30
            // -04:00, and the start is six hours earlier, 19:30 the day before.
            QTest::addRow("no start stored, repeated hour, %s pass", pass)
                << QByteArray("America/New_York") << now << true << QString() << "2027-11-06T19:30:00-04:00";
            QTest::addRow("no end stored, repeated hour, %s pass", pass)
                << QByteArray("America/New_York") << now << false << QString() << "2027-11-07T01:30:00-04:00";
        }
    }
    void opensOnTheDefaultAtThePresent()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(bool, isStart);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // The row's zone is pinned as the local zone, so the expected offsets do not depend on the
        // machine that runs the test.
        const LocalTimeZone pinned(zone.constData());
        const QString key = isStart ? SettingsKeys::startTimeKey(kSerial) : SettingsKeys::endTimeKey(kSerial);
        Helper::saveSettingValue(stored, key);
        // initialDate takes the present as an argument, so each row fixes the present instead of
        // reading the clock.
        QCOMPARE(withOffset(TimePickerView::initialDate(isStart, kSerial, now)), expected);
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

        // A real click on the Done button checks that the button is wired to the posting, not only
        // that didDone posts.
        QTest::mouseClick(f.picker->doneButton(), Qt::LeftButton);

        QCOMPARE(posted.list.size(), 1);
        // The notification names the picker as sender and carries whether it is for the start,
        // along with the date on the wheels.
        QCOMPARE(posted.list.at(0).sender.data(), static_cast<QObject *>(f.picker.data()));
        QCOMPARE(posted.list.at(0).userInfo.value(TimePickerView::kIsStartKey).toBool(), isStart);
        QCOMPARE(posted.list.at(0).userInfo.value(TimePickerView::kNewDateKey).toDateTime(), picked);
        QVERIFY(!ModalPopup::shared()->isShowing());
        // The picker is not deleted at once, so the test polls until the guarded pointer clears.
        QTRY_VERIFY(f.picker.isNull());
    }

    void doneWithoutAChangePostsTheStartingValue()
    {
        Helper::saveSettingValue(QStringLiteral("03/04/2015 10:20:30"), SettingsKeys::startTimeKey(kSerial));
        PostedTimes posted;
        PopupFixture f(true);
        // With the wheels untouched, Done posts the date the picker opened on, which here is the
        // stored start.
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
        // Cancel closes the popup and posts nothing.
        QVERIFY(posted.list.isEmpty());
        QVERIFY(!ModalPopup::shared()->isShowing());
    }

    // A picker in a container of its own leaves the shared popup, showing something else, alone.
    void otherHostsCloseThemselves()
    {
        PopupFixture f(true);
        auto *other = new QWidget;
        // The shared popup now shows other. The picker below is a separate widget that is never
        // put into the popup.
        ModalPopup::shared()->showWithContentView(other, false, &f.window);
        TimePickerView picker(QRect(0, 0, 320, 260), false);
        QSignalSpy chosen(&picker, &TimePickerView::timeChosen);
        QSignalSpy cancelled(&picker, &TimePickerView::cancelled);
        picker.didDone();
        picker.didCancel();
        QVERIFY(ModalPopup::shared()->isShowing());
        QCOMPARE(ModalPopup::shared()->contentView(), other);
        // Each call still emits its signal, so a picker's own container can close it.
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(cancelled.count(), 1);
    }

    void wheelLocale_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("locale");     // empty: the platform's
        // Only the "en" and "zh-Hans" rows choose a wheel locale. Every other list, including
        // "en-GB", "C" and an empty list, yields none, which leaves the platform's locale.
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
        // The result has a value exactly when the row names a locale.
        QCOMPARE(chosen.has_value(), !locale.isEmpty());
        if (chosen)
            QCOMPARE(chosen->name(), locale);
    }
};

VG_TEST(TimePickerViewTest)
#include "TimePickerViewTest.moc"
