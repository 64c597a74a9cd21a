/*
 * Runs each of the two account screens against a simulated dealer session whose answer is delayed,
 * while a signal spy watches the shared network activity indicator. The screen is built and
 * hosted, the test waits for its single request and then for the overlay to go away, and finally
 * requires that the indicator never emitted a change.
 */
#include "DeviceScreensSession.h"
#include "NetworkActivity.h"
#include "ScreenHost.h"
#include "ScreenTable.h"
#include "TestRegistry.h"
#include "UserInfoVC.h"
#include "UsersVC.h"
#include "WaitingOverlay.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// The account list and the account details show their waiting overlay while they ask, but never the network
// activity indicator.
class AccountScreensActivityTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void indicatorStaysOff_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("operation");
        QTest::newRow("account list") << ScreenName::kUsersVC << QStringLiteral("GetUserList");
        QTest::newRow("account details") << ScreenName::kUserInfoVC << QStringLiteral("GetUserInfo");
    }
    void indicatorStaysOff()
    {
        QFETCH(QString, screen);
        QFETCH(QString, operation);
        DeviceScreensSession session(QStringLiteral("dealer"));
        session.sim().scriptFault(operation, SimFault::delay(300), 1);
        // Records every change of the indicator, so even a brief on and off would leave a count
        // above zero.
        QSignalSpy indicator(&NetworkActivity::shared(), &NetworkActivity::activeChanged);

        QPointer<Screen> shown;
        if (screen == ScreenName::kUsersVC) {
            shown = new UsersVC;
        } else {
            auto *info = new UserInfoVC;
            info->setLoginName(QStringLiteral("demo"));
            shown = info;
        }
        ScreenHost host(shown);

        // With the answer still delayed, the request is out but the indicator must already be off.
        QTRY_COMPARE(session.sim().requestsFor(operation).size(), 1);
        QVERIFY(!NetworkActivity::shared().isActive());
        const auto overlayShowing = [&] {
            auto *users = qobject_cast<UsersVC *>(shown);
            WaitingOverlay *hud = users ? users->hud() : qobject_cast<UserInfoVC *>(shown)->hud();
            return hud && hud->isShowing();
        };
        // The overlay going away shows the delayed answer has been handled.
        QTRY_VERIFY(!overlayShowing());   // the answer came
        QCOMPARE(indicator.size(), 0);
    }
};

VG_TEST(AccountScreensActivityTest)
#include "AccountScreensActivityTest.moc"
