/*
 * Shows one of two modes, chosen by the segment. The first has a device drop-down, an add-test
 * button that pushes a report screen for the chosen device, and up to kCards cards with the newest
 * points. The second is a paged list of reported points with swipe-to-delete. Pages and deletes
 * share one gate, sendWaitingRequests, and m_rowsCovered tracks how many list rows the loaded
 * pages account for. Both a card tap and a list-row tap push the same point map with that point
 * set.
 */
#include "CloudDogTV.h"

#include "AlertBox.h"
#include "CloudDogVC.h"
#include "DeviceListQuery.h"
#include "DeviceListReaders.h"
#include "DogLocationViewController.h"
#include "EDogListModel.h"
#include "EDogView.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "MyDogViewControllerCell.h"
#include "NavigationController.h"
#include "PlacesLogging.h"
#include "RootWindow.h"
#include "RowSwipeDelete.h"
#include "ScreenTable.h"
#include "SegmentedControl.h"
#include "ServiceRequest.h"
#include "SettingsKeys.h"
#include "SpeedCameraReaders.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <utility>

namespace {

const QString kThreeKind = QStringLiteral("SearchEDOGData-cards");
constexpr int kSegmentHeight = 30;

// Only an exact height of 568 counts. It moves the add view down by 10 and makes the list 474 high
// instead of 386.
bool isTallScreen()
{
    return RootWindow::screenSize().height() == 568;
}

QString storedLoginName()
{
    // With no stored login name, the device query is sent with an empty name.
    return Helper::readSettingsByKey(SettingsKeys::kLoginName).value_or(QString());
}

// Pages of kPointPageSize. An 80-high load-more row can be tapped until the list is complete.
PagedListController::Rules pagingRules()
{
    PagedListController::Rules rules;
    rules.pageSize = CloudDogTV::kPointPageSize;
    rules.loadMoreTap = PagedListController::LoadMoreTap::UnlessComplete;
    rules.loadMoreHeight = 80;
    rules.countFormat = Texts::text(QStringLiteral("get_edog_count"));
    return rules;
}

} // namespace

CloudDogTV::CloudDogTV(QWidget *parent)
    : Screen(parent)
{
    setObjectName(ScreenName::kCloudDogTV);
}

CloudDogTV::~CloudDogTV() = default;

QJsonObject CloudDogTV::pointOpt(const EDogDataSearchOpt &query)
{
    return query.toJson();
}

QJsonObject CloudDogTV::deviceOpt(const QString &loginName, int pageIndex)
{
    // One page of kDevicePageSize devices of kDeviceType, with the serial number and name filters
    // sent as null.
    return QJsonObject{
        {QStringLiteral("LoginName"), loginName},
        {QStringLiteral("IncludLow"), true},
        {QStringLiteral("PageIndex"), pageIndex},
        {QStringLiteral("PageSize"), kDevicePageSize},
        {QStringLiteral("Serialnumber"), QJsonValue::Null},
        {QStringLiteral("DeviceName"), QJsonValue::Null},
        {QStringLiteral("DeviceType"), kDeviceType},
    };
}

DogLocationViewController *CloudDogTV::dogLocation() const
{
    return m_dogLocation;
}

QList<EDogView *> CloudDogTV::threeEDogView() const
{
    // A card whose deleteLater has run is null through its QPointer and is skipped, so the list
    // holds only live cards.
    QList<EDogView *> cards;
    for (const QPointer<EDogView> &card : m_cards) {
        if (card)
            cards.append(card);
    }
    return cards;
}

void CloudDogTV::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("clouddog")));
    m_segment = new SegmentedControl(this);
    m_segment->setObjectName(QStringLiteral("segment"));
    m_segment->setItems({Texts::text(QStringLiteral("data_picker")), Texts::text(QStringLiteral("road_feedback"))});
    m_segment->setGeometry(10, 0, 300, kSegmentHeight);
    // Each segment change goes through segmentChangeValue, which switches the mode and reloads it.
    connect(m_segment, &SegmentedControl::valueChanged, this, &CloudDogTV::segmentChangeValue);
    buildAddView();
    buildPointList();
    // One point map for the screen's life, shown again for every point.
    m_dogLocation = new DogLocationViewController(this);
    m_dogLocation->hide();
    m_dogLocation->setKeeper(this);
}

