/*
 * Lists OBD devices page by page. A PagedListController owns paging, search and the load-more row,
 * and this screen builds the "GetDeviceList" parameters and feeds each answer into a
 * PagedRowsModel. viewDidLoad creates m_paging, so loadAllDevice, refresh, didSearch and the
 * search handlers depend on it having run first. Each answer goes through takePage with an
 * appender into the model, and a tip with the number of rows held follows only when takePage
 * returns true. A tapped row makes its device the current one, saves it to the local database and
 * pushes its dashboard.
 */
#include "OBDDeviceListVC.h"

#include "DBManager.h"
#include "DeviceCell.h"
#include "DeviceListQuery.h"
#include "DeviceListReaders.h"
#include "HelperViews.h"
#include "Images.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "PagedRowsModel.h"
#include "ReportsLogging.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "Texts.h"
#include "TipAnimationView.h"
#include "ValueKinds.h"
#include "VehicleOBDVC.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// viewDidLoad observes this notification and answers it with refresh(), which asks m_paging to
// refresh.
const QString kRecoverNotice = QStringLiteral("notice_recover_from");

// Device rows as the device list paints them; the load-more row is its own widget.
class ObdDeviceRow : public DeviceCell
{
public:
    using DeviceCell::DeviceCell;

    // PagedRowsModel gives the load-more row only a size hint, so its DeviceRole is invalid and
    // this delegate paints nothing under the load-more widget.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(DeviceCell::DeviceRole).isValid())
            DeviceCell::paint(painter, option, index);
    }
};

// The model calls this for every role of a device row except the size hint, so each stored
// QVariant must hold a MobileDeviceAndLocation.
QVariant rowData(const QVariant &row, int role)
{
    return DeviceCell::data(row.value<MobileDeviceAndLocation>(), role);
}

// refreshKeepsSearch is what makes a refresh, including the one from the recover notice, reload
// from the first page with the current name filter.
PagedListController::Rules pagingRules()
{
    PagedListController::Rules rules;
    rules.pageSize = OBDDeviceListVC::kPageSize;
    rules.searchCancel = PagedListController::SearchCancel::RestoresUnfiltered;
    rules.refreshKeepsSearch = true;
    rules.loadMoreHeight = OBDDeviceListVC::kLoadMoreHeight;
    rules.searchTitle = Texts::text(QStringLiteral("search_by_device_name"));
    // No countFormat: this list's banner gives the devices held, not the answer's "total" (below).
    return rules;
}

} // namespace

OBDDeviceListVC::OBDDeviceListVC(QWidget *parent)
    : Screen(parent)
    , m_model(new PagedRowsModel(&rowData, DeviceCell::kRowHeight, kLoadMoreHeight, this))
    , m_tableView(new QListView(this))
{
    setObjectName(ScreenName::kOBDDeviceListVC);
    setTabBarItem(
        TabBarItem{Texts::text(QStringLiteral("device_list")), 2, Images::image(QStringLiteral("Electric-Vehicle")), {}});
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    // Rows are not all one height: device rows take DeviceCell::kRowHeight, while the load-more
    // row takes kLoadMoreHeight (91).
    m_tableView->setUniformItemSizes(false);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view is the delegate's parent, so the delegate is deleted along with the view.
    m_tableView->setItemDelegate(new ObdDeviceRow(m_tableView));
    m_tableView->setModel(m_model);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
}

QJsonObject OBDDeviceListVC::requestParameters(int pageIndex, const std::optional<QString> &searchText)
{
    // A name of blanks is a name; only none or the empty text filters nothing.
    const QJsonValue name = searchText && !searchText->isEmpty() ? QJsonValue(*searchText) : QJsonValue(QJsonValue::Null);
    QJsonObject parameters = DeviceListQuery::parameters(pageIndex, kPageSize, QJsonValue::Null, name);
    // QJsonObject::value returns a copy, so the edited "Opt" must be inserted back, or DeviceType
    // 13 would be lost from the request.
    QJsonObject opt = parameters.value(QStringLiteral("Opt")).toObject();
    opt.insert(QStringLiteral("DeviceType"), kObdDeviceType);
    parameters.insert(QStringLiteral("Opt"), opt);
    return parameters;
}

