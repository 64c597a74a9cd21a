#include "DeviceListVC.h"

#include "ActivityToken.h"
#include "CustomPullToRefresh.h"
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
#include "LoadingCell.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "SearchPromptAlert.h"
#include "ServiceClient.h"
#include "SessionCookie.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "Texts.h"
#include "TipAnimationView.h"
#include "ValueKinds.h"

#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The load-more row's own height; the list gives it the height of every row.
constexpr qreal kLoadMoreCellHeight = 91;
// A drag at least this far to the right, and mostly sideways, is a swipe.
constexpr int kSwipeDistance = 80;
constexpr int kSwipeSlack = 40;

} // namespace

DeviceListVC::DeviceListVC(QWidget *parent)
    : Screen(parent)
    , m_tableView(new QListView(this))
    , m_model(new DeviceListModel(this))
    , m_rowDelegate(new DeviceListRowDelegate(this))
{
    setTabBarItem(TabBarItem{Texts::text("device_list"), 2, Images::image(QStringLiteral("Electric-Vehicle")), {}});

    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setUniformItemSizes(true);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setItemDelegate(m_rowDelegate);
    m_tableView->setModel(m_model);
    connect(m_tableView, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (!std::exchange(m_swipeEndedPress, false))
            didSelectRow(index.row());
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    m_endPullTimer.setSingleShot(true);
    m_endPullTimer.setInterval(kEndPullDelayMs);
    connect(&m_endPullTimer, &QTimer::timeout, this, [this] {
        if (m_pullToRefresh)
            m_pullToRefresh->endRefresh();
    });
}

DeviceListVC::~DeviceListVC() = default;

SearchPromptAlert *DeviceListVC::searchPrompt() const
{
    return m_searchPrompt;
}

void DeviceListVC::viewDidLoad()
{
    m_model->clear();
    m_pullToRefresh = new CustomPullToRefresh(m_tableView, this);
    loadAllDevice();

    m_searchItem = new QPushButton(this);
    m_searchItem->setObjectName(QStringLiteral("searchItem"));
    m_searchItem->setFixedSize(44, 40);
    m_searchItem->setIcon(QIcon(Images::image(QStringLiteral("search.png"), QSize(44, 40))));
    m_searchItem->setIconSize(QSize(44, 40));
    m_searchItem->setFlat(true);
    m_searchItem->setFocusPolicy(Qt::NoFocus);
    m_searchItem->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    m_searchItem->hide();
    connect(m_searchItem, &QPushButton::clicked, this, &DeviceListVC::didSearch);
    navigationItem()->setRightBarButtonItem(m_searchItem);

    NotificationCenter::defaultCenter().addObserver(QStringLiteral("notice_recover_from"), this,
                                                    [this](const Notification &) { refresh(); });

    // Swipes are watched on the viewport, beside the pull control.
    m_tableView->viewport()->installEventFilter(this);
    // The load-more row lays its text out for the list's width.
    m_tableView->installEventFilter(this);
}

QString DeviceListVC::plainTitle() const
{
    return m_selectType == OpenSimHistory ? Texts::text("tel_expenses_list") : Texts::text("device_list");
}

void DeviceListVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    // A search result shown keeps its title when the screen comes back.
    if (!m_showingSearch)
        setTitle(plainTitle());
    if (TabBarController *tabs = tabBarController()) {
        tabs->navigationItem()->setRightBarButtonItem(m_searchItem);
        tabs->navigationItem()->setTitle(Texts::text("device_list"));
    }
}