void CloudDogTV::buildAddView()
{
    m_addEdogView = new QWidget(this);
    m_addEdogView->setObjectName(QStringLiteral("addEdogView"));
    // The add view starts below the segment, at 30, or 40 on the 568 height.
    m_addEdogView->setGeometry(0, isTallScreen() ? 40 : 30, 320, 386);

    m_selectDevice = new QLabel(Texts::text(QStringLiteral("select_device")), m_addEdogView);
    m_selectDevice->setObjectName(QStringLiteral("selectDevice"));
    m_selectDevice->setGeometry(10, 14, 96, 32);
    m_selectDevice->setWordWrap(true);

    m_serialNumberText = new QLineEdit(m_addEdogView);
    m_serialNumberText->setObjectName(QStringLiteral("serialNumberText"));
    m_serialNumberText->setGeometry(108, 14, 166, 32);
    // The device is chosen from the list, never typed: the field opens the drop-down.
    m_serialNumberText->setReadOnly(true);
    // With the filter installed, a click on the read-only field opens the drop-down (see
    // eventFilter).
    m_serialNumberText->installEventFilter(this);

    m_dropDownButton = new QPushButton(QStringLiteral("\u25BE"), m_addEdogView);
    m_dropDownButton->setObjectName(QStringLiteral("dropDownButton"));
    m_dropDownButton->setGeometry(276, 14, 34, 32);
    m_dropDownButton->setFocusPolicy(Qt::NoFocus);
    connect(m_dropDownButton, &QPushButton::clicked, this, &CloudDogTV::doDeviceList);

    m_note = new QLabel(Texts::text(QStringLiteral("note")), m_addEdogView);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setGeometry(10, 56, 300, 80);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_note->setStyleSheet(QStringLiteral("color: #666666;"));

    m_addTest = new QPushButton(Texts::text(QStringLiteral("add_test_points")), m_addEdogView);
    m_addTest->setObjectName(QStringLiteral("addTest"));
    m_addTest->setGeometry(40, 150, 240, 40);
    m_addTest->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgb(38, 194, 254); border: none;"
                                            " border-radius: 5px; font-size: 15px; }"
                                            " QPushButton:pressed { background: rgb(28, 160, 214); }"));
    connect(m_addTest, &QPushButton::clicked, this, &CloudDogTV::doAddEdogData);

    // The drop-down is a child of the add view, placed just under the serial field. It stays
    // hidden until doDeviceList opens it.
    m_deviceListView = new QWidget(m_addEdogView);
    m_deviceListView->setObjectName(QStringLiteral("deviceListView"));
    m_deviceListView->setGeometry(108, 46, 202, 180);
    m_deviceTableView = new QListWidget(m_deviceListView);
    m_deviceTableView->setObjectName(QStringLiteral("deviceTableView"));
    m_deviceTableView->setGeometry(m_deviceListView->rect());
    m_deviceTableView->setUniformItemSizes(true);
    m_deviceTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // row() gives the item's index. A tap on the trailing loading/load-more row reaches
    // selectDeviceRow with an index past the devices.
    connect(m_deviceTableView, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { selectDeviceRow(m_deviceTableView->row(item)); });
    m_deviceListView->hide();
}

