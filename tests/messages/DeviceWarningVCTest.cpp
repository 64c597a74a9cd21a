/*
 * Tests the device-warning message tab: how it lists conversations from the local store, deletes a
 * peer by edit mode or by swipe, opens a conversation, and polls the service for new messages.
 * Most tests build a TabFixture, script the simulator's answer to the PopManyQueryMessage poll,
 * and then show the tab, which starts a poll. pollFinished carries the number of messages one poll
 * stored, or -1 when it failed, and tests wait on it before they check the store, the list and the
 * poll timer. The store-only tests use MessagesFixture directly and call MessageInbox and
 * DBManager without any screen.
 */
#include "MessagesFixture.h"

#include "ConversationListModel.h"
#include "DeviceWarnCell.h"
#include "DeviceWarningVC.h"
#include "FaultRows.h"
#include "LocalTimeZone.h"
#include "MessageInfoVC.h"
#include "MessageScreens.h"
#include "NavigationItem.h"
#include "ScreenHost.h"
#include "SessionEpoch.h"
#include "TabBarController.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace MessagesTest;
using namespace std::chrono_literals;

namespace {

// The message tab as the fourth tab of a main interface, in the application's navigation controller.
struct TabFixture : MessagesFixture
{
    // The default account is the one the poll tests queue messages for; tests that fill the store
    // themselves pass "demo".
    explicit TabFixture(const QString &account = QStringLiteral("fleet-east"))
        : MessagesFixture(account)
    {
        tab = new DeviceWarningVC;
        // The tests below expect 200 ms before the next poll after a good answer and 100 ms after
        // a failed one; short values keep each wait short.
        tab->setPollIntervals(200ms, 100ms);
        tabs = new TabBarController;
        // Three plain screens come first, so index 3 selects the tab and index 0 leaves it; the
        // tests switch between them to start and stop polling.
        tabs->setViewControllers({new Screen, new Screen, new Screen, tab});
        host.setRoot(tabs);
    }

    void show()
    {
        // Selecting before showing makes the tab the visible one from the moment the host appears,
        // so its first poll goes out on show.
        tabs->setSelectedIndex(3);
        host.show();
    }

    // Counts every poll request the simulator has recorded, which shows whether leaving and
    // returning started a second poll.
    int polls() { return int(sim().requestsFor(QStringLiteral("PopManyQueryMessage")).size()); }

    QStringList peers() const
    {
        QStringList names;
        // Names are taken in the tab's row order, so comparing the lists also checks the order.
        for (const UserMessageList &row : tab->messages())
            names.append(row.from.toString());
        return names;
    }

    void tapRow(int row)
    {
        // Taps the centre of the row's cell in column 0, as a finger would.
        const QRect rect = tab->tableView()->visualRect(tab->model()->index(row, 0));
        QTest::mouseClick(tab->tableView()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    ScreenHost host;
    // A QPointer, so a tab deleted together with the navigation reads as null instead of dangling.
    QPointer<DeviceWarningVC> tab;
    QPointer<TabBarController> tabs;
};

} // namespace

class DeviceWarningVCTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerMessageScreens(); }

