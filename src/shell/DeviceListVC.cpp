/*
 * Runs the paged device list. PagedListController owns paging, pulls and search, and calls back
 * into requestPage for each page and into the model's clear when the list starts over. requestPage
 * asks the service for one page, and the controller hands the rows it keeps to appendDevices.
 * appendDevices appends them to DeviceListModel, makes the first device current when there is
 * none, and selects the current device's row. A tap comes back through rowTapped to didSelectRow,
 * which either asks for more or makes the tapped device current, stores it and acts by the select
 * type, while the title follows the controller's search and refresh signals.
 */
#include "DeviceListVC.h"

#include "DBManager.h"
#include "DeviceListModel.h"
#include "DeviceListQuery.h"
#include "DeviceListReaders.h"
#include "DeviceListRowDelegate.h"
#include "DeviceListVCDelegate.h"
#include "DeviceScreensLogging.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "Images.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ten rows a page. A tap on the load-more row asks for more only while the list is incomplete,
// cancelling a search brings back the unfiltered list, and a refresh drops any search. The
// load-more row is 91 high.
PagedListController::Rules pagingRules()
{
    PagedListController::Rules rules;
    rules.pageSize = DeviceListVC::kPageSize;
    rules.loadMoreTap = PagedListController::LoadMoreTap::UnlessComplete;
    rules.searchCancel = PagedListController::SearchCancel::RestoresUnfiltered;
    rules.refreshKeepsSearch = false;
    rules.loadMoreHeight = 91;
    rules.searchTitle = Texts::text(QStringLiteral("search_by_device_name"));
    rules.countFormat = Texts::text(QStringLiteral("get_device_count"));
    return rules;
}

} // namespace

DeviceListVC::DeviceListVC(QWidget *parent)
    : Screen(parent)
    , m_tableView(new QListView(this))
    , m_model(new DeviceListModel(this))
    , m_rowDelegate(new DeviceListRowDelegate(this))
{
    setTabBarItem(
        TabBarItem{Texts::text(QStringLiteral("device_list")), 2, Images::image(QStringLiteral("Electric-Vehicle")), {}});

    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    // Rows are taken to share one size, which lets the view skip measuring each one.
    m_tableView->setUniformItemSizes(true);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setItemDelegate(m_rowDelegate);
    m_tableView->setModel(m_model);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    // The first callback serves each page the controller asks for; the second empties the model
    // when the list starts over.
    m_paging = new PagedListController(this, m_tableView, pagingRules(),
                                       {[this](const PagedListController::PageQuery &query) { requestPage(query); },
                                        [this] { m_model->clear(); }});
    connect(m_paging, &PagedListController::rowTapped, this, &DeviceListVC::didSelectRow);
    connect(m_paging, &PagedListController::refreshStarted, this, [this] {
        // The refresh drops the search (the rules keep none), and its title with it.
        if (m_paging->isShowingSearch())
            setTitle(Texts::text(QStringLiteral("device_list")));
        // The checks run in order, so the later ones win: with both flags set, the device-detail
        // title is the one left.
        if (m_isSIMBalance)
            setTitle(Texts::text(QStringLiteral("tel_expenses_list")));
        if (m_isDeviceDetail)
            setTitle(Texts::text(QStringLiteral("device_list")));
    });
    // The accepted text fills the search_format text's placeholder.
    connect(m_paging, &PagedListController::searchAccepted, this,
            [this](const QString &text) { setTitle(Texts::text(QStringLiteral("search_format")).arg(text)); });
    connect(m_paging, &PagedListController::searchCancelled, this,
            [this] { setTitle(Texts::text(QStringLiteral("device_list"))); });
}

DeviceListVC::~DeviceListVC() = default;

void DeviceListVC::viewDidLoad()
{
    // Emptied before the first page is asked for, so page 1 lands in an empty model.
    m_model->clear();
    loadAllDevice();

    // The search button starts hidden; it is placed on this screen's item here and on the tab
    // bar's item in viewWillAppear.
    m_searchItem = Helper::makeSearchBarButton(this);
    m_searchItem->hide();
    connect(m_searchItem, &QPushButton::clicked, this, &DeviceListVC::didSearch);
    navigationItem()->setRightBarButtonItem(m_searchItem);

    // A recovery notice starts the list over from page 1.
    NotificationCenter::defaultCenter().addObserver(QStringLiteral("notice_recover_from"), this,
                                                    [this](const Notification &) { refresh(); });
}

QString DeviceListVC::plainTitle() const
{
    return Texts::text(m_selectType == OpenSimHistory ? QStringLiteral("tel_expenses_list") : QStringLiteral("device_list"));
}

void DeviceListVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    // A search result shown keeps its title when the screen comes back.
    if (!m_paging->isShowingSearch())
        setTitle(plainTitle());
    // Inside the tab bar, the bar's own item shows the search button and the device-list title,
    // whatever the select type.
    if (TabBarController *tabs = tabBarController()) {
        tabs->navigationItem()->setRightBarButtonItem(m_searchItem);
        tabs->navigationItem()->setTitle(Texts::text(QStringLiteral("device_list")));
    }
}

void DeviceListVC::refresh()
{
    m_paging->refresh();
}

void DeviceListVC::loadAllDevice()
{
    m_paging->loadNextPage();
}

void DeviceListVC::didSearch()
{
    m_paging->openSearch();
}

void DeviceListVC::customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction)
{
    m_paging->customPullToRefreshShouldRefresh(ptr, direction);
}

