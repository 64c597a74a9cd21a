#include "UsersVC.h"

#include "AccountReaders.h"
#include "AccountScreensLogging.h"
#include "ActivityToken.h"
#include "CustomPullToRefresh.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "Images.h"
#include "LoadingCell.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "SearchPromptAlert.h"
#include "SegmentedControl.h"
#include "ServiceClient.h"
#include "SettingsKeys.h"
#include "SwipeRecognizer.h"
#include "Texts.h"
#include "TipAnimationView.h"
#include "UserInfoVC.h"
#include "UserListModel.h"
#include "WaitingOverlay.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The load-more row's own height; the list gives it the height of every row.
constexpr qreal kLoadMoreCellHeight = 60;

} // namespace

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

    m_endPullTimer.setSingleShot(true);
    m_endPullTimer.setInterval(kEndPullDelayMs);
    connect(&m_endPullTimer, &QTimer::timeout, this, [this] {
        if (m_ptr)
            m_ptr->endRefresh();
    });
}

UsersVC::~UsersVC() = default;

QStringList UsersVC::typeKeys()
{
    return {QStringLiteral("all"), QStringLiteral("carrieroperator"), QStringLiteral("distributor"),
            QStringLiteral("final_user")};
}

QJsonObject UsersVC::requestOpt(const std::optional<QString> &parLoginName, qsizetype held, int typeIndex,
                                const QString &searchText)
{
    const QJsonValue null(QJsonValue::Null);
    return QJsonObject{
        {QStringLiteral("ParLoginName"), parLoginName ? QJsonValue(*parLoginName) : null},
        {QStringLiteral("IncludLow"), true},
        {QStringLiteral("PageIndex"), nextPageIndex(held)},
        {QStringLiteral("PageSize"), kPageSize},
        {QStringLiteral("UserType"), typeIndex + 1},
        {QStringLiteral("LoginName"), null},
        // No trimming: a search for one blank sends that blank.
        {QStringLiteral("UserName"), searchText.isEmpty() ? null : QJsonValue(searchText)},
    };
}

void UsersVC::clearSessionHeaders(ServiceClient &client)
{
    client.setHeader("Cookie", QString());
    client.setHeader("Set-Cookie", std::nullopt);
}

SearchPromptAlert *UsersVC::searchPrompt() const
{
    return m_searchPrompt;
}

QStringList UsersVC::users() const
{
    return m_model->users();
}

void UsersVC::viewDidLoad()
{
    setTitle(Texts::text("user_list"));
    m_model->clear();
    m_ptr = new CustomPullToRefresh(m_tableView, this);

    QStringList items;
    for (const QString &textKey : typeKeys())
        items << Texts::text(textKey);
    m_segment_Catalog->setItems(items);
    m_segment_Catalog->setSelectedSegmentIndex(kDefaultTypeIndex);
    connect(m_segment_Catalog, &SegmentedControl::valueChanged, this, &UsersVC::segmentValueChanged);

    m_searchItem = new QPushButton(this);
    m_searchItem->setObjectName(QStringLiteral("searchItem"));
    m_searchItem->setFixedSize(44, 40);
    m_searchItem->setIcon(QIcon(Images::image(QStringLiteral("search.png"), QSize(44, 40))));
    m_searchItem->setIconSize(QSize(44, 40));
    m_searchItem->setFlat(true);
    m_searchItem->setFocusPolicy(Qt::NoFocus);
    m_searchItem->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    connect(m_searchItem, &QPushButton::clicked, this, &UsersVC::didSearch);
    navigationItem()->setRightBarButtonItem(m_searchItem);

    connect(m_tableView, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (!m_swipe->takeSwipeEndedPress())
            didSelectRow(index.row());
    });
    m_swipe = new SwipeRecognizer(this);
    connect(m_swipe, &SwipeRecognizer::swiped, this, [this](SwipeRecognizer::Direction direction) {
        if (direction == SwipeRecognizer::Right)
            didSwipe();
    });

    loadUserListFromType(false, QString());
}

void UsersVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void UsersVC::loadUserListFromType(bool, const QString &)
{
    m_isLoading = true;
    updateLoadMoreRow();
    if (m_model->userCount() == 0) {
        if (!m_hud)
            m_hud = new WaitingOverlay(this);
        Helper::showHUD(Texts::text("loading"), Texts::text("right_back_pre_page"), this, m_hud);
        m_hud->hideAfter(std::chrono::milliseconds(kOverlayTimeoutMs));
    }

    const QJsonObject opt = requestOpt(Helper::readSettingsByKey(SettingsKeys::kLoginName), m_model->userCount(),
                                       m_segment_Catalog->selectedSegmentIndex(), m_searchText);
    qCDebug(lcAccounts) << "GetUserList" << opt;

    ServiceClient &client = ServiceClient::sharedClient();
    const std::optional<QString> cookie = Helper::readSettingsByKey(SettingsKeys::kCookie);
    client.setHeader("Set-Cookie", cookie);
    client.setHeader("Cookie", cookie);

    auto activity = ActivityToken::begin();
    const quint64 request = ++m_request;
    client.postURL(
        client.operationURL(QStringLiteral("Server/Mobileservice.asmx/GetUserList")),
        QJsonObject{{QStringLiteral("opt"), opt}}, this,
        [this, activity, request](const ServiceCall &call, const QByteArray &) {
            activity->end();
            if (request != m_request) {
                qCDebug(lcAccounts) << "stale page dropped";
                return;
            }
            pageArrived(call.responseText);
        },
        [this, activity, request](const ServiceCall &, const QString &error) {
            activity->end();
            if (request != m_request)
                return;
            qCDebug(lcAccounts) << "page failed:" << error;
            pageFailed();
        });
}

void UsersVC::pageArrived(const QString &answer)
{
    hideOverlay();
    m_isLoading = false;
    const std::optional<EasyUIDataGrid<QString>> page = Tool::readUserList2FromJson(answer);
    if (page && !page->rows.isEmpty()) {
        m_model->appendUsers(page->rows);
        m_isLoadOver = m_model->userCount() >= page->total;
    } else if (page) {
        m_isLoadOver = true;
    }
    TipAnimationView::showOn(m_tableView, Texts::text("get_user_count").arg(page ? page->total : 0));
    updateLoadMoreRow();
    if (m_ptr)
        m_ptr->endRefresh();
}

void UsersVC::pageFailed()
{
    hideOverlay();
    m_isLoading = false;
    Helper::showNotify(false, Texts::text("bad_netword"), this);
    // The names and isLoadOver stay; the load-more row stops turning.
    updateLoadMoreRow();
    if (m_ptr)
        m_ptr->endRefresh();
}

void UsersVC::hideOverlay()
{
    if (m_hud)
        m_hud->hideAnimated(true);
}

void UsersVC::updateLoadMoreRow()
{
    LoadingCell *cell = Helper::getLoadMoreCell(m_tableView, Texts::text("LoadingText"), m_isLoading, m_isLoadOver,
                                                Qt::gray, kLoadMoreCellHeight);
    const QModelIndex last = m_model->index(m_model->loadMoreRow());
    if (m_tableView->indexWidget(last) != cell)
        m_tableView->setIndexWidget(last, cell);
    m_model->loadMoreChanged();
}

void UsersVC::didSelectRow(int row)
{
    if (row < 0 || row > m_model->userCount())
        return;
    m_tableView->clearSelection();
    if (m_model->isLoadMoreRow(row)) {
        // A page under way is not asked for twice.
        if (tapAsksForPage(m_model->userCount()) && !m_isLoading)
            loadUserListFromType(false, QString());
        return;
    }
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *info = new UserInfoVC;
    info->setLoginName(m_model->users().at(row));
    navigation->pushViewController(info, true);
}

void UsersVC::customPullToRefreshShouldRefresh(CustomPullToRefresh *, int direction)
{
    if (m_isLoading) {
        m_endPullTimer.start();
        return;
    }
    if (direction == CustomPullToRefresh::Top) {
        refresh();
    } else if (direction == CustomPullToRefresh::Bottom) {
        if (m_isLoadOver)
            m_endPullTimer.start();
        else
            loadUserListFromType(false, QString());
    }
}

void UsersVC::refresh()
{
    startOver();
}

void UsersVC::startOver()
{
    m_model->clear();
    m_isLoading = false;
    m_isLoadOver = false;
    loadUserListFromType(false, QString());
}

void UsersVC::segmentValueChanged(int)
{
    m_searchText.clear();
    refresh();
}

void UsersVC::didSearch()
{
    auto *prompt = new SearchPromptAlert(Texts::text("search_by_user_name"), QString(), this);
    const QPointer<SearchPromptAlert> weakPrompt(prompt);
    const QPointer<UsersVC> self(this);
    prompt->setOnCorrectPassword([self, weakPrompt] {
        if (self && weakPrompt)
            self->searchAccepted(weakPrompt->passwordField()->text());
    });
    m_searchPrompt = prompt;
    prompt->show();
}

void UsersVC::searchAccepted(const QString &text)
{
    m_searchText = text;
    setTitle(Texts::text("search_format1").arg(text));
    startOver();
}

void UsersVC::didSwipe()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
