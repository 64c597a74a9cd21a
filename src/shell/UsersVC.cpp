/*
 * Lists the accounts below the logged-in one, page by page, filtered by the type chosen in the
 * segmented control and optionally by a name search. PagedListController drives the paging. It
 * calls requestPage with a page query, and calls back to empty the model when the list restarts.
 * requestPage sends "GetUserList" and hands the answer to takePage, which appends the names to
 * UserListModel. Row taps come back through didSelectRow, which either loads more or opens
 * UserInfoVC for that name.
 */
#include "UsersVC.h"

#include "AccountReaders.h"
#include "AccountScreensLogging.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "Images.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "SegmentedControl.h"
#include "ServiceRequest.h"
#include "SettingsKeys.h"
#include "Texts.h"
#include "UserInfoVC.h"
#include "UserListModel.h"
#include "WaitingOverlay.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// pageSize is the same kPageSize that pageOpt sends as PageSize, so the controller's idea of a
// full page matches what the service is asked for. The texts are read from the string table when
// the controller is built.
PagedListController::Rules pagingRules()
{
    PagedListController::Rules rules;
    rules.pageSize = UsersVC::kPageSize;
    rules.loadMoreTap = PagedListController::LoadMoreTap::WholePagesOnly;
    rules.searchCancel = PagedListController::SearchCancel::Nothing;
    rules.refreshKeepsSearch = true;
    rules.loadMoreHeight = 60;
    rules.searchTitle = Texts::text(QStringLiteral("search_by_user_name"));
    rules.countFormat = Texts::text(QStringLiteral("get_user_count"));
    return rules;
}

} // namespace

// The list view is configured and given its model before the paging controller is created around
// it.
UsersVC::UsersVC(QWidget *parent)
    : Screen(parent)
    , m_model(new UserListModel(this))
    , m_tableView(new QListView(this))
    , m_segment_Catalog(new SegmentedControl(this))
{
    m_segment_Catalog->setObjectName(QStringLiteral("segment_Catalog"));
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setUniformItemSizes(true);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setIconSize(QSize(36, 36));
    // A selected row shows the grey pattern of selected rows.
    QPalette selected = m_tableView->palette();
    selected.setBrush(QPalette::Highlight, QBrush(Images::image(QStringLiteral("cell_back_gray.png"))));
    selected.setColor(QPalette::HighlightedText, Qt::black);
    m_tableView->setPalette(selected);
    m_tableView->setModel(m_model);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *switchRow = new QHBoxLayout;
    switchRow->setContentsMargins(8, 8, 8, 8);
    switchRow->addWidget(m_segment_Catalog);
    layout->addLayout(switchRow);
    layout->addWidget(m_tableView, 1);

    // The first callback fetches a page; the second empties the model whenever the controller
    // restarts the list.
    m_paging = new PagedListController(this, m_tableView, pagingRules(),
                                       {[this](const PagedListController::PageQuery &query) { requestPage(query); },
                                        [this] { m_model->clear(); }});
    connect(m_paging, &PagedListController::rowTapped, this, &UsersVC::didSelectRow);
    // An accepted search puts its text into the screen title.
    connect(m_paging, &PagedListController::searchAccepted, this,
            [this](const QString &text) { setTitle(Texts::text(QStringLiteral("search_format1")).arg(text)); });
}

UsersVC::~UsersVC() = default;

// The position in this list is the segment index, and pageOpt sends it plus 1 as UserType: "all"
// is 1 and "final_user" is 4.
QStringList UsersVC::typeKeys()
{
    return {QStringLiteral("all"), QStringLiteral("carrieroperator"), QStringLiteral("distributor"),
            QStringLiteral("final_user")};
}

// A missing parent login name and an absent or empty search both become JSON null, and LoginName
// is always null. For example, page 2 of "distributor" with no search sends PageIndex 2, UserType
// 3 and UserName null.
QJsonObject UsersVC::pageOpt(const std::optional<QString> &parLoginName, int pageIndex, int typeIndex,
                             const std::optional<QString> &searchText)
{
    const QJsonValue null(QJsonValue::Null);
    const bool filtered = searchText && !searchText->isEmpty();
    return QJsonObject{
        {QStringLiteral("ParLoginName"), parLoginName ? QJsonValue(*parLoginName) : null},
        {QStringLiteral("IncludLow"), true},
        {QStringLiteral("PageIndex"), pageIndex},
        {QStringLiteral("PageSize"), kPageSize},
        {QStringLiteral("UserType"), typeIndex + 1},
        {QStringLiteral("LoginName"), null},
        // No trimming: a search for one blank sends that blank.
        {QStringLiteral("UserName"), filtered ? QJsonValue(*searchText) : null},
    };
}