void CloudDogTV::buildPointList()
{
    m_model = new EDogListModel(this);
    m_savatableView = new QListView(this);
    m_savatableView->setObjectName(QStringLiteral("savatableView"));
    m_savatableView->setGeometry(0, kSegmentHeight, 320, isTallScreen() ? 474 : 386);
    m_savatableView->setFrameShape(QFrame::NoFrame);
    m_savatableView->setUniformItemSizes(true);
    m_savatableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_savatableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_savatableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_savatableView->setItemDelegate(new MyDogViewControllerCell(m_savatableView));
    m_savatableView->setModel(m_model);
    m_swipeDelete = new RowSwipeDelete(m_savatableView, Texts::text(QStringLiteral("delete")),
                                       [this](int row) { return !m_model->isLoadMoreRow(row); });
    connect(m_swipeDelete, &RowSwipeDelete::deleteRequested, this, &CloudDogTV::deletePoint);
    m_savatableView->hide();
    // Page requests go through requestPage, so they wait behind pending deletes. The second
    // callback empties the model.
    m_paging = new PagedListController(this, m_savatableView, pagingRules(),
                                       {[this](const PagedListController::PageQuery &query) { requestPage(query); },
                                        [this] { m_model->clear(); }});
    connect(m_paging, &PagedListController::rowTapped, this, &CloudDogTV::didSelectPoint);
}

void CloudDogTV::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    // The segment is re-synced from m_isCloudDog, which doAddEdogData sets to false. The mode
    // reloads on every appearance.
    m_segment->setSelectedSegmentIndex(m_isCloudDog ? 0 : 1);
    applyMode();
    refresh();
}

void CloudDogTV::segmentChangeValue(int index)
{
    // Any index other than 1 counts as the first mode.
    m_isCloudDog = index != 1;
    applyMode();
    refresh();
}

void CloudDogTV::applyMode()
{
    m_addEdogView->setVisible(m_isCloudDog);
    m_savatableView->setVisible(!m_isCloudDog);
    // Leaving the first mode closes the drop-down, so it is not left open on return.
    if (!m_isCloudDog)
        showDropDown(false);
}

void CloudDogTV::refresh()
{
    if (m_isCloudDog)
        loadThree();
    else
        m_paging->refresh();
}

void CloudDogTV::loadThree()
{
    m_threeLoading = true;
    ServiceRequest::operation(QStringLiteral("SearchEDOGData"),
                              QJsonObject{{QStringLiteral("Opt"), pointOpt(EDogDataSearchOpt::init())}})
        .kind(kThreeKind)
        .showsActivity()
        .read(this, &Tool::readEDogDataFromJson, [this](const auto &result) {
            m_threeLoading = false;
            if (!result.ok()) {
                qCWarning(lcPlaces) << "newest points failed, status" << result.call.status;
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
                return;
            }
            // Keeps at most kCards points. A shorter answer gives fewer cards.
            m_threeEDogData = result.value->rows.mid(0, kCards);
            rebuildCards();
        });
}

void CloudDogTV::rebuildCards()
{
    // Old cards go through deleteLater. The list of pointers is cleared at once.
    for (const QPointer<EDogView> &card : std::as_const(m_cards)) {
        if (card)
            card->deleteLater();
    }
    m_cards.clear();
    for (qsizetype i = 0; i < m_threeEDogData.size(); ++i) {
        auto *card = new EDogView(m_addEdogView);
        // Cards stack 55 apart from y 220, so the third card (i = 2) sits at y 330.
        card->setGeometry(15, 220 + 55 * int(i), 290, 50);
        card->setPoint(m_threeEDogData.at(i));
        // The tap handler captures the card itself and reads its point when tapped.
        connect(card, &EDogView::tapped, this, [this, card] { showPointOnMap(card->point()); });
        card->show();
        m_cards.append(card);
    }
    // Cards made after the drop-down would cover it, so it is raised again.
    m_deviceListView->raise();
}

void CloudDogTV::requestPage(const PagedListController::PageQuery &query)
{
    // Only the latest wanted page is kept. A newer query replaces one not yet sent.
    m_pageWanted = query;
    sendWaitingRequests();
}

