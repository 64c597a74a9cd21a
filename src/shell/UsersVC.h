#pragma once

#include "PagedListController.h"
#include "Screen.h"

#include <QJsonObject>

#include <optional>

class CustomPullToRefresh;
class QListView;
class QPushButton;
class SearchPromptAlert;
class SegmentedControl;
class ServiceClient;
class UserListModel;
class WaitingOverlay;

// The login names of the accounts below the logged-in account, one user type at a time, 20 to a page,
// optionally filtered by user name; a tap on a name opens that account's details.
//
// Paging, pulls, the search prompt and the swipe back are the PagedListController's. The filter stays
// through refreshes until a type change clears it or a new search replaces it; cancelling the prompt does
// nothing. A refresh keeps the names on screen until its first page replaces them; a type change drops
// them at once. A tap on the load-more row asks for a page only while every page received was whole. Only
// the answer of the newest page request is applied.
//
// Like the service's own client, the list sends the session cookie also as a "Set-Cookie" request
// header, which stays on the shared client; logout removes it with clearSessionHeaders().
class UsersVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kRowHeight = 54;
    static constexpr int kOverlayTimeoutMs = 8000;
    static constexpr int kDefaultTypeIndex = 3;   // "final_user"

    explicit UsersVC(QWidget *parent = nullptr);
    ~UsersVC() override;

    // The text keys of the type switch, by index; the service's "UserType" is the index plus 1.
    static QStringList typeKeys();

    // The session headers of the shared client after logout: "Cookie" empty, "Set-Cookie" gone.
    static void clearSessionHeaders(ServiceClient &client);

    // One page request; both arguments are ignored (the request follows the screen's state).
    void loadUserListFromType(bool type = false, const QString &searchName = {});
    void refresh();
    void segmentValueChanged(int index);
    void didSearch();
    void didSwipe();
    void didSelectRow(int row);
    // A pull released at an end of the list, as the pull control reports it.
    void customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction);

    QStringList users() const;
    bool isLoading() const { return m_paging->isLoading(); }
    bool isLoadOver() const { return m_paging->isLoadOver(); }
    QString searchText() const { return m_paging->searchText().value_or(QString()); }
    QListView *tableView() const { return m_tableView; }
    UserListModel *model() const { return m_model; }
    SegmentedControl *segment_Catalog() const { return m_segment_Catalog; }
    PagedListController *paging() const { return m_paging; }
    CustomPullToRefresh *pullToRefresh() const { return m_paging->pullToRefresh(); }
    QPushButton *searchItem() const { return m_searchItem; }
    SearchPromptAlert *searchPrompt() const { return m_paging->searchPrompt(); }
    WaitingOverlay *hud() const { return m_hud; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    static QJsonObject pageOpt(const std::optional<QString> &parLoginName, int pageIndex, int typeIndex,
                               const std::optional<QString> &searchText);
    void requestPage(const PagedListController::PageQuery &query);
    void hideOverlay();

    UserListModel *m_model;
    QListView *m_tableView;
    SegmentedControl *m_segment_Catalog;
    PagedListController *m_paging = nullptr;
    QPushButton *m_searchItem = nullptr;
    WaitingOverlay *m_hud = nullptr;
};