// Reads only the held rows; the load-more row is not in m_rows, so it never appears here.
QList<MobileDeviceAndLocation> OBDDeviceListVC::devices() const
{
    QList<MobileDeviceAndLocation> all;
    for (const QVariant &row : m_model->rows())
        all.append(row.value<MobileDeviceAndLocation>());
    return all;
}

void OBDDeviceListVC::viewDidLoad()
{
    // The first callback sends a page request and the second empties the model; both capture this,
    // and the controller is parented to this screen.
    m_paging = new PagedListController(this, m_tableView, pagingRules(),
                                       {[this](const PagedListController::PageQuery &query) { requestPage(query); },
                                        [this] { m_model->clear(); }});
    connect(m_paging, &PagedListController::rowTapped, this, &OBDDeviceListVC::didSelectRow);
    connect(m_paging, &PagedListController::searchAccepted, this,
            [this](const QString &text) { setTitle(Texts::text(QStringLiteral("search_format")).arg(text)); });
    connect(m_paging, &PagedListController::searchCancelled, this, [this] {
        const QString listTitle = Texts::text(QStringLiteral("device_list"));
        const bool differed = title() != listTitle;
        setTitle(listTitle);
        // A search result shown is already on its way out; otherwise the list loads again as the title changed.
        if (differed && !m_paging->isLoading())
            m_paging->reload();
    });

    setTitle(Texts::text(QStringLiteral("obd_info_list")));
    // This must come after m_paging is created above; it asks for the first page.
    loadAllDevice();

    m_searchItem = Helper::makeSearchBarButton(this);
    connect(m_searchItem, &QPushButton::clicked, this, &OBDDeviceListVC::didSearch);
    navigationItem()->setRightBarButtonItem(m_searchItem);

    // The screen is passed as the observer, and each notification calls refresh().
    NotificationCenter::defaultCenter().addObserver(kRecoverNotice, this, [this](const Notification &) { refresh(); });
}

void OBDDeviceListVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    // A null check, because the screen may be shown outside a tab bar. Inside one, the tab bar's
    // own navigation item loses its right button and takes the list title.
    if (TabBarController *tabs = tabBarController()) {
        tabs->navigationItem()->setRightBarButtonItem(nullptr);
        tabs->navigationItem()->setTitle(Texts::text(QStringLiteral("device_list")));
    }
}

void OBDDeviceListVC::loadAllDevice()
{
    m_paging->loadNextPage();
}

void OBDDeviceListVC::refresh()
{
    m_paging->refresh();
}

void OBDDeviceListVC::didSearch()
{
    m_paging->openSearch();
}

void OBDDeviceListVC::requestPage(const PagedListController::PageQuery &query)
{
    const QJsonObject parameters = requestParameters(query.pageIndex, query.searchText);
    // Logs at debug level only, which lcReports leaves off by default.
    qCDebug(lcReports) << "GetDeviceList" << parameters;
    ServiceRequest::operation(QStringLiteral("GetDeviceList"), parameters)
        .showsActivity()
        .read(this, &Tool::readDeviceListFromJson, [this](const auto &result) {
            // takePage gets the decoded result, the row key and the appender. The tip shows only
            // when takePage returns true, with the total rows held, for example 200 after two full
            // pages of 100.
            const bool page = m_paging->takePage(
                result, &DeviceListQuery::rowKey,
                [this](const QList<MobileDeviceAndLocation> &rows) { m_model->appendRows(rows); });
            if (page)
                TipAnimationView::showOn(m_tableView,
                                         Texts::text(QStringLiteral("get_device_count")).arg(m_model->rowsHeld()));
        });
}

void OBDDeviceListVC::didSelectRow(int row)
{
    // Rejects negatives and row == rowsHeld(), which is the load-more row, so only device rows go
    // on.
    if (row < 0 || row >= m_model->rowsHeld())
        return;
    const MobileDeviceAndLocation device = m_model->rows().at(row).value<MobileDeviceAndLocation>();
    // The serial number and the database record are stored before the navigation check, so the
    // device becomes current even when no dashboard can be pushed.
    Singleton::shared().setLastSerialnumber(ValueKinds::display(device.Serialnumber));
    DBManager::saveOrUpdataMobileDeviceDB(device);
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *dashboard = new VehicleOBDVC;
    dashboard->setDeviceInfo(device);
    navigation->pushViewController(dashboard, true);
}
