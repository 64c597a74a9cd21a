/*
 * Exercises DeviceListVC, the paged device list, against a DeviceScreensSession whose sim records
 * every service call. It covers paging, search and cancel, pull to refresh, answers that arrive
 * out of order, choosing the current device and handing a picked device back to another screen.
 * ListFixture builds the session and hosts the list, either alone or pushed over an opener. It
 * also reads back the recorded requests, the load-more row's text and the serials held. Tests
 * drive the list through didSelectRow, didSearch, customPullToRefreshShouldRefresh or mouse events
 * on the table viewport. They then check the model, the request options and the navigation stack.
 */
#include "CustomPullToRefresh.h"
#include "DeviceCell.h"
#include "DeviceListModel.h"
#include "DeviceListVC.h"
#include "DeviceListVCDelegate.h"
#include "DeviceScreensSession.h"
#include "LoadingCell.h"
#include "NotificationCenter.h"
#include "PlaceholderScreen.h"
#include "ScreenFactory.h"
#include "ScreenHost.h"
#include "ScreenTable.h"
#include "SearchPromptAlert.h"
#include "SimMovingList.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>

namespace {

// These are the list operations the sim records. In these tests the OBD picker uses kObdList and
// every other mode uses kList.
const QString kList = QStringLiteral("GetDeviceList");
const QString kObdList = QStringLiteral("GetODBDeviceList");
const QString kFamilyCar = QStringLiteral("860000000020001");   // the demo account's first device
// aMovingListPagesToItsEnd uses this value both as the number of serials held after paging the
// otherdealer account and as the number of distinct serials.
constexpr int kOtherDealerDevices = 40;   // the second dealer's devices and those of the accounts below it

// Receives the picked device through the interface.
class TypedPicker : public Screen, public DeviceListVCDelegate
{
    Q_OBJECT
    Q_INTERFACES(DeviceListVCDelegate)
public:
    // Records the serial as display text, so tests compare plain strings. The list reaches this
    // method through the DeviceListVCDelegate interface.
    void chooseDevice(const MobileDeviceAndLocation &device) override
    {
        chosen << ValueKinds::display(device.Serialnumber);
    }
    // One entry per call, in call order.
    QStringList chosen;
};

// Has a chooseDevice of its own but does not adopt the interface: the picker does not call it.
class InvokablePicker : public Screen
{
    Q_OBJECT
public:
    // Only Q_INVOKABLE, not an interface override. The picker test expects it never to be called,
    // so chosen must stay empty.
    Q_INVOKABLE void chooseDevice(MobileDeviceAndLocation device)
    {
        chosen << ValueKinds::display(device.Serialnumber);
    }
    // Stays empty when the picker ignores this class, which is the expected case.
    QStringList chosen;
};

// A device list in a navigation controller in the window, on a session of account. As a picker, it is
// pushed over an opener screen that is its delegate.
struct ListFixture
{
    // Opens the session as account; the demo account is the default.
    explicit ListFixture(const QString &account = QStringLiteral("demo"))
        : session(account)
    {
    }

    // Keeps the list, opens the opener as the first screen (or the list itself when there is no
    // opener), then pushes the list over the opener. A picker therefore sits directly above its
    // delegate.
    void launch(DeviceListVC *screen, Screen *opener = nullptr)
    {
        list = screen;
        host.open(opener ? opener : screen);
        if (opener)
            host.push(screen);
    }

    // Defaults to the plain device list operation. Pass kObdList for the OBD picker.
    QList<RecordedRequest> requests(const QString &operation = kList) { return session.sim().requestsFor(operation); }
    // Reads the LoadingCell set on the model's load-more row. It returns an empty string when no
    // such cell widget is there.
    QString loadMoreText() const
    {
        const QModelIndex last = list->model()->index(list->model()->loadMoreRow());
        auto *cell = qobject_cast<LoadingCell *>(list->tableView()->indexWidget(last));
        return cell ? cell->lbl()->text() : QString();
    }
    // Serials of every device in the model, in model order, as display strings.
    QStringList serials() const
    {
        QStringList all;
        for (const MobileDeviceAndLocation &device : list->model()->devices())
            all << ValueKinds::display(device.Serialnumber);
        return all;
    }

