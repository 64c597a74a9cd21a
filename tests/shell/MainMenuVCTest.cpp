/*
 * Checks the home screen, MainMenuVC, as tab 1 of a TabBarController in a ScreenHost, talking to
 * the simulated service of DeviceScreensSession. The device tests cover how the current device is
 * chosen from GetDeviceList and the stored serial number, and when a choice made meanwhile wins.
 * The SIM tests cover how the SearchEUnicomHistory answer becomes the balance text and what an
 * unreadable answer leaves. Further tests cover the panel's texts and its 320 px bottom line, the
 * Scrollboard banner carousel and its image cache, and each entry button opening its screen from
 * the factory with its arguments. A double tap during an animated push is checked to leave a
 * single screen.
 */
#include "CurrentDevicePanel.h"
#include "DeviceScreensSession.h"
#include "ElidedLabel.h"
#include "HomePageButton.h"
#include "MainMenuVC.h"
#include "NavigationItem.h"
#include "PageControl.h"
#include "PlaceholderScreen.h"
#include "ScreenFactory.h"
#include "ScreenHost.h"
#include "ScreenTable.h"
#include "Scrollboard.h"
#include "SimBalance.h"
#include "TabBarController.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kFamilyCar = QStringLiteral("860000000020001");   // the demo account's first device
// The service's name for this device is "City Taxi", which replaces a stale stored name once the
// answer arrives.
const QString kTaxi = QStringLiteral("860000000180001");

// The home screen as tab 1 of a tab bar controller in the application's navigation controller.
struct HomeFixture
{
    // Builds the screens without showing them; launch() shows the host, and only then does the
    // home screen appear and send its requests. The session is the first member, so it exists
    // before the host and outlives it.
    HomeFixture()
    {
        tabs = new TabBarController;
        home = new MainMenuVC;
        tabs->setViewControllers({home});
        host.setRoot(tabs);
    }

    void launch() { host.show(); }
    QList<RecordedRequest> requests(const QString &operation) { return session.sim().requestsFor(operation); }

    DeviceScreensSession session;
    ScreenHost host;
    QPointer<TabBarController> tabs;
    // QPointer, so a test reads null rather than a dangling pointer once the host has deleted the
    // screens.
    QPointer<MainMenuVC> home;
};

// Shorthand for the localized text of a Latin-1 key, used to build the expected label strings.
QString text(const char *key)
{
    return Texts::text(QString::fromLatin1(key));
}

} // namespace

class MainMenuVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With no serial number stored, the home screen asks for page 1 of size 1 with a null
    // Serialnumber, and the first device returned becomes current and is saved to the database.
    void firstDeviceBecomesCurrentWhenNoneIsStored()
    {
        HomeFixture f;
        f.launch();
        QTRY_COMPARE(Singleton::shared().lastSerialnumber(), kFamilyCar);
        const QJsonObject opt = DeviceScreensSession::opt(f.requests(QStringLiteral("GetDeviceList")).constFirst());
        QCOMPARE(opt.value(QStringLiteral("PageIndex")).toInt(), 1);
        QCOMPARE(opt.value(QStringLiteral("PageSize")).toInt(), 1);
        QCOMPARE(opt.value(QStringLiteral("Serialnumber")), QJsonValue(QJsonValue::Null));
        QCOMPARE(ValueKinds::display(DBManager::readSingleMobileDevice()->Serialnumber), kFamilyCar);
        QCOMPARE(f.home->deviceNameLabel()->text(), text("device_format").arg(QStringLiteral("Family Car")));
        QVERIFY(f.home->outTimeLabel()->text().startsWith(text("device_out_date_time") + QLatin1Char(':')));
        // The bar of the main interface carries the brand and the logout button.
        QCOMPARE(f.tabs->navigationItem()->title(), text("brenmark"));
        QCOMPARE(f.tabs->navigationItem()->rightBarButtonItem(), f.home->logoutButton());
    }

    // The device saved in the database shows at once under its stored name, and the request still
    // names that device, so the service's newer name then replaces the stored one.
    void storedDeviceShowsAtOnceAndIsAskedForAgain()
    {
        HomeFixture f;
        MobileDeviceAndLocation stored;
        stored.Serialnumber = kTaxi;
        stored.DeviceName = QStringLiteral("Old name");
        QVERIFY(DBManager::saveOrUpdataMobileDeviceDB(stored));
        Singleton::shared().setLastSerialnumber(kTaxi);
        f.launch();
        QCOMPARE(f.home->deviceNameLabel()->text(), text("device_format").arg(QStringLiteral("Old name")));
        QTRY_COMPARE(f.home->deviceNameLabel()->text(), text("device_format").arg(QStringLiteral("City Taxi")));
        const QJsonObject opt = DeviceScreensSession::opt(f.requests(QStringLiteral("GetDeviceList")).constFirst());
        QCOMPARE(opt.value(QStringLiteral("Serialnumber")).toString(), kTaxi);
        QCOMPARE(Singleton::shared().lastSerialnumber(), kTaxi);
    }

    // The first GetDeviceList answer is delayed by 200 ms. A device chosen during that delay must
    // not be overwritten by the late answer, and the home screen then has no current device.
    void deviceChosenMeanwhileStaysCurrent()
    {
        HomeFixture f;
        f.session.sim().scriptFault(QStringLiteral("GetDeviceList"), SimFault::delay(200), 1);
        f.launch();
        // The device list makes another device current while the home screen's answer is under way.
        Singleton::shared().setLastSerialnumber(kTaxi);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(Singleton::shared().lastSerialnumber(), kTaxi);
        QVERIFY(!f.home->currentDevice());
    }

    // The balance text depends on the sign of F_Balance. A negative balance of -3.5 shows as "3.5"
    // through "balance_info", and 0 uses the same format. A credit of 12.5 shows as the label
    // followed by "12.500000". A total of 0, a total without rows, or a null d all show
    // "balance_no".
    void simBalance_data()
    {
        QTest::addColumn<QJsonValue>("d");
        QTest::addColumn<QString>("shown");
        auto page = [](int total, const QJsonArray &rows) {
            return QJsonValue(QJsonObject{{QStringLiteral("total"), total}, {QStringLiteral("rows"), rows}});
        };
        auto balance = [](double value) { return QJsonArray{QJsonObject{{QStringLiteral("F_Balance"), value}}}; };
        const QString label = text("sim_balance");
        QTest::newRow("owing 3.5") << page(1, balance(-3.5)) << text("balance_info").arg(label, QStringLiteral("3.5"));
        QTest::newRow("nothing left") << page(1, balance(0)) << text("balance_info").arg(label, QStringLiteral("0"));
        QTest::newRow("credit 12.5") << page(1, balance(12.5)) << label + QStringLiteral("12.500000");
        QTest::newRow("total 0") << page(0, QJsonArray()) << text("balance_no").arg(label);
        QTest::newRow("a total without rows") << page(3, QJsonArray()) << text("balance_no").arg(label);
        QTest::newRow("d null") << QJsonValue(QJsonValue::Null) << text("balance_no").arg(label);
    }

    void simBalance()
    {
        QFETCH(QJsonValue, d);
        QFETCH(QString, shown);
        HomeFixture f;
        f.session.sim().addOperation(QStringLiteral("SearchEUnicomHistory"),
                                     [d](const ServiceSimulator::Call &) { return d; });
        MobileDeviceAndLocation device;
        device.Serialnumber = kFamilyCar;
        device.telPhoneNum = QStringLiteral("13912340001");
        f.home->displayInfo(device);
        QTRY_COMPARE(f.home->simBalanceLabel()->text(), shown);

        const RecordedRequest request = f.requests(QStringLiteral("SearchEUnicomHistory")).constFirst();
        // The query travels under the "opt" key with an empty RepId, page 1 of 10, and the
        // session's cookie.
        const QJsonObject expected{{QStringLiteral("PhoneNum"), QStringLiteral("13912340001")},
                                   {QStringLiteral("RepId"), QString()},
                                   {QStringLiteral("PageIndex"), 1},
                                   {QStringLiteral("PageSize"), 10}};
        QCOMPARE(DeviceScreensSession::opt(request, QStringLiteral("opt")), expected);
        QCOMPARE(QString::fromUtf8(request.header("Cookie")), f.session.cookie());
    }

    // A SIM answer that cannot be read is a failure: the line keeps the balance it showed.
    void unreadableSimAnswer_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("html page") << SimFault::html();
        QTest::newRow("no d") << SimFault::status(200, R"({"Message":"error"})");
    }

    // The first answer sets the balance to 12.5. The next answer fails once, and the label must
    // still show the old balance after that second request has finished.
    void unreadableSimAnswer()
    {
        QFETCH(SimFault, fault);
        HomeFixture f;
        const QJsonObject page{{QStringLiteral("total"), 1},
                               {QStringLiteral("rows"), QJsonArray{QJsonObject{{QStringLiteral("F_Balance"), 12.5}}}}};
        f.session.sim().addOperation(QStringLiteral("SearchEUnicomHistory"),
                                     [page](const ServiceSimulator::Call &) { return QJsonValue(page); });
        MobileDeviceAndLocation device;
        device.Serialnumber = kFamilyCar;
        device.telPhoneNum = QStringLiteral("13912340001");
        f.home->displayInfo(device);
        const QString balance = text("sim_balance") + QStringLiteral("12.500000");
        QTRY_COMPARE(f.home->simBalanceLabel()->text(), balance);

        f.session.sim().scriptFault(QStringLiteral("SearchEUnicomHistory"), fault, 1);
        f.home->displayInfo(device);
        // Right after displayInfo the request is still outstanding, so the fault is met
        // asynchronously and not inside the call.
        QVERIFY(!DeviceScreensSession::idle());
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.requests(QStringLiteral("SearchEUnicomHistory")).size(), 2);
        QCOMPARE(f.home->simBalanceLabel()->text(), balance);
    }

    // The panel with no phone number: it shows the no-number text and sends nothing, which the
    // NetworkActivity count before and after confirms.
    void panelTexts()
    {
        HomeFixture f;
        MobileDeviceAndLocation device;
        device.DeviceName = QStringLiteral("Van %1");
        device.Address = QStringLiteral("1 Main St");
        device.OutTime = QStringLiteral("  ");
        const int requestsBefore = NetworkActivity::shared().count();
        f.home->displayInfo(device);
        // No phone number: no SIM request.
        QCOMPARE(f.home->simBalanceLabel()->text(), SimBalance::noNumberText());
        // The "%1" inside the device name stays literal: the name is substituted into the format
        // once and not expanded again.
        QCOMPARE(f.home->deviceNameLabel()->text(), text("device_format").arg(QStringLiteral("Van %1")));
        QCOMPARE(f.home->lblInfo()->text(), text("last_location") + QStringLiteral(":1 Main St"));
        // Blanks are not blank by the system's test.
        QCOMPARE(f.home->outTimeLabel()->text(), text("device_out_date_time") + QStringLiteral(":  "));
        device.OutTime = QJsonValue::Null;
        f.home->displayInfo(device);
        QCOMPARE(f.home->outTimeLabel()->text(), text("device_out_date_time") + QLatin1Char(':') + text("noT"));
        QCOMPARE(NetworkActivity::shared().count(), requestsBefore);
    }

    // The service line and the SIM balance share the panel's bottom line on a 320 px screen.
    void bottomLineFits_data()
    {
        QTest::addColumn<QString>("outTime");
        QTest::addColumn<QString>("sim");
        QTest::addColumn<bool>("whole");
        const QString until = text("device_out_date_time") + QStringLiteral(":2025-12-31 23:59:59");
        QTest::newRow("nothing known") << text("device_out_date_time") + QStringLiteral(":--")
                                       << text("sim_balance") + QStringLiteral("--") << true;
        QTest::newRow("date and no number") << until << SimBalance::noNumberText() << true;
        QTest::newRow("date and balance") << until << text("sim_balance") + QStringLiteral("123.456789") << true;
        QTest::newRow("chinese date and balance") << QStringLiteral("服务到期时间:2025-12-31 23:59:59")
                                                  << QStringLiteral("SIM卡余额：123.456789") << true;
        QTest::newRow("both too long") << until + QStringLiteral(" (renewal pending, contact your dealer)")
                                       << text("sim_balance") + QStringLiteral("1234567890123.456789 and more") << false;
    }
    // The two labels must not overlap and must stay inside the panel. Texts that fit are shown
    // whole as entries 2 and 3 of shownTexts. Texts that are too long are both elided with "…"
    // while each label keeps over 100 px, and the painted text never exceeds its label's width.
    void bottomLineFits()
    {
        QFETCH(QString, outTime);
        QFETCH(QString, sim);
        QFETCH(bool, whole);
        CurrentDevicePanel panel;
        panel.resize(320, CurrentDevicePanel::kHeight);
        panel.setOutTime(outTime);
        panel.setSimBalance(sim);
        const QRect out = panel.outTimeLabel()->geometry();
        const QRect balance = panel.simBalanceLabel()->geometry();
        QVERIFY2(out.right() < balance.left(), "the two texts overlap");
        QVERIFY(panel.rect().contains(out) && panel.rect().contains(balance));
        const QStringList shown = panel.shownTexts();
        QCOMPARE(panel.outTimeLabel()->text(), outTime);
        if (whole) {
            QCOMPARE(shown.at(2), outTime);
            QCOMPARE(shown.at(3), sim);
        } else {
            QVERIFY(shown.at(2).endsWith(QChar(0x2026)) && shown.at(3).endsWith(QChar(0x2026)));
            QVERIFY(out.width() > 100 && balance.width() > 100);
        }
        for (QLabel *label : {panel.outTimeLabel(), panel.simBalanceLabel()}) {
            const QString painted = static_cast<ElidedLabel *>(label)->shownText();
            QVERIFY(label->fontMetrics().horizontalAdvance(painted) <= label->width());
        }
    }

    // With three images the page signal fires 1, 2, then 0, wrapping to the first page. The scroll
    // offset stays a multiple of the 320 px page width, so it always rests on a whole page.
    void carouselAdvancesAndWraps()
    {
        Screen::setAnimationsEnabled(false);
        Scrollboard board(QRect(0, 0, 320, 129));
        board.setAdvanceInterval(5);
        QSignalSpy pages(&board, &Scrollboard::currentPageChanged);
        board.setOnlyImgs({QStringLiteral("http://127.0.0.1:1/a.png"), QStringLiteral("http://127.0.0.1:1/b.png"),
                           QStringLiteral("http://127.0.0.1:1/c.png")});
        QCOMPARE(board.currentPage(), 0);
        QTRY_VERIFY(pages.size() >= 3);
        QList<int> order;
        for (int i = 0; i < 3; ++i)
            order << pages.at(i).first().toInt();
        QCOMPARE(order, (QList<int>{1, 2, 0}));
        QCOMPARE(board.scrollView()->horizontalScrollBar()->value() % 320, 0);
    }

    // Two manual advances reach page 2. A new image list resets to page 0 at offset 0 and restarts
    // the 6000 ms timer, and an empty list stops the timer and hides the page control.
    void refillingReplacesPagesAndTimer()
    {
        Screen::setAnimationsEnabled(false);
        Scrollboard board(QRect(0, 0, 320, 129));
        board.setOnlyImgs({QStringLiteral("http://127.0.0.1:1/a.png"), QStringLiteral("http://127.0.0.1:1/b.png"),
                           QStringLiteral("http://127.0.0.1:1/c.png")});
        board.timerChangePage();
        board.timerChangePage();
        QCOMPARE(board.currentPage(), 2);

        board.setOnlyImgs({QStringLiteral("http://127.0.0.1:1/d.png"), QStringLiteral("http://127.0.0.1:1/e.png")});
        QCOMPARE(board.imageViews().size(), 2);
        QCOMPARE(board.numberOfPages(), 2);
        QCOMPARE(board.currentPage(), 0);
        QCOMPARE(board.scrollView()->horizontalScrollBar()->value(), 0);
        QVERIFY(board.timer().isActive());
        QCOMPARE(board.timer().interval(), 6000);   // the banner advances every 6 s

        board.setOnlyImgs({});
        QVERIFY(board.imageViews().isEmpty());
        QVERIFY(!board.timer().isActive());
        QVERIFY(board.pageControl()->isHidden());
    }

    // Every banner view gets a pixmap once the three images are loaded, and each image address can
    // then be read back from the disk cache.
    void bannersComeOverHttpAndStayInTheDiskCache()
    {
        HomeFixture f;
        f.launch();
        Scrollboard *board = f.home->topBoard();
        QTRY_COMPARE(board->numberOfPages(), 3);
        for (QLabel *view : board->imageViews())
            QTRY_VERIFY(!view->pixmap().isNull());
        // getMobileImage goes out without parameters and without setting the cookie itself.
        QVERIFY(f.requests(QStringLiteral("getMobileImage")).constFirst().body.isEmpty());

        QLabel fromCache;
        for (const QString &address : board->images())
            QVERIFY(Helper::downloadImageFromCache(address, &fromCache, 2048));
    }

    // Each row gives the entry key, the screen name in the table, an argument key and its expected
    // value; an empty key skips the argument check.
    void entriesOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QVariant>("value");
        auto row = [](const char *name, const char *entry, const char *screen, const char *argument, QVariant value) {
            QTest::newRow(name) << QString::fromLatin1(entry) << QString::fromLatin1(screen)
                                << QString::fromLatin1(argument) << value;
        };
        row("positioning", "positioning", "OnlineTrackVC", "isShowTrack", false);
        row("device menu", "device_detail", "DeviceDetailVC", "style", 1);
        row("speed cameras", "clouddog", "CloudDogTV", "isCloudDog", true);
        row("security", "security", "SecuritySettingVC", "deviceInfo", kFamilyCar);
        row("accounts", "user_list", "UsersVC", "", {});
        row("settings", "app_setting", "SettingVC", "style", 1);
        row("more", "more_app", "MoreAppVC", "", {});
        row("OBD", "obd", "VehicleOBDVC", "deviceInfo", kFamilyCar);
    }

    void entriesOpenTheirScreens()
    {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        QFETCH(QString, argument);
        QFETCH(QVariant, value);
        // Only the table's names and argument keys.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("screen table")));
        QVERIFY(ScreenTable::find(screen));
        HomeFixture f;
        QVariantMap args;
        ScreenFactory::registerScreen(screen, [&args](const QVariantMap &given) {
            args = given;
            return new PlaceholderScreen(QStringLiteral("opened"));
        });
        f.launch();
        // Waiting for the current device means the deviceInfo argument carries it; device
        // arguments are reduced to their serial number before comparing.
        QTRY_COMPARE(Singleton::shared().lastSerialnumber(), kFamilyCar);   // stored by the first appearance

        f.home->entry(entry)->backgroundBtn()->click();
        QCOMPARE(f.host.nav->topViewController()->objectName(), screen);
        if (!argument.isEmpty()) {
            QVariant given = args.value(argument);
            if (given.metaType() == QMetaType::fromType<MobileDeviceAndLocation>())
                given = ValueKinds::display(given.value<MobileDeviceAndLocation>().Serialnumber);
            QCOMPARE(given, value);
        }
        // Removed so the replacement factory does not stay registered after this row.
        ScreenFactory::unregisterScreen(screen);
    }

    // The second tap lands while the first one's screen slides in.
    void doubleTapOnAnEntryOpensOneScreen()
    {
        HomeFixture f;
        QList<QPointer<Screen>> made;
        ScreenFactory::registerScreen(QStringLiteral("MoreAppVC"), [&made](const QVariantMap &) {
            auto *screen = new PlaceholderScreen(QStringLiteral("opened"));
            made << screen;
            return screen;
        });
        f.launch();
        const bool animationsWere = Screen::animationsEnabled();
        Screen::setAnimationsEnabled(true);
        QPushButton *more = f.home->entry(QStringLiteral("more_app"))->backgroundBtn();
        more->click();
        more->click();
        // The animation setting is restored before the checks so a failing QCOMPARE cannot leave
        // it on.
        Screen::setAnimationsEnabled(animationsWere);
        ScreenFactory::unregisterScreen(QStringLiteral("MoreAppVC"));

        QCOMPARE(f.host.nav->viewControllers().size(), 2);
        QCOMPARE(made.size(), 2);
        QCOMPARE(f.host.nav->topViewController(), made.first().data());
        QTRY_VERIFY(made.last().isNull());
        f.host.nav->finishTransition();
        QCOMPARE(f.host.nav->viewControllers().size(), 2);
    }
};

VG_TEST(MainMenuVCTest)
#include "MainMenuVCTest.moc"