void UsersVC::clearSessionHeaders(ServiceClient &client)
{
    client.setHeader("Cookie", QString());
    client.setHeader("Set-Cookie", std::nullopt);
}

QStringList UsersVC::users() const
{
    return m_model->users();
}

// The items and the default index are set before valueChanged is connected, so setting the default
// cannot reach segmentValueChanged. The first page is requested last.
void UsersVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("user_list")));
    m_model->clear();

    QStringList items;
    for (const QString &textKey : typeKeys())
        items << Texts::text(textKey);
    m_segment_Catalog->setItems(items);
    m_segment_Catalog->setSelectedSegmentIndex(kDefaultTypeIndex);
    connect(m_segment_Catalog, &SegmentedControl::valueChanged, this, &UsersVC::segmentValueChanged);

    m_searchItem = Helper::makeSearchBarButton(this);
    connect(m_searchItem, &QPushButton::clicked, this, &UsersVC::didSearch);
    navigationItem()->setRightBarButtonItem(m_searchItem);

    loadUserListFromType(false, QString());
}

void UsersVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

// Both arguments are ignored; the call only asks the controller for the next page.
void UsersVC::loadUserListFromType(bool, const QString &)
{
    m_paging->loadNextPage();
}

// The overlay appears only while the list is empty, so later pages load without it. The parent
// login name comes from the stored settings. Every answer hides the overlay, whether it succeeded
// or failed.
void UsersVC::requestPage(const PagedListController::PageQuery &query)
{
    if (m_model->userCount() == 0) {
        if (!m_hud)
            m_hud = new WaitingOverlay(this);
        Helper::showHUD(Texts::text(QStringLiteral("loading")), Texts::text(QStringLiteral("right_back_pre_page")), this,
                        m_hud);
        m_hud->hideAfter(std::chrono::milliseconds(kOverlayTimeoutMs));
    }

    const QJsonObject opt = pageOpt(Helper::readSettingsByKey(SettingsKeys::kLoginName), query.pageIndex,
                                    m_segment_Catalog->selectedSegmentIndex(), query.searchText);
    qCDebug(lcAccounts) << "GetUserList" << opt;

    ServiceRequest::operation(QStringLiteral("GetUserList"), QJsonObject{{QStringLiteral("opt"), opt}})
        .session(ServiceRequest::Session::StoredAndSetCookie)
        .read(this, &Tool::readUserList2FromJson, [this](const auto &result) {
            hideOverlay();
            // Each login name is mapped to itself, and the accepted names are appended as new
            // model rows.
            m_paging->takePage(
                result, [](const QString &loginName) { return loginName; },
                [this](const QStringList &names) { m_model->appendUsers(names); });
        });
}

void UsersVC::hideOverlay()
{
    if (m_hud)
        m_hud->hideAnimated(true);
}

// Valid rows run from 0 to userCount inclusive, the last being the load-more row. Clearing the
// selection keeps a tapped row from staying grey.
void UsersVC::didSelectRow(int row)
{
    if (row < 0 || row > m_model->userCount())
        return;
    m_tableView->clearSelection();
    if (m_model->isLoadMoreRow(row)) {
        m_paging->tapLoadMore();
        return;
    }
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *info = new UserInfoVC;
    info->setLoginName(m_model->users().at(row));
    navigation->pushViewController(info, true);
}

void UsersVC::customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction)
{
    m_paging->customPullToRefreshShouldRefresh(ptr, direction);
}

void UsersVC::refresh()
{
    m_paging->refresh();
}

// clearSearch runs before startOver, so the restarted list begins with no search.
void UsersVC::segmentValueChanged(int)
{
    // Another type is another list: the names of the former one go at once.
    m_paging->clearSearch();
    m_paging->startOver();
}

void UsersVC::didSearch()
{
    m_paging->openSearch();
}

// Going back is left to the paging controller rather than popping the screen directly.
void UsersVC::didSwipe()
{
    m_paging->goBack();
}