    DeviceScreensSession session;
    ScreenHost host;
    // A QPointer becomes null if the host deletes the list, instead of dangling.
    QPointer<DeviceListVC> list;
};

} // namespace

class DeviceListVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Pages through the demo account and checks that the list stops asking once every device is
    // held.
    void pagesUntilTheEnd()
    {
        ListFixture f;   // the demo account has 12 devices
        f.launch(new DeviceListVC);
        // Ten rows, one page at PageSize 10.
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);
        QVERIFY(!f.list->isLoading());
        QVERIFY(!f.list->isLoadOver());
        QCOMPARE(f.loadMoreText(), Texts::text(QStringLiteral("PullToLoadMore")));
        const RecordedRequest first = f.requests().constFirst();
        QCOMPARE(QString::fromUtf8(first.header("Cookie")), f.session.cookie());
        const QJsonObject expected{{QStringLiteral("LoginName"), QStringLiteral("demo")},
                                   {QStringLiteral("IncludLow"), true},
                                   {QStringLiteral("PageIndex"), 1},
                                   {QStringLiteral("PageSize"), 10},
                                   {QStringLiteral("Serialnumber"), QJsonValue::Null},
                                   {QStringLiteral("DeviceName"), QJsonValue::Null},
                                   {QStringLiteral("DeviceType"), 0}};
        // opt extracts the option object a request sent. Every key must match, including the
        // nulls, so an empty string sent in place of null would fail.
        QCOMPARE(DeviceScreensSession::opt(first), expected);

        // A pull with direction 2 asks for page 2, which brings the remaining 2 of 12 devices and
        // marks the load over.
        f.list->customPullToRefreshShouldRefresh(f.list->pullToRefresh(), 2);
        QTRY_COMPARE(f.list->model()->deviceCount(), 12);
        QCOMPARE(DeviceScreensSession::opt(f.requests().last()).value(QStringLiteral("PageIndex")).toInt(), 2);
        QVERIFY(f.list->isLoadOver());
        QCOMPARE(f.loadMoreText(), Texts::text(QStringLiteral("AllLoaded")));

        // Everything held: neither a pull up nor the load-more row asks again.
        f.list->customPullToRefreshShouldRefresh(f.list->pullToRefresh(), 2);
        f.list->didSelectRow(f.list->model()->loadMoreRow());
        QVERIFY(DeviceScreensSession::idle());
        // Still only the two page requests.
        QCOMPARE(f.requests().size(), 2);
    }

    // A device added at the top of the list before each page after the first brings a device held onto that
    // page: paging goes on to the end, each device once.
    void aMovingListPagesToItsEnd()
    {
        ListFixture f(QStringLiteral("otherdealer"));
        // Rows the moving list adds are renamed ADDED followed by their index n. The checks below
        // can then tell that none of them reached the model.
        SimMovingList::install(f.session.sim(), kList, [](QJsonObject row, int n) {
            row.insert(QStringLiteral("Serialnumber"), QStringLiteral("ADDED%1").arg(n));
            return row;
        });
        f.launch(new DeviceListVC);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);
        // At most ten pulls, so a list that never ends fails the count checks instead of looping
        // forever. Each pull waits until its load has finished.
        for (int pull = 0; pull < 10 && !f.list->isLoadOver(); ++pull) {
            f.list->customPullToRefreshShouldRefresh(f.list->pullToRefresh(), CustomPullToRefresh::Bottom);
            QTRY_VERIFY(!f.list->isLoading());
        }

        const QStringList serials = f.serials();
        QCOMPARE(serials.size(), kOtherDealerDevices);
        // A set built from the serials proves that each device is held once despite the shifting
        // pages.
        QCOMPARE(QSet<QString>(serials.cbegin(), serials.cend()).size(), kOtherDealerDevices);
        QVERIFY(serials.filter(QStringLiteral("ADDED")).isEmpty());
        QVERIFY(f.list->isLoadOver());
        QList<int> pages;
        for (const RecordedRequest &request : f.requests())
            pages << DeviceScreensSession::opt(request).value(QStringLiteral("PageIndex")).toInt();
        // Pages requested in order, 1 to 5. A repeated or skipped index fails the comparison.
        QCOMPARE(pages, (QList<int>{1, 2, 3, 4, 5}));
    }

    // An empty page ends the list whatever its total; a failed one leaves it open, its load-more row offering to
    // try again.
    void answersThatEndTheList_data()
    {
        // Each row names the answer to the second page, whether the list should then be over, and
        // the Texts key the load-more row must show.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("loadOver");
        QTest::addColumn<QString>("loadMoreKey");
        QTest::newRow("empty page") << QStringLiteral("empty") << true << QStringLiteral("AllLoaded");
        const QString retry = QStringLiteral("LoadFailedTapToRetry");
        QTest::newRow("unreadable answer") << QStringLiteral("null d") << false << retry;
        QTest::newRow("server error") << QStringLiteral("status 500") << false << retry;
    }

    void answersThatEndTheList()
    {
        QFETCH(QString, answer);
        QFETCH(bool, loadOver);
        QFETCH(QString, loadMoreKey);
        ListFixture f;
        f.launch(new DeviceListVC);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);

        // The empty page still claims a total of 12. Only its empty rows can be what ends the
        // list.
        if (answer == QLatin1String("empty"))
            f.session.sim().addOperation(kList, [](const ServiceSimulator::Call &) -> QJsonValue {
                return QJsonObject{{QStringLiteral("total"), 12}, {QStringLiteral("rows"), QJsonArray()}};
            });
        else
            f.session.sim().scriptFault(kList, answer == QLatin1String("null d") ? SimFault::nullD()
                                                                                 : SimFault::status(500));
        // Tapping the load-more row asks for page 2.
        f.list->didSelectRow(f.list->model()->loadMoreRow());
        QTRY_VERIFY(DeviceScreensSession::idle());
        QTRY_VERIFY(!f.list->isLoading());
        QCOMPARE(f.list->isLoadOver(), loadOver);
        QCOMPARE(f.list->model()->deviceCount(), 10);   // the rows held stay
        QCOMPARE(f.loadMoreText(), Texts::text(loadMoreKey));
    }

    // Two spaces typed as the search are sent and shown untrimmed: as DeviceName, in the title and
    // as searchText. The search restarts at page 1.
    void searchSendsBlanksAsTyped()
    {
        ListFixture f;
        f.launch(new DeviceListVC);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);

        f.list->didSearch();
        QPointer<SearchPromptAlert> prompt = f.list->searchPrompt();
        QVERIFY(prompt);
        // The search text goes in through the prompt's passwordField.
        prompt->passwordField()->setText(QStringLiteral("  "));
        prompt->clickButton(SearchPromptAlert::kSearchIndex);
        QTRY_COMPARE(f.requests().size(), 2);
        const QJsonObject opt = DeviceScreensSession::opt(f.requests().last());
        QCOMPARE(opt.value(QStringLiteral("DeviceName")), QJsonValue(QStringLiteral("  ")));
        QCOMPARE(opt.value(QStringLiteral("PageIndex")).toInt(), 1);
        QCOMPARE(f.list->title(), Texts::text(QStringLiteral("search_format")).arg(QStringLiteral("  ")));
        QCOMPARE(f.list->searchText(), std::optional<QString>(QStringLiteral("  ")));
    }

    void cancelRules()
    {
        ListFixture f;
        f.launch(new DeviceListVC);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);
        const QString plainTitle = Texts::text(QStringLiteral("device_list"));

        // On the plain list a cancel changes nothing but the title.
        f.list->didSearch();
        // Cancel on the plain list closes the prompt, sends no request and keeps the ten rows.
        f.list->searchPrompt()->clickButton(SearchPromptAlert::kCancelIndex);
        QTRY_VERIFY(!f.list->searchPrompt());
        QVERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.requests().size(), 1);
        QCOMPARE(f.list->title(), plainTitle);
        QCOMPARE(f.list->model()->deviceCount(), 10);

        f.list->didSearch();
        f.list->searchPrompt()->passwordField()->setText(QStringLiteral("car"));
        f.list->searchPrompt()->clickButton(SearchPromptAlert::kSearchIndex);
        // Searching "car" narrows the demo account to its first device alone.
        QTRY_COMPARE(f.serials(), QStringList{kFamilyCar});

        // Cancelling a search shown brings the whole list back from page 1, without a name.
        f.list->didSearch();
        f.list->searchPrompt()->clickButton(SearchPromptAlert::kCancelIndex);
        QTRY_COMPARE(f.requests().size(), 3);
        const QJsonObject opt = DeviceScreensSession::opt(f.requests().last());
        QCOMPARE(opt.value(QStringLiteral("DeviceName")), QJsonValue(QJsonValue::Null));
        QCOMPARE(opt.value(QStringLiteral("PageIndex")).toInt(), 1);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);
        QCOMPARE(f.list->title(), plainTitle);
        // searchText returns to nullopt, not to an empty string.
        QCOMPARE(f.list->searchText(), std::nullopt);
    }

    // A pull down on a search result brings the whole list back in every mode, and the search's title goes: the
    // list's title, or the one a SIM balance list takes on every refresh.
    void aPullDownEndsTheSearchTitle_data()
    {
        // Covers each selectType, plus the detail and SIM balance flags under OpenDeviceMenu.
        // titleKey is the Texts key the title must show right after the pull.
        QTest::addColumn<int>("selectType");
        QTest::addColumn<bool>("deviceDetail");
        QTest::addColumn<bool>("simBalance");
        QTest::addColumn<QString>("titleKey");
        const QString list = QStringLiteral("device_list");
        QTest::newRow("device tab") << int(DeviceListVC::OpenDeviceMenu) << false << false << list;
        QTest::newRow("SIM history") << int(DeviceListVC::OpenSimHistory) << false << false << list;
        QTest::newRow("select only") << int(DeviceListVC::SelectOnly) << false << false << list;
        QTest::newRow("OBD picker") << int(DeviceListVC::PickObdDevice) << false << false << list;
        QTest::newRow("device picker") << int(DeviceListVC::PickDevice) << false << false << list;
        QTest::newRow("device detail") << int(DeviceListVC::OpenDeviceMenu) << true << false << list;
        QTest::newRow("SIM balance") << int(DeviceListVC::OpenDeviceMenu) << false << true
                                     << QStringLiteral("tel_expenses_list");
    }

    void aPullDownEndsTheSearchTitle()
    {
        QFETCH(int, selectType);
        QFETCH(bool, deviceDetail);
        QFETCH(bool, simBalance);
        QFETCH(QString, titleKey);
        ListFixture f;
        auto *list = new DeviceListVC;
        list->setSelectType(selectType);
        list->setIsDeviceDetail(deviceDetail);
        list->setIsSIMBalance(simBalance);
        f.launch(list);
        // Only the OBD picker uses the OBD list operation.
        const QString operation = selectType == DeviceListVC::PickObdDevice ? kObdList : kList;
        QTRY_COMPARE(f.requests(operation).size(), 1);
        QTRY_VERIFY(!f.list->isLoading());

        f.list->didSearch();
        f.list->searchPrompt()->passwordField()->setText(QStringLiteral("car"));
        f.list->searchPrompt()->clickButton(SearchPromptAlert::kSearchIndex);
        // The search title is set as soon as the button is clicked, before the answer arrives.
        QCOMPARE(f.list->title(), Texts::text(QStringLiteral("search_format")).arg(QStringLiteral("car")));
        QTRY_VERIFY(!f.list->isLoading());

        // A pull from the top drops the search and restores the title at once. The third request
        // (launch, search, refresh) sends DeviceName as null.
        f.list->customPullToRefreshShouldRefresh(f.list->pullToRefresh(), CustomPullToRefresh::Top);
        QCOMPARE(f.list->title(), Texts::text(titleKey));
        QTRY_VERIFY(!f.list->isLoading());
        QCOMPARE(f.list->searchText(), std::nullopt);
        QCOMPARE(f.requests(operation).size(), 3);
        QCOMPARE(DeviceScreensSession::opt(f.requests(operation).last()).value(QStringLiteral("DeviceName")),
                 QJsonValue(QJsonValue::Null));
    }

    void newestAnswerWins_data()
    {
        // Each row interrupts a delayed request with a newer one. firstSerials and count describe
        // what the newer answer leaves in the model.
        QTest::addColumn<QString>("interruption");
        QTest::addColumn<QStringList>("firstSerials");   // what the list must hold in the end (first rows)
        QTest::addColumn<int>("count");
        QTest::newRow("relogin during the first page") << QStringLiteral("relogin") << QStringList{kFamilyCar} << 10;
        QTest::newRow("search during the first page") << QStringLiteral("search") << QStringList{kFamilyCar} << 1;
        QTest::newRow("cancel during a search") << QStringLiteral("cancel") << QStringList{kFamilyCar} << 10;
    }

    void newestAnswerWins()
    {
        QFETCH(QString, interruption);
        QFETCH(QStringList, firstSerials);
        QFETCH(int, count);
        ListFixture f;
        auto search = [&f](const QString &text) {
            f.list->didSearch();
            f.list->searchPrompt()->passwordField()->setText(text);
            f.list->searchPrompt()->clickButton(SearchPromptAlert::kSearchIndex);
        };

        // The cancel row loads the first page normally, then delays the search and cancels it
        // while it is loading. The full ten-row list must win over the late search result.
        if (interruption == QLatin1String("cancel")) {
            f.launch(new DeviceListVC);
            QTRY_COMPARE(f.list->model()->deviceCount(), 10);
            f.session.sim().scriptFault(kList, SimFault::delay(300), 1);
            search(QStringLiteral("car"));
            QTRY_VERIFY(f.list->isLoading());
            f.list->didSearch();
            f.list->searchPrompt()->clickButton(SearchPromptAlert::kCancelIndex);
        } else {
            // The other rows delay the first page itself, then send a newer request while it
            // loads: the relogin notice restarts page 1, and the search asks for "car".
            f.session.sim().scriptFault(kList, SimFault::delay(300), 1);
            f.launch(new DeviceListVC);
            QVERIFY(f.list->isLoading());
            if (interruption == QLatin1String("relogin"))
                NotificationCenter::defaultCenter().post(QStringLiteral("notice_recover_from"));
            else
                search(QStringLiteral("car"));
        }
        // Both answers are in: the delayed one came last and was dropped.
        QTRY_VERIFY(!f.list->isLoading());
        QTRY_VERIFY(DeviceScreensSession::idle());
        // Relogin and cancel end with ten rows; search ends with the single matching device, not
        // the late unfiltered page.
        QCOMPARE(f.list->model()->deviceCount(), count);
        // mid keeps only the leading serials, as many as firstSerials names.
        QCOMPARE(f.serials().mid(0, firstSerials.size()), firstSerials);
    }

    // While the delayed first page is loading, neither the load-more row nor a bottom pull sends a
    // request. Only the first one is recorded.
    void loadMoreRowWhileLoadingSendsNothing()
    {
        ListFixture f;
        f.session.sim().scriptFault(kList, SimFault::delay(200), 1);
        f.launch(new DeviceListVC);
        QVERIFY(f.list->isLoading());
        f.list->didSelectRow(f.list->model()->loadMoreRow());
        f.list->customPullToRefreshShouldRefresh(f.list->pullToRefresh(), 2);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.requests().size(), 1);
    }

    void firstPageMakesCurrent_data()
    {
        // lastSerial is the current device set before launch, and storedBefore says whether a
        // device row is already saved. The expected columns give the current serial and the saved
        // one after the first page; an empty expectedStored means no device is saved.
        QTest::addColumn<QString>("lastSerial");
        QTest::addColumn<bool>("storedBefore");
        QTest::addColumn<QString>("expectedCurrent");
        QTest::addColumn<QString>("expectedStored");
        // With nothing chosen, the first row becomes current. It is saved only when no device was
        // saved before.
        QTest::newRow("nothing chosen, nothing stored") << QString() << false << kFamilyCar << kFamilyCar;
        QTest::newRow("nothing chosen, one stored") << QString() << true << kFamilyCar << QStringLiteral("STORED");
        // A serial already chosen stays current and is not saved.
        QTest::newRow("one chosen") << QStringLiteral("860000000070001") << false << QStringLiteral("860000000070001")
                                    << QString();
    }

    void firstPageMakesCurrent()
    {
        QFETCH(QString, lastSerial);
        QFETCH(bool, storedBefore);
        QFETCH(QString, expectedCurrent);
        QFETCH(QString, expectedStored);
        ListFixture f;
        // Set before launch so that the first page sees it.
        Singleton::shared().setLastSerialnumber(lastSerial);
        if (storedBefore) {
            MobileDeviceAndLocation stored;
            stored.Serialnumber = QStringLiteral("STORED");
            QVERIFY(DBManager::saveOrUpdataMobileDeviceDB(stored));
        }
        f.launch(new DeviceListVC);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);

        QCOMPARE(Singleton::shared().lastSerialnumber(), expectedCurrent);
        // readSingleMobileDevice gives nullopt when no device is saved, which the comparison maps
        // to an empty string.
        const std::optional<MobileDeviceAndLocation> stored = DBManager::readSingleMobileDevice();
        QCOMPARE(stored ? ValueKinds::display(stored->Serialnumber) : QString(), expectedStored);
        // The current device's row shows selected.
        const int row = f.list->model()->rowOfSerialnumber(expectedCurrent);
        // A negative row would mean the current serial is not on the first page.
        QVERIFY(row >= 0);
        QVERIFY(f.list->model()->index(row).data(DeviceCell::CurrentRole).toBool());
        // The table selection must hold exactly that row and no other.
        QCOMPARE(f.list->tableView()->selectionModel()->selectedIndexes(),
                 QModelIndexList{f.list->model()->index(row)});
    }

    void tapMakesCurrentAndOpensTheMenu()
    {
        // Any warning mentioning "screen table" fails the test. The tap must open the menu through
        // the registered factory without such a warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("screen table")));
        ListFixture f;
        QVariantMap menuArgs;
        // The factory captures the arguments the list passes and returns a placeholder named
        // "menu". It is unregistered at the end.
        ScreenFactory::registerScreen(QStringLiteral("DeviceDetailVC"), [&menuArgs](const QVariantMap &args) {
            menuArgs = args;
            return new PlaceholderScreen(QStringLiteral("menu"));
        });
        f.launch(new DeviceListVC);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);
        QCOMPARE(Singleton::shared().lastSerialnumber(), kFamilyCar);

        const QModelIndex third = f.list->model()->index(2);
        const QString serial = third.data(DeviceListModel::SerialnumberRole).toString();
        // A real click at the centre of the third row's rectangle, not a direct call to
        // didSelectRow.
        QTest::mouseClick(f.list->tableView()->viewport(), Qt::LeftButton, {},
                          f.list->tableView()->visualRect(third).center());

        // The tap moves the current device to the tapped row and saves that device.
        QCOMPARE(Singleton::shared().lastSerialnumber(), serial);
        QCOMPARE(ValueKinds::display(DBManager::readSingleMobileDevice()->Serialnumber), serial);
        QVERIFY(third.data(DeviceCell::CurrentRole).toBool());
        QVERIFY(!f.list->model()->index(0).data(DeviceCell::CurrentRole).toBool());
        QCOMPARE(f.host.nav->topViewController()->objectName(), QStringLiteral("DeviceDetailVC"));
        // The menu is opened with style 1 and the tapped device as deviceInfo.
        QCOMPARE(menuArgs.value(QStringLiteral("style")).toInt(), 1);
        const auto menuDevice = menuArgs.value(QStringLiteral("deviceInfo")).value<MobileDeviceAndLocation>();
        QCOMPARE(ValueKinds::display(menuDevice.Serialnumber), serial);
        ScreenFactory::unregisterScreen(QStringLiteral("DeviceDetailVC"));
    }

    void simHistoryModeOpensTheSimHistoryOfTheRow()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("screen table")));
        ListFixture f;
        QVariantMap historyArgs;
        // The SIM history screen receives only the row's telephone number, under kTelPhoneNum.
        ScreenFactory::registerScreen(ScreenName::kMobileCartHistoreVC, [&historyArgs](const QVariantMap &args) {
            historyArgs = args;
            return new Screen;
        });
        auto *list = new DeviceListVC;
        list->setSelectType(DeviceListVC::OpenSimHistory);
        f.launch(list);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);

        f.list->didSelectRow(1);
        QCOMPARE(f.host.nav->topViewController()->objectName(), ScreenName::kMobileCartHistoreVC);
        QCOMPARE(historyArgs, (QVariantMap{{ScreenArg::kTelPhoneNum,
                                            ValueKinds::display(f.list->model()->device(1).telPhoneNum)}}));
        ScreenFactory::unregisterScreen(ScreenName::kMobileCartHistoreVC);
    }

    void pickerHandsTheDeviceBack_data()
    {
        // selectType is a bare int, paired with the operation it must send: 3 with kObdList, 4
        // with kList.
        QTest::addColumn<int>("selectType");
        QTest::addColumn<QString>("delegateKind");
        QTest::addColumn<QString>("operation");
        QTest::newRow("OBD picker, typed delegate") << 3 << QStringLiteral("typed") << kObdList;
        QTest::newRow("device picker, typed delegate") << 4 << QStringLiteral("typed") << kList;
        QTest::newRow("device picker, invokable without the interface") << 4 << QStringLiteral("invokable") << kList;
        // The opener is a plain Screen with no chooseDevice at all.
        QTest::newRow("OBD picker, delegate without chooseDevice") << 3 << QStringLiteral("none") << kObdList;
    }

    void pickerHandsTheDeviceBack()
    {
        QFETCH(int, selectType);
        QFETCH(QString, delegateKind);
        QFETCH(QString, operation);
        ListFixture f;
        // Builds the row's opener: a TypedPicker, an InvokablePicker or a plain Screen.
        Screen *opener = delegateKind == QLatin1String("typed")       ? static_cast<Screen *>(new TypedPicker)
                         : delegateKind == QLatin1String("invokable") ? static_cast<Screen *>(new InvokablePicker)
                                                                      : new Screen;
        auto *picker = new DeviceListVC;
        picker->setSelectType(selectType);
        // The opener is both the delegate and the screen under the picker.
        picker->setDeviceDelegate(opener);
        f.launch(picker, opener);
        // More than one row is needed, because row 1 is tapped.
        QTRY_VERIFY(f.list->model()->deviceCount() > 1);
        QCOMPARE(f.requests(operation).size(), 1);
        // The picker sends only its own operation, never the other one.
        QCOMPARE(f.requests(operation == kList ? kObdList : kList).size(), 0);

        const QString serial = f.list->model()->index(1).data(DeviceListModel::SerialnumberRole).toString();
        f.list->didSelectRow(1);
        // Picking makes the device current and saves it, whatever kind of delegate is set.
        QCOMPARE(Singleton::shared().lastSerialnumber(), serial);
        QCOMPARE(ValueKinds::display(DBManager::readSingleMobileDevice()->Serialnumber), serial);
        // qobject_cast chooses the checks that fit the opener's real class. A plain Screen matches
        // neither.
        if (auto *typed = qobject_cast<TypedPicker *>(opener))
            QCOMPARE(typed->chosen, QStringList{serial});
        if (auto *invokable = qobject_cast<InvokablePicker *>(opener))
            QVERIFY(invokable->chosen.isEmpty());
        // Only a delegate that took the device closes the picker.
        Screen *top = delegateKind == QLatin1String("typed") ? opener : static_cast<Screen *>(picker);
        // Only the typed delegate pops the picker. In the other rows the picker stays on top.
        QCOMPARE(f.host.nav->topViewController(), top);
    }

    // A press, move and release moving right across the second row pops the picker back to its
    // opener without choosing anything.
    void swipeRightPopsWithoutPicking()
    {
        ListFixture f;
        auto *opener = new TypedPicker;
        auto *picker = new DeviceListVC;
        picker->setSelectType(DeviceListVC::PickDevice);
        picker->setDeviceDelegate(opener);
        f.launch(picker, opener);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);

        const QRect second = f.list->tableView()->visualRect(f.list->model()->index(1));
        QWidget *viewport = f.list->tableView()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, second.center().y()));
        QTest::mouseMove(viewport, QPoint(100, second.center().y()));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, second.center().y()));
        QCOMPARE(f.host.nav->topViewController(), opener);
        QVERIFY(opener->chosen.isEmpty());
        QCOMPARE(Singleton::shared().lastSerialnumber(), kFamilyCar);   // the first page's, not a tapped one
    }

    void reloginNoticeRestartsTheList()
    {
        ListFixture f;
        f.launch(new DeviceListVC);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);
        // Loads page 2 so the list is over with all 12 rows before the notice.
        f.list->customPullToRefreshShouldRefresh(f.list->pullToRefresh(), 2);
        QTRY_VERIFY(f.list->isLoadOver());

        // The rows stay on screen until page 1 replaces them.
        NotificationCenter::defaultCenter().post(QStringLiteral("notice_recover_from"));
        // Right after the post the list still holds 12 rows but is no longer over. The end flag is
        // cleared before page 1 arrives.
        QCOMPARE(f.list->model()->deviceCount(), 12);
        QVERIFY(!f.list->isLoadOver());
        // The third request asks for page 1 again.
        QTRY_COMPARE(f.requests().size(), 3);
        QCOMPARE(DeviceScreensSession::opt(f.requests().last()).value(QStringLiteral("PageIndex")).toInt(), 1);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);
    }

    void appendingAPageKeepsTheScrollPosition()
    {
        // The dealer account has at least twenty devices, so page 2 brings another full ten.
        ListFixture f(QStringLiteral("dealer"));
        f.launch(new DeviceListVC);
        QTRY_COMPARE(f.list->model()->deviceCount(), 10);
        QScrollBar *bar = f.list->tableView()->verticalScrollBar();
        // Waits for layout to give the scroll bar a range before scrolling to the bottom.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        const int position = bar->value();

        f.list->customPullToRefreshShouldRefresh(f.list->pullToRefresh(), 2);
        QTRY_COMPARE(f.list->model()->deviceCount(), 20);
        // Appending leaves the scroll value where it was while the maximum grows past it.
        QCOMPARE(bar->value(), position);
        QVERIFY(bar->maximum() > position);
        // Row 0 is still marked as the current device after the append.
        QVERIFY(f.list->model()->index(0).data(DeviceCell::CurrentRole).toBool());
    }
};

VG_TEST(DeviceListVCTest)
#include "DeviceListVCTest.moc"