// A delete and a page never cross on the way: a page cut from the list before a delete would skip the row
// the delete moved up to it. Deletes wait for the page on its way; a page waits for the deletes on theirs.
void CloudDogTV::sendWaitingRequests()
{
    // Waiting deletes go out only while no page is on its way. If any went out, the page check
    // below waits, because m_deletesInFlight is now above zero.
    if (!m_pageInFlight) {
        while (!m_deletesWaiting.isEmpty())
            sendDelete(m_deletesWaiting.takeFirst());
    }
    if (m_pageWanted && m_deletesInFlight == 0)
        sendPage(*std::exchange(m_pageWanted, std::nullopt));
}

void CloudDogTV::sendPage(const PagedListController::PageQuery &query)
{
    // A first page starts counting covered rows again from zero.
    if (query.pageIndex == 1)
        m_rowsCovered = 0;
    EDogDataSearchOpt opt = EDogDataSearchOpt::init();
    // The page that holds the first row not covered yet; the rows before it in that page are held already.
    opt.pageIndex = qMax(0, m_rowsCovered) / query.pageSize + 1;
    opt.pageSize = query.pageSize;
    m_pageInFlight = true;
    ServiceRequest::operation(QStringLiteral("SearchEDOGData"), QJsonObject{{QStringLiteral("Opt"), pointOpt(opt)}})
        .showsActivity()
        .read(this, &Tool::readEDogDataFromJson, [this, opt](const auto &result) {
            m_pageInFlight = false;
            // A failed page leaves the count as it was, so the same page is asked again next time.
            if (result.ok())
                m_rowsCovered = opt.pageIndex * opt.pageSize;
            m_paging->takePage(
                result, [](const EDogData &point) { return ValueKinds::display(point.dogID); },
                [this](const QList<EDogData> &points) { m_model->appendPoints(points); });
            // The page is no longer on its way, so deletes queued meanwhile can now go out.
            sendWaitingRequests();
        });
}

bool CloudDogTV::eventFilter(QObject *watched, QEvent *event)
{
    // A release on the field toggles the drop-down as the button does. Returning true consumes the
    // event.
    if (watched == m_serialNumberText && event->type() == QEvent::MouseButtonRelease) {
        doDeviceList();
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void CloudDogTV::showDropDown(bool shown)
{
    m_deviceListView->setVisible(shown);
    if (shown)
        m_deviceListView->raise();
}

void CloudDogTV::doDeviceList()
{
    // A second tap while open closes the drop-down without reloading.
    if (m_deviceListView->isVisible()) {
        showDropDown(false);
        return;
    }
    loadAllDevice();
    showDropDown(true);
}

void CloudDogTV::loadAllDevice()
{
    // Each opening restarts paging and reloads from the first page.
    m_devicePages.restart();
    loadDevicePage();
}

void CloudDogTV::loadMoreDevices()
{
    // No new page while one is loading, and none once all devices are held.
    if (m_devicesLoading || m_devicePages.isComplete())
        return;
    loadDevicePage();
}

void CloudDogTV::loadDevicePage()
{
    const int pageIndex = m_devicePages.nextPageIndex();
    m_devicesLoading = true;
    // Filled before the request so the trailing row reads as loading.
    fillDeviceTable();
    ServiceRequest::operation(QStringLiteral("GetDeviceList"),
                              QJsonObject{{QStringLiteral("Opt"), deviceOpt(storedLoginName(), pageIndex)}})
        .showsActivity()
        .read(this, &Tool::readDeviceListFromJson, [this, pageIndex](const auto &result) {
            m_devicesLoading = false;
            if (!result.ok()) {
                qCWarning(lcPlaces) << "devices failed, status" << result.call.status;
                // The failed page clears the loading flag. The refill shows the load-more row
                // again, so the page can be asked for once more.
                fillDeviceTable();
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
                return;
            }
            // The rows held until now give way to a first page (of the drop-down opened again, or asked again
            // after it failed).
            if (pageIndex == 1) {
                m_deviceDataList.clear();
                m_devicePages.forgetRows();
            }
            m_deviceDataList.append(m_devicePages.takeNew(result.value->rows, &DeviceListQuery::rowKey));
            m_devicePages.pageArrived(result.value->rows.size(), m_deviceDataList.size(), result.value->total);
            fillDeviceTable();
        });
}

void CloudDogTV::fillDeviceTable()
{
    m_deviceTableView->clear();
    for (const MobileDeviceAndLocation &device : std::as_const(m_deviceDataList))
        new QListWidgetItem(ValueKinds::display(device.DeviceName), m_deviceTableView);
    // The trailing row sits at index m_deviceDataList.size(), and selectDeviceRow treats any row
    // at or past that index as a tap on it.
    if (m_devicesLoading || !m_devicePages.isComplete()) {
        auto *more = new QListWidgetItem(Texts::text(m_devicesLoading ? QStringLiteral("LoadingText")
                                                                       : QStringLiteral("load_more_devices")),
                                         m_deviceTableView);
        more->setForeground(Qt::gray);
        more->setTextAlignment(Qt::AlignCenter);
    }
}

void CloudDogTV::selectDeviceRow(int row)
{
    // row() gives -1 for an item not in the list.
    if (row < 0)
        return;
    // A tap on the trailing row asks for more devices. It does nothing while a page is still
    // loading.
    if (row >= m_deviceDataList.size()) {
        loadMoreDevices();
        return;
    }
    // The chosen device is kept for doAddEdogData, and the field shows its name.
    m_selectdDevice = m_deviceDataList.at(row);
    m_serialNumberText->setText(ValueKinds::display(m_selectdDevice->DeviceName));
    showDropDown(false);
}

void CloudDogTV::doAddEdogData()
{
    // With no device chosen, an alert is shown and nothing is pushed.
    if (!m_selectdDevice) {
        AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("note_device")),
                          Texts::text(QStringLiteral("done")));
        return;
    }
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // A new report screen is made for each tap.
    auto *report = new CloudDogVC;
    report->setDeviceInfo(*m_selectdDevice);
    // Back from the report, the list shows what was reported.
    m_isCloudDog = false;
    navigation->pushViewController(report, true);
}