void DeviceListVC::requestPage(const PagedListController::PageQuery &query)
{
    // Absent or blank search text sends a null name, so a search of only spaces lists every
    // device.
    const QJsonValue deviceName = Helper::isNOTStringNullOrWhitespace(query.searchText)
                                      ? QJsonValue(*query.searchText)
                                      : QJsonValue(QJsonValue::Null);
    // The OBD picker uses its own operation; every other mode lists all devices.
    const QString operation = m_selectType == PickObdDevice ? QStringLiteral("GetODBDeviceList")
                                                            : QStringLiteral("GetDeviceList");
    // Page index and size come from the controller, the third parameter is always null, and the
    // stored session goes with the request.
    ServiceRequest::operation(operation, DeviceListQuery::parameters(query.pageIndex, query.pageSize,
                                                                     QJsonValue(QJsonValue::Null), deviceName))
        .session(ServiceRequest::Session::Stored)
        .showsActivity()
        .read(this, &Tool::readDeviceListFromJson, [this](const auto &result) {
            // takePage gets the rows' key function and passes the rows it keeps to appendDevices.
            m_paging->takePage(result, &DeviceListQuery::rowKey,
                               [this](const QList<MobileDeviceAndLocation> &rows) { appendDevices(rows); });
        });
}

void DeviceListVC::appendDevices(const QList<MobileDeviceAndLocation> &rows)
{
    // Counted before the append: with 10 rows shown, page 2's rows start at row 10.
    const int firstNewRow = int(m_model->deviceCount());
    m_model->appendDevices(rows);
    // Takes the page's first row, so rows must not be empty.
    makeCurrentIfNone(rows.constFirst());

    const QString current = Singleton::shared().lastSerialnumber();
    // Set on every page, since the current serial number may have been set just above.
    m_model->setCurrentSerialnumber(current);
    // The current device's row is selected and centred when it arrives.
    const int currentRow = current.isEmpty() ? -1 : m_model->rowOfSerialnumber(current, firstNewRow);
    if (currentRow >= 0)
        selectRow(currentRow, true);
}

// With no current device yet, the first listed one becomes it, and is stored when the store holds none.
void DeviceListVC::makeCurrentIfNone(const MobileDeviceAndLocation &device)
{
    Singleton &session = Singleton::shared();
    // A current serial number that is not blank leaves everything as it is.
    if (Helper::isNOTStringNullOrWhitespace(std::optional<QString>(session.lastSerialnumber())))
        return;
    session.setLastSerialnumber(ValueKinds::display(device.Serialnumber));
    // The device is written only when readSingleMobileDevice finds none; a failed write is only
    // logged, and the device stays current in the session.
    if (!DBManager::readSingleMobileDevice() && !DBManager::saveOrUpdataMobileDeviceDB(device))
        qCWarning(lcDeviceList) << "the current device could not be stored";
}

void DeviceListVC::selectRow(int row, bool centred)
{
    const QModelIndex index = m_model->index(row);
    // ClearAndSelect leaves only this row selected and makes it the current index.
    m_tableView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // Only rows arriving with a page are centred; a tap only selects.
    if (centred)
        m_tableView->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void DeviceListVC::didSelectRow(int row)
{
    // Rows 0 through deviceCount pass, so the row one past the last device reaches the load-more
    // check.
    if (row < 0 || row > m_model->deviceCount())
        return;
    if (m_model->isLoadMoreRow(row)) {
        m_paging->tapLoadMore();
        return;
    }

    const MobileDeviceAndLocation device = m_model->device(row);
    const QString serialnumber = ValueKinds::display(device.Serialnumber);
    // The tapped device becomes current in the session and in the store before any mode acts; a
    // failed store is only logged.
    Singleton::shared().setLastSerialnumber(serialnumber);
    if (!DBManager::saveOrUpdataMobileDeviceDB(device))
        qCWarning(lcDeviceList) << "the current device could not be stored";
    m_model->setCurrentSerialnumber(serialnumber);
    selectRow(row, false);

    // SelectOnly and unknown types stop here, having only made the device current.
    switch (m_selectType) {
    case OpenDeviceMenu:
        openScreen(ScreenName::kDeviceDetailVC,
                   {{ScreenArg::kStyle, 1}, {ScreenArg::kDeviceInfo, QVariant::fromValue(device)}});
        break;
    case OpenSimHistory:
        openScreen(ScreenName::kMobileCartHistoreVC,
                   {{ScreenArg::kTelPhoneNum, ValueKinds::display(device.telPhoneNum)}});
        break;
    case PickObdDevice:
    case PickDevice: {
        // The delegate's answer may delete this screen, so the guard is checked before navigation
        // is touched; a false answer keeps the screen open.
        QPointer<DeviceListVC> self(this);
        if (!DeviceListVCDelegate::sendChooseDevice(m_deviceDelegate, device) || !self)
            return;
        NavigationController *navigation = navigationController();
        // Pops only when this screen is on top, so no other screen above it is popped.
        if (navigation && navigation->topViewController() == this)
            navigation->popViewControllerAnimated(true);
        break;
    }
    default:
        break;
    }
}

void DeviceListVC::openScreen(const QString &name, const QVariantMap &args)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // An unregistered name, or a factory that makes nothing, leaves the list as it is.
    Screen *screen = ScreenFactory::create(name, args);
    if (!screen)
        return;
    // Held weakly, so it clears itself once the pushed screen is deleted.
    m_pushedScreen = screen;
    navigation->pushViewController(screen, true);
}