    void emptyStoreShowsOneRowThatDoesNothing()
    {
        TabFixture f;
        // A nullD answer means nothing is waiting: the poll stores 0 messages and leaves the list
        // as the store has it.
        f.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), SimFault::nullD());
        f.show();
        // An empty store still gives one row, which holds the no_alarm_message text.
        QCOMPARE(f.tab->model()->rowCount(), 1);
        QCOMPARE(f.tab->model()->index(0).data().toString(), Texts::text(QStringLiteral("no_alarm_message")));
        // Tapping the placeholder and deleting it must both do nothing: no conversation is pushed
        // and the row stays.
        f.tapRow(0);
        f.tab->commitDelete(0);
        QCOMPARE(f.host.nav->viewControllers().size(), 1);
        QCOMPARE(f.tab->model()->rowCount(), 1);
        // The tab's own title and the title the tab bar shows in its navigation item are two
        // different texts.
        QCOMPARE(f.tab->title(), Texts::text(QStringLiteral("device_alarm")));
        QCOMPARE(f.tabs->navigationItem()->title(), Texts::text(QStringLiteral("message")));
    }

    void rowsNewestFirstAndDeleteOnePeer()
    {
        TabFixture f(QStringLiteral("demo"));
        const QString user = QStringLiteral("demo");
        // Rows are grouped by peer in either direction: demo's own message to alpha counts for
        // alpha's row.
        for (const UserMessageQuery &m :
             {MessagesFixture::message(QStringLiteral("a1"), QStringLiteral("alpha"), user, 3, kMorning, QStringLiteral("old")),
              MessagesFixture::message(QStringLiteral("b1"), QStringLiteral("beta"), user, 3, kMorning.addSecs(60), QStringLiteral("newer")),
              MessagesFixture::message(QStringLiteral("a2"), user, QStringLiteral("alpha"), 3, kMorning.addSecs(120), QStringLiteral("newest"))})
            QVERIFY(MessageInbox::storeMessage(m));
        f.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), SimFault::nullD());
        f.show();
        // alpha comes first because its newest message, at 120 s, is later than beta's at 60 s.
        QCOMPARE(f.peers(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
        // The row shows the text of the peer's latest message, whichever side sent it.
        QCOMPARE(f.tab->model()->index(0).data(ConversationListModel::ContextRole).toString(), QStringLiteral("newest"));

        // Deleting row 0 removes every message with alpha in both directions and its list row,
        // while beta's message and row stay.
        f.tab->commitDelete(0);
        QCOMPARE(f.peers(), QStringList{QStringLiteral("beta")});
        QVERIFY(DBManager::selectUserMessageQueryByUserName(user, QStringLiteral("alpha")).isEmpty());
        QCOMPARE(DBManager::selectUserMessageQueryByUserName(user, QStringLiteral("beta")).size(), 1);
        QCOMPARE(DBManager::selectUserMessageListByUserName(user).size(), 1);
    }

    void editModeAndSwipeOfferDelete()
    {
        TabFixture f(QStringLiteral("demo"));
        const QString user = QStringLiteral("demo");
        for (const UserMessageQuery &m :
             {MessagesFixture::message(QStringLiteral("a1"), QStringLiteral("alpha"), user, 3, kMorning, QStringLiteral("hi")),
              MessagesFixture::message(QStringLiteral("b1"), QStringLiteral("beta"), user, 3, kMorning.addSecs(60), QStringLiteral("hey"))})
            QVERIFY(MessageInbox::storeMessage(m));
        f.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), SimFault::nullD());
        f.show();
        // beta's message is 60 s later than alpha's, so beta's row comes first.
        QCOMPARE(f.peers(), (QStringList{QStringLiteral("beta"), QStringLiteral("alpha")}));

        // A finger drawn to the left across the second row offers that row alone, and opens nothing.
        QWidget *viewport = f.tab->tableView()->viewport();
        const QRect second = f.tab->tableView()->visualRect(f.tab->model()->index(1));
        // A drag from x 260 to x 150 that drifts 5 px down still counts as a swipe and not as a
        // tap, so no conversation opens.
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(260, second.center().y()));
        QTest::mouseMove(viewport, QPoint(200, second.center().y() + 3));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(150, second.center().y() + 5));
        QVERIFY(f.tab->cell()->offersDelete(1));
        QVERIFY(!f.tab->cell()->offersDelete(0));
        QCOMPARE(f.host.nav->viewControllers().size(), 1);
        // The delete area of the swiped second row removes alpha, the peer in that row.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, DeviceWarnCell::deleteRect(second).center());
        QCOMPARE(f.peers(), QStringList{QStringLiteral("beta")});

        QVERIFY(f.tab->editButton());
        // The button acts when pressed, before any release.
        QTest::mousePress(f.tab->editButton(), Qt::LeftButton);
        // Edit mode starts on the press; the release after it must not switch it off again.
        QVERIFY(f.tab->isEditing());
        QTest::mouseRelease(f.tab->editButton(), Qt::LeftButton);
        QVERIFY(f.tab->isEditing());
        // In edit mode each row offers delete, here the one row left.
        QVERIFY(f.tab->cell()->offersDelete(0));
        const QRect row = f.tab->tableView()->visualRect(f.tab->model()->index(0));
        QTest::mouseClick(f.tab->tableView()->viewport(), Qt::LeftButton, {}, DeviceWarnCell::deleteRect(row).center());
        QCOMPARE(f.peers(), QStringList());
        QCOMPARE(f.host.nav->viewControllers().size(), 1);
    }

    // Types 1 and 2 open the conversation without the input bar; types 3 to 5 show it.
    void opensConversationWithOrWithoutInputBar_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("toolBarHidden");
        QTest::newRow("type 1") << 1 << true;
        QTest::newRow("type 2") << 2 << true;
        QTest::newRow("type 3") << 3 << false;
        QTest::newRow("type 4") << 4 << false;
        QTest::newRow("type 5") << 5 << false;
    }

    void opensConversationWithOrWithoutInputBar()
    {
        QFETCH(int, type);
        QFETCH(bool, toolBarHidden);
        TabFixture f(QStringLiteral("demo"));
        QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("s1"), QStringLiteral("System"),
                                                                   QStringLiteral("demo"), type, kMorning,
                                                                   QStringLiteral("alarm"), QStringLiteral("x"))));
        f.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), SimFault::nullD());
        f.show();
        f.tapRow(0);
        // QTRY because the conversation is pushed only after the tap has been handled.
        QTRY_COMPARE(f.host.nav->viewControllers().size(), 2);
        auto *conversation = qobject_cast<MessageInfoVC *>(f.host.nav->topViewController());
        QVERIFY(conversation);
        QCOMPARE(conversation->toolBarHidden(), toolBarHidden);
        QCOMPARE(conversation->currentRelativeUser().from.toString(), QStringLiteral("System"));
        QCOMPARE(conversation->toolBarView()->isVisible(), !toolBarHidden);
        // When the input bar shows, the table gives up 44 points of the screen's height to it;
        // when hidden, it takes the full height.
        QCOMPARE(conversation->tableView()->height(), conversation->height() - (toolBarHidden ? 0 : 44));
    }

    void pollStoresMessagesInAnswerOrder()
    {
        TabFixture f;
        const QString account = QStringLiteral("fleet-east");
        // Three messages one minute apart, queued oldest first, which is the order the simulator
        // answers them in.
        for (int i = 1; i <= 3; ++i) {
            MessageOperations::Message m;
            m.from = QStringLiteral("dispatch");
            m.context = QStringLiteral("message %1").arg(i);
            m.createTime = kMorning.toUTC().addSecs(i * 60);
            MessageOperations::queueMessage(f.sim(), account, m);
        }
        QSignalSpy finished(f.tab, &DeviceWarningVC::pollFinished);
        f.show();
        QVERIFY(finished.wait());
        // The first argument of the first pollFinished is the number of messages stored: all 3.
        QCOMPARE(finished.first().first().toInt(), 3);
        const QList<UserMessageQuery> stored = DBManager::selectUserMessageQueryByUserName(account, QStringLiteral("dispatch"));
        QCOMPARE(stored.size(), 3);
        // They are stored in answer order, each under the account that polled.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(stored.at(i).context.toString(), QStringLiteral("message %1").arg(i + 1));
            QCOMPARE(stored.at(i).userName.toString(), account);
        }
        QCOMPARE(f.peers(), QStringList{QStringLiteral("dispatch")});
        // The list row shows the last message of the answer, the newest.
        QCOMPARE(f.tab->messages().first().context.toString(), QStringLiteral("message 3"));
        // The poll was the plain one: no body, the session the client held.
        const RecordedRequest poll = f.sim().requestsFor(QStringLiteral("PopManyQueryMessage")).first();
        QCOMPARE(poll.body, QByteArray());
        QCOMPARE(QString::fromUtf8(poll.header("Cookie")), f.session.cookie());
    }

    // Exercises the store alone, so it needs no tab and no poll.
    void aKnownOrOlderMessageKeepsTheRow()
    {
        MessagesFixture f;
        const QString user = QStringLiteral("demo");
        const QString peer = QStringLiteral("alpha");
        QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("n"), peer, user, 3, kMorning, QStringLiteral("newest"))));
        // A batch newest first, then the newest again under its id with other text.
        QList<UserMessageQuery> batch{MessagesFixture::message(QStringLiteral("o"), peer, user, 3, kMorning.addSecs(-60), QStringLiteral("older")),
                                      MessagesFixture::message(QStringLiteral("n"), peer, user, 3, kMorning.addSecs(60), QStringLiteral("again"))};
        // Only "o" counts as stored: "n" is already kept under that id, so its second copy is not
        // stored again.
        QCOMPARE(MessageInbox::storeFetchedMessages(batch, QJsonValue(user)), 1);
        const QList<UserMessageList> rows = DBManager::selectUserMessageListByUserName(user);
        QCOMPARE(rows.size(), 1);
        // The row keeps "newest": "o" is older, and the repeated "n" does not replace the text
        // though its time is later.
        QCOMPARE(rows.first().context.toString(), QStringLiteral("newest"));
        QCOMPARE(rows.first().id_.toString(), QStringLiteral("n"));
        // Two messages in all: the first "n" and "o".
        QCOMPARE(DBManager::selectUserMessageQueryByUserName(user, peer).size(), 2);
    }

    // A later message takes its peer's row, and so does one of the row's own second (stored times keep no
    // milliseconds: it came in last); one without a time never does. In the hour repeated when clocks go back
    // (Sydney, 4 April 2027, 02:00 to 03:00 on the clock twice) a stored local time names two instants and reads
    // back as the first: a later message takes the row whichever pass either falls in; an earlier one leaves it
    // where the row's text tells which pass it was.
    void theRowFollowsTheLaterMessage_data()
    {
        QTest::addColumn<QDateTime>("rowTime");
        QTest::addColumn<QDateTime>("messageTime");
        QTest::addColumn<QString>("shown");
        const auto utc = [](int day, int hour, int minute) {
            return QDateTime(QDate(2027, 4, day), QTime(hour, minute), Qt::UTC);
        };
        // Sydney is at UTC+11 before the change and at UTC+10 after it, so 15:10 UTC reads 02:10
        // on the first pass and 16:10 UTC reads 02:10 on the second; the same holds for 02:50.
        const QDateTime first0210 = utc(3, 15, 10);
        const QDateTime first0250 = utc(3, 15, 50);
        const QDateTime second0210 = utc(3, 16, 10);
        const QDateTime second0250 = utc(3, 16, 50);
        // The local clock goes back from 02:50 to 02:10 while the instant moves 20 minutes
        // forward: the row must still follow the message.
        QTest::newRow("02:50 first pass, then 02:10 second pass") << first0250 << second0210 << "message";
        QTest::newRow("within the first pass") << first0210 << first0250 << "message";
        QTest::newRow("within the second pass") << second0210 << second0250 << "message";
        // 02:50 on the second pass reads back as 15:50 UTC; 03:10 at UTC+10 is 17:10 UTC, later
        // either way.
        QTest::newRow("second pass, then 03:10") << second0250 << utc(3, 17, 10) << "message";
        // The message is 40 minutes earlier on the same pass, so the row keeps its own text.
        QTest::newRow("earlier within the first pass") << first0250 << first0210 << "row";
        // 14:30 UTC is 01:30 at UTC+11, before the repeated hour; the row's 02:10 read back as the
        // first pass is still later, so the row stays.
        QTest::newRow("second pass, then 01:30 before the hour") << second0210 << utc(3, 14, 30) << "row";
        // Same second: the message stored last takes the row.
        QTest::newRow("the same second") << utc(3, 14, 30) << utc(3, 14, 30) << "message";
        // An invalid QDateTime never takes the row.
        QTest::newRow("no time") << utc(3, 14, 30) << QDateTime() << "row";
    }

    void theRowFollowsTheLaterMessage()
    {
        QFETCH(QDateTime, rowTime);
        QFETCH(QDateTime, messageTime);
        QFETCH(QString, shown);
        const LocalTimeZone zone("Australia/Sydney");
        MessagesFixture f;
        const QString user = QStringLiteral("demo");
        const QString peer = QStringLiteral("alpha");
        QVERIFY(MessageInbox::storeMessage(
            MessagesFixture::message(QStringLiteral("r"), peer, user, 3, rowTime, QStringLiteral("row"))));
        // This message goes from the user to the peer, the opposite way to the row's, yet it feeds
        // the same row.
        QVERIFY(MessageInbox::storeMessage(
            MessagesFixture::message(QStringLiteral("m"), user, peer, 3, messageTime, QStringLiteral("message"))));
        const QList<UserMessageList> rows = DBManager::selectUserMessageListByUserName(user);
        QCOMPARE(rows.size(), 1);
        // Whichever message is shown, the row names the peer, not the user.
        QCOMPARE(rows.first().from.toString(), peer);
        QCOMPARE(rows.first().context.toString(), shown);
    }

    void nextPollFollowsTheOutcome_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("interval");
        // Only "nothing waiting" counts as a good answer and is followed by the longer interval;
        // each fault reports -1 and the shorter one.
        QTest::newRow("nothing waiting") << SimFault::nullD() << 0 << 200;
        QTest::newRow("status 500") << SimFault::status(500) << -1 << 100;
        QTest::newRow("HTML page with 200") << SimFault::html() << -1 << 100;
        QTest::newRow("dropped") << SimFault::drop() << -1 << 100;
        QTest::newRow("endless body") << SimFault::endless() << -1 << 100;
        QTest::newRow("trickle past the deadline") << SimFault::trickle(kFaultTrickleMs) << -1 << 100;
    }

    void nextPollFollowsTheOutcome()
    {
        QFETCH(SimFault, fault);
        QFETCH(int, count);
        QFETCH(int, interval);
        TabFixture f;
        // Only a row that needs the short deadline takes it, and only for the poll that fails.
        if (endsOnDeadline(fault))
            ServiceClient::sharedClient().setTransferTimeouts(kFaultDeadlineMs, ServiceClient::kTraceTransferTimeoutMs);
        // Until the first poll has ended: the network layer sends a dropped POST once more by itself.
        f.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), fault);
        // The spy is made before show so it catches the first poll's end.
        QSignalSpy finished(f.tab, &DeviceWarningVC::pollFinished);
        f.show();
        QVERIFY(finished.wait(5000));
        // Faults are cleared and the normal deadlines restored before the next poll goes out, so
        // that poll is answered normally.
        f.sim().clearFaults();
        ServiceClient::sharedClient().setTransferTimeouts(ServiceClient::kTransferTimeoutMs,
                                                         ServiceClient::kTraceTransferTimeoutMs);
        QCOMPARE(finished.first().first().toInt(), count);
        // The timer is armed again after a failed poll as well as after a good one.
        QVERIFY(f.tab->pollTimer().isActive());
        QCOMPARE(f.tab->pollTimer().interval(), interval);
        QVERIFY(finished.wait(5000));   // the next poll, answered normally
        QCOMPARE(finished.last().first().toInt(), 0);
        // Nothing was ever stored, so the list shows only its placeholder row.
        QCOMPARE(f.tab->model()->rowCount(), 1);
    }

    void noPollAfterLeavingAndOneChain()
    {
        TabFixture f;
        // The poll is held back for 300 ms, longer than both intervals, so it is still out while
        // the tab is left and selected again.
        f.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), SimFault::delay(300), 1);
        QSignalSpy finished(f.tab, &DeviceWarningVC::pollFinished);
        f.show();
        QVERIFY(f.tab->isPolling());
        // Leaving and coming back while the poll is out starts no second poll.
        f.tabs->setSelectedIndex(0);
        f.tabs->setSelectedIndex(3);
        QVERIFY(f.tab->isPolling());
        QVERIFY(finished.wait());
        // One request in all: selecting the tab again while a poll was out did not start a second
        // one.
        QCOMPARE(f.polls(), 1);
        QVERIFY(f.tab->pollTimer().isActive());

        // Leaving stops the chain; the answer of a poll out then is still stored.
        MessageOperations::queueMessage(f.sim(), QStringLiteral("fleet-east"), QStringLiteral("dispatch"), 3,
                                        QStringLiteral("late"));
        f.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), SimFault::delay(300), 1);
        // Waits for the timer to send the chain's next poll, which the second scripted delay holds
        // back.
        QTRY_VERIFY(f.tab->isPolling());   // the chain's next poll
        // Leaving while this poll is out must stop the chain without dropping its answer.
        f.tabs->setSelectedIndex(0);
        QVERIFY(finished.wait());
        // The late answer is still counted and stored.
        QCOMPARE(finished.last().first().toInt(), 1);
        QCOMPARE(DBManager::selectUserMessageQueryByUserName(QStringLiteral("fleet-east"), QStringLiteral("dispatch")).size(), 1);
        // Neither the timer nor a request is left running after the tab was left.
        QVERIFY(!f.tab->pollTimer().isActive());
        QVERIFY(!f.tab->isPolling());
        QCOMPARE(ServiceClient::sharedClient().requestsInFlight(), 0);
    }

    // The service hands each message out once: a poll on its way at logout is stored for the user who
    // polled, whether the tab is deleted with the main interface or still there, and nothing of it is
    // shown or stored under whoever is logged in now.
    void pollOnItsWayAtLogoutIsKeptForItsUser_data()
    {
        QTest::addColumn<bool>("tabDeleted");
        QTest::addColumn<QString>("userAfterwards");   // empty: nobody logged in again
        QTest::newRow("tab deleted, logged out") << true << QString();
        QTest::newRow("tab deleted, another user logged in") << true << QStringLiteral("fleet-west");
        QTest::newRow("tab still there, another user logged in") << false << QStringLiteral("fleet-west");
    }

    void pollOnItsWayAtLogoutIsKeptForItsUser()
    {
        QFETCH(bool, tabDeleted);
        QFETCH(QString, userAfterwards);
        TabFixture f;
        const QString account = QStringLiteral("fleet-east");
        const QString from = QStringLiteral("dispatch");
        // The queued message is held back for 300 ms, so logout falls while the poll is still out.
        MessageOperations::queueMessage(f.sim(), account, from, 3, QStringLiteral("on its way"));
        f.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), SimFault::delay(300), 1);
        f.show();
        QVERIFY(f.tab->isPolling());
        QSignalSpy finished(f.tab, &DeviceWarningVC::pollFinished);
        // Noted so the test can show that the late answer reloads nothing.
        const int loads = f.tab->loadCount();

        // The session ends while the poll is out; the login name then changes to the next user, or
        // to empty when nobody logs in.
        SessionEpoch::end();
        Helper::saveSettingValue(userAfterwards, SettingsKeys::kLoginName2);
        if (tabDeleted)
            delete f.host.nav.data();

        // QTRY because the answer comes in only after the delay; the message must land under the
        // account that polled.
        QTRY_COMPARE(DBManager::selectUserMessageQueryByUserName(account, from).size(), 1);
        // Nothing of it may be stored or listed under the user logged in now.
        QVERIFY(DBManager::selectUserMessageQueryByUserName(userAfterwards, from).isEmpty());
        QVERIFY(DBManager::selectUserMessageListByUserName(userAfterwards).isEmpty());
        QCOMPARE(DBManager::selectUserMessageListByUserName(account).size(), 1);
        if (!tabDeleted) {
            QTRY_COMPARE(finished.size(), 1);
            // A tab that is still there reports the poll as failed, loads nothing, and does not
            // arm its timer again.
            QCOMPARE(finished.first().first().toInt(), -1);
            QCOMPARE(f.tab->loadCount(), loads);
            QVERIFY(!f.tab->pollTimer().isActive());
        }
    }

    void notificationReloadsOnlyTheSelectedTab()
    {
        TabFixture f(QStringLiteral("demo"));
        f.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), SimFault::nullD());
        f.show();
        // Stored directly, with no poll, as a pushed message would be.
        QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("p1"), QStringLiteral("alpha"),
                                                                   QStringLiteral("demo"), 3, kMorning, QStringLiteral("pushed"))));
        // The check follows at once, so the selected tab reloads while the notification is posted.
        NotificationCenter::defaultCenter().post(QStringLiteral("ReceiveRemoteNotification"));
        QCOMPARE(f.peers(), QStringList{QStringLiteral("alpha")});

        QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("p2"), QStringLiteral("beta"),
                                                                   QStringLiteral("demo"), 3, kMorning.addSecs(5), QStringLiteral("pushed"))));
        // With another tab selected, the notification must not reload this one.
        f.tabs->setSelectedIndex(0);
        const int loads = f.tab->loadCount();
        NotificationCenter::defaultCenter().post(QStringLiteral("ReceiveRemoteNotification"));
        QCOMPARE(f.tab->loadCount(), loads);
    }
};

VG_TEST(DeviceWarningVCTest)
#include "DeviceWarningVCTest.moc"