void CloudDogTV::didSelectPoint(int row)
{
    m_savatableView->clearSelection();
    // The load-more row lies past the points and is ignored here.
    if (row < 0 || row >= m_model->points().size())
        return;
    showPointOnMap(m_model->points().at(row));
}

void CloudDogTV::showPointOnMap(const EDogData &point)
{
    NavigationController *navigation = navigationController();
    // The one map made in viewDidLoad is reused. Each point replaces its data before the push.
    if (!navigation || !m_dogLocation)
        return;
    m_dogLocation->setDogData(point);
    navigation->pushViewController(m_dogLocation, true);
}

void CloudDogTV::deletePoint(int row)
{
    if (row < 0 || row >= m_model->points().size())
        return;
    // Only the point's id is queued. The row stays in the model until a successful answer removes
    // it.
    m_deletesWaiting.append(m_model->points().at(row).dogID);
    sendWaitingRequests();
}

void CloudDogTV::sendDelete(const QJsonValue &dogID)
{
    // Counted before sending, so a waiting page holds until every delete on its way has answered.
    ++m_deletesInFlight;
    ServiceRequest::operation(QStringLiteral("DeleteEDOGData"), QJsonObject{{QStringLiteral("id"), dogID}})
        .showsActivity()
        .command(this, [this, dogID](bool succeeded, const ServiceCall &call) {
            // Decremented on failure too, so a failed delete never blocks pages.
            --m_deletesInFlight;
            if (!succeeded) {
                qCWarning(lcPlaces) << "delete failure: status" << call.status;
                Helper::showNotify(false, Texts::text(QStringLiteral("failure")), this);
            } else {
                qCDebug(lcPlaces) << "delete success:" << call.responseText().left(200);
                // The list may have been refreshed meanwhile: the point goes wherever it is now. One that a
                // reload's first page dropped lay past the rows covered, and moved none of them up.
                if (m_model->removePoint(dogID))
                    --m_rowsCovered;
            }
            // When the last delete answers, a page waiting behind it is sent.
            sendWaitingRequests();
        });
}
