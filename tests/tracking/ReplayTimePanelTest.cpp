#include "DBManager.h"
#include "DatePickerView.h"
#include "LocalTimeZone.h"
#include "ModalPopup.h"
#include "NotificationCenter.h"
#include "Popover.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TimePickerView.h"
#include "TrackingFixture.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>

using namespace TrackingTest;

namespace {

// A shown host view and the serial number of a device without a stored window.
struct PanelHost
{
    PanelHost()
    {
        Singleton::shared().setLastSerialnumber(kFamilyCar);
        SettingsStore::instance().remove(SettingsKeys::startTimeKey(kFamilyCar));
        SettingsStore::instance().remove(SettingsKeys::endTimeKey(kFamilyCar));
        host.resize(320, 504);
        host.show();
    }
    ~PanelHost()
    {
        SettingsStore::instance().remove(SettingsKeys::startTimeKey(kFamilyCar));
        SettingsStore::instance().remove(SettingsKeys::endTimeKey(kFamilyCar));
        Singleton::shared().setLastSerialnumber(QString());
    }

    // The panel in a popover over the host, as the tracking screen shows it, opened at now.
    DatePickerView *open(const QDateTime &now = QDateTime::currentDateTime())
    {
        auto *panel = new DatePickerView(QRect(QPoint(0, 0), DatePickerView::kSize), QStringLiteral("Family Car"), now);
        popover = Popover::showAtPoint(QPoint(240, 40), &host, QStringLiteral("title"), panel, false);
        panel->watch(popover);
        return panel;
    }

    QWidget host;
    QPointer<Popover> popover;
};

void postChosenTime(bool isStart, const QDateTime &date)
{
    NotificationCenter::defaultCenter().post(TimePickerView::kChangedStartTimeOrEndTime, nullptr,
                                             {{TimePickerView::kIsStartKey, isStart}, {TimePickerView::kNewDateKey, date}});
}

} // namespace