void DeviceListVC::loadAllDevice()
{
    m_isLoading = true;
    updateLoadMoreRow();
    auto activity = ActivityToken::begin();
    const QJsonValue deviceName = Helper::isNOTStringNullOrWhitespace(m_searchText) ? QJsonValue(*m_searchText)
                                                                                      : QJsonValue(QJsonValue::Null);
    const QJsonObject parameters = DeviceListQuery::parameters(DeviceListQuery::nextPageIndex(m_model->deviceCount()),
                                                               DeviceListQuery::kPageSize, QJsonValue(QJsonValue::Null),
                                                               deviceName);
    ServiceClient &client = ServiceClient::sharedClient();
    SessionCookie::applyStored(client);
    const quint64 request = ++m_request;
    client.postURL(
        DeviceListQuery::operationURL(m_selectType == PickObdDevice), parameters, this,
        [this, activity, request](const ServiceCall &call, const QByteArray &) {
            activity->end();
            if (request != m_request) {
                qCDebug(lcDeviceList) << "stale page dropped";
                return;
            }
            applyPage(Tool::readDeviceListFromJson(call.responseText));
        },
        [this, activity, request](const ServiceCall &, const QString &error) {
            activity->end();
            if (request != m_request)
                return;
            qCDebug(lcDeviceList) << "page failed:" << error;
            failed();
        });
}

void DeviceListVC::applyPage(const std::optional<EasyUIDataGrid<MobileDeviceAndLocation>> &page)
{
    m_isLoading = false;
    const int firstNewRow = int(m_model->deviceCount());
    if (page && !page->rows.isEmpty()) {
        m_model->appendDevices(page->rows);
        m_isLoadOver = m_model->deviceCount() >= page->total;
        Singleton &session = Singleton::shared();
        if (!Helper::isNOTStringNullOrWhitespace(std::optional<QString>(session.lastSerialnumber()))) {
            const MobileDeviceAndLocation &first = page->rows.constFirst();
            session.setLastSerialnumber(ValueKinds::display(first.Serialnumber));
            if (!DBManager::readSingleMobileDevice() && !DBManager::saveOrUpdataMobileDeviceDB(first))
                qCWarning(lcDeviceList) << "the current device could not be stored";
        }
    } else if (page) {
        m_isLoadOver = true;
    }

    TipAnimationView::showOn(m_tableView, Texts::text("get_device_count").arg(page ? page->total : 0));

    const QString current = Singleton::shared().lastSerialnumber();
    m_model->setCurrentSerialnumber(current);
    updateLoadMoreRow();
    // The current device's row is selected and centred when it arrives.
    const int currentRow = current.isEmpty() ? -1 : m_model->rowOfSerialnumber(current, firstNewRow);
    if (currentRow >= 0)
        selectRow(currentRow, true);
    if (m_pullToRefresh)
        m_pullToRefresh->endRefresh();
}

void DeviceListVC::failed()
{
    m_isLoading = false;
    m_isLoadOver = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            Helper::showNotify(false, Texts::text("bad_netword"), this);
            updateLoadMoreRow();
            if (m_pullToRefresh)
                m_pullToRefresh->endRefresh();
        },
        Qt::QueuedConnection);
}

void DeviceListVC::updateLoadMoreRow()
{
    LoadingCell *cell = Helper::getLoadMoreCell(m_tableView, Texts::text("LoadingText"), m_isLoading, m_isLoadOver,
                                                Qt::gray, kLoadMoreCellHeight);
    const QModelIndex last = m_model->index(m_model->loadMoreRow());
    if (m_tableView->indexWidget(last) != cell)
        m_tableView->setIndexWidget(last, cell);
    m_model->loadMoreChanged();
}