// The replay time panel: its window, the chosen times, the time picker and its dismissal.
class ReplayTimePanelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A device without a stored window shows the six hours before the present, to the minute; in the second pass
    // of a repeated hour, six hours before the present's text as it reads back (the first pass).
    void defaultWindow_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("Shanghai") << QByteArray("Asia/Shanghai") << QDateTime(QDate(2026, 1, 14), QTime(2, 0), Qt::UTC)
                                  << "2026-01-14 04:00" << "2026-01-14 10:00";
        // New York, 7 November 2027: 01:00 to 02:00 twice.
        QTest::newRow("repeated hour, first pass") << QByteArray("America/New_York")
                                                   << QDateTime(QDate(2027, 11, 7), QTime(5, 30), Qt::UTC)
                                                   << "2027-11-06 19:30" << "2027-11-07 01:30";
        QTest::newRow("repeated hour, second pass") << QByteArray("America/New_York")
                                                    << QDateTime(QDate(2027, 11, 7), QTime(6, 30), Qt::UTC)
                                                    << "2027-11-06 19:30" << "2027-11-07 01:30";
    }
    void defaultWindow()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const LocalTimeZone pinned(zone.constData());
        PanelHost host;
        DatePickerView *panel = host.open(now);
        QCOMPARE(panel->lblStartTime()->text(), start);
        QCOMPARE(panel->lblEndTime()->text(), end);
        QCOMPARE(panel->titleLabel()->text(), Texts::text(QStringLiteral("device_format")).arg(QStringLiteral("Family Car")));
        QVERIFY(panel->isObservingTimes());
    }

    // A chosen time shows in its own label only and is saved at once as the device's window; an end
    // before the start is the tracking screen's to refuse, not the panel's.
    void chosenTime_data()
    {
        QTest::addColumn<bool>("isStart");
        QTest::newRow("start") << true;
        QTest::newRow("end") << false;
    }

    void chosenTime()
    {
        QFETCH(bool, isStart);
        PanelHost host;
        DatePickerView *panel = host.open();
        QLabel *own = isStart ? panel->lblStartTime() : panel->lblEndTime();
        QLabel *other = isStart ? panel->lblEndTime() : panel->lblStartTime();
        const QString otherText = other->text();
        const QDateTime chosen(QDate(2001, 2, 3), QTime(4, 5, 6));
        postChosenTime(isStart, chosen);
        QCOMPARE(own->text(), QStringLiteral("2001-02-03 04:05"));
        QCOMPARE(other->text(), otherText);
        const QString key = isStart ? SettingsKeys::startTimeKey(kFamilyCar) : SettingsKeys::endTimeKey(kFamilyCar);
        const QString otherKey = isStart ? SettingsKeys::endTimeKey(kFamilyCar) : SettingsKeys::startTimeKey(kFamilyCar);
        QCOMPARE(Helper::readSettingsByKey(key), std::optional<QString>(QStringLiteral("02/03/2001 04:05:06")));
        QCOMPARE(Helper::readSettingsByKey(otherKey), std::nullopt);
    }

    // The popover going away posts "DismissAllPopover" once; times chosen after that reach no panel.
    void dismissalPostsOnceAndStopsListening()
    {
        PanelHost host;
        int posts = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(DatePickerView::kDismissAllPopover, &context,
                                                        [&posts](const Notification &) { ++posts; });
        QPointer<DatePickerView> panel = host.open();
        postChosenTime(true, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
        host.popover->dismiss(false);
        host.popover->dismiss(false);
        QCOMPARE(posts, 1);
        postChosenTime(true, QDateTime(QDate(2011, 12, 13), QTime(14, 15, 16)));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::startTimeKey(kFamilyCar)),
                 std::optional<QString>(QStringLiteral("02/03/2001 04:05:06")));
        QTRY_VERIFY(!panel);
    }

    // A change button opens the time picker for its end of the window in the shared modal popup.
    void changeButtonsOpenTheTimePicker_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("isStart");
        QTest::newRow("start") << DatePickerView::kStartTag << true;
        QTest::newRow("end") << DatePickerView::kEndTag << false;
    }

    void changeButtonsOpenTheTimePicker()
    {
        QFETCH(int, tag);
        QFETCH(bool, isStart);
        PanelHost host;
        DatePickerView *panel = host.open();
        (tag == DatePickerView::kStartTag ? panel->btnUpdateStartTime() : panel->btnUpdateEndTime())->click();
        auto *picker = qobject_cast<TimePickerView *>(ModalPopup::shared()->contentView());
        QVERIFY(picker);
        QCOMPARE(picker->isStartTimeOrEndTime(), isStart);
        // Done posts the chosen time, which the panel takes.
        picker->datePicker()->setDateTime(QDateTime(QDate(2010, 1, 2), QTime(3, 4, 0)));
        picker->didDone();
        QCOMPARE((isStart ? panel->lblStartTime() : panel->lblEndTime())->text(), QStringLiteral("2010-01-02 03:04"));
        ModalPopup::shared()->hideAnimated(false);
    }

    // The tracking screen names the stored current device in its panel.
    void trackingScreenNamesTheStoredDevice()
    {
        TrackingFixture f(kFamilyCar, TrackingFixture::Host::Pushed, 1, true);
        MobileDeviceAndLocation stored;
        stored.Serialnumber = kFamilyCar;
        stored.DeviceName = QStringLiteral("Stored name");
        QVERIFY(DBManager::saveOrUpdataMobileDeviceDB(stored));
        f.launch();
        QTRY_VERIFY(f.track->datePickerView());
        QCOMPARE(f.track->datePickerView()->titleLabel()->text(),
                 Texts::text(QStringLiteral("device_format")).arg(QStringLiteral("Stored name")));
        QCOMPARE(f.track->replayPopover()->title(), Texts::text(QStringLiteral("select_play_back_duration")));
    }
};

VG_TEST(ReplayTimePanelTest)
#include "ReplayTimePanelTest.moc"