void DeviceListVC::selectRow(int row, bool centred)
{
    const QModelIndex index = m_model->index(row);
    m_tableView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (centred)
        m_tableView->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void DeviceListVC::didSelectRow(int row)
{
    if (row < 0 || row > m_model->deviceCount())
        return;
    if (m_model->isLoadMoreRow(row)) {
        // A page under way is not asked for twice.
        if (!m_isLoadOver && !m_isLoading)
            loadAllDevice();
        return;
    }

    const MobileDeviceAndLocation device = m_model->device(row);
    const QString serialnumber = ValueKinds::display(device.Serialnumber);
    Singleton::shared().setLastSerialnumber(serialnumber);
    if (!DBManager::saveOrUpdataMobileDeviceDB(device))
        qCWarning(lcDeviceList) << "the current device could not be stored";
    m_model->setCurrentSerialnumber(serialnumber);
    selectRow(row, false);

    switch (m_selectType) {
    case OpenDeviceMenu:
        openScreen(ScreenName::kDeviceDetailVC,
                   {{QStringLiteral("style"), 1}, {QStringLiteral("deviceInfo"), QVariant::fromValue(device)}});
        break;
    case OpenSimHistory:
        openScreen(ScreenName::kMobileCartHistoreVC,
                   {{QStringLiteral("telPhoneNum"), ValueKinds::display(device.telPhoneNum)}});
        break;
    case PickObdDevice:
    case PickDevice: {
        QPointer<DeviceListVC> self(this);
        if (!DeviceListVCDelegate::sendChooseDevice(m_deviceDelegate, device) || !self)
            return;
        NavigationController *navigation = navigationController();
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
    Screen *screen = ScreenFactory::create(name, args);
    if (!screen)
        return;
    m_pushedScreen = screen;
    navigation->pushViewController(screen, true);
}

void DeviceListVC::customPullToRefreshShouldRefresh(CustomPullToRefresh *, int direction)
{
    if (m_isLoading) {
        m_endPullTimer.start();
        return;
    }
    if (direction == 0) {
        refresh();
    } else if (direction == 2) {
        if (m_isLoadOver)
            m_endPullTimer.start();
        else
            loadAllDevice();
    }
}

void DeviceListVC::refresh()
{
    if (m_isSIMBalance)
        setTitle(Texts::text("tel_expenses_list"));
    if (m_isDeviceDetail)
        setTitle(Texts::text("device_list"));
    m_searchText.reset();
    m_showingSearch = false;
    startOver();
}

void DeviceListVC::startOver()
{
    m_model->clear();
    m_isLoading = false;
    m_isLoadOver = false;
    loadAllDevice();
}

void DeviceListVC::didSearch()
{
    auto *prompt = new SearchPromptAlert(Texts::text("search_by_device_name"), QString(), this);
    const QPointer<SearchPromptAlert> weakPrompt(prompt);
    const QPointer<DeviceListVC> self(this);
    prompt->setOnCorrectPassword([self, weakPrompt] {
        if (self && weakPrompt)
            self->searchAccepted(weakPrompt->passwordField()->text());
    });
    prompt->setOnDismissalWithoutPassword([self] {
        if (self)
            self->searchCancelled();
    });
    m_searchPrompt = prompt;
    prompt->show();
}

void DeviceListVC::searchAccepted(const QString &text)
{
    m_searchText = text;
    m_showingSearch = true;
    setTitle(Texts::text("search_format").arg(text));
    startOver();
}

void DeviceListVC::searchCancelled()
{
    m_searchText.reset();
    if (m_showingSearch) {
        m_showingSearch = false;
        startOver();
    }
    setTitle(Texts::text("device_list"));
}

bool DeviceListVC::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tableView && event->type() == QEvent::Resize)
        updateLoadMoreRow();
    if (watched != m_tableView->viewport())
        return Screen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_swipeEndedPress = false;
        m_swipeTracking = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        m_swipeStart = static_cast<QMouseEvent *>(event)->position().toPoint();
        break;
    case QEvent::MouseButtonRelease: {
        if (!m_swipeTracking)
            break;
        m_swipeTracking = false;
        const QPoint moved = static_cast<QMouseEvent *>(event)->position().toPoint() - m_swipeStart;
        const bool pulling = m_pullToRefresh && m_pullToRefresh->pullDistance() != 0;
        if (!pulling && moved.x() >= kSwipeDistance && qAbs(moved.y()) <= kSwipeSlack) {
            // The list still sees the release (the pull control may wait for it), but the swipe taps no row.
            m_swipeEndedPress = true;
            if (NavigationController *navigation = navigationController())
                navigation->popViewControllerAnimated(true);
        }
        break;
    }
    default:
        break;
    }
    return Screen::eventFilter(watched, event);
}
