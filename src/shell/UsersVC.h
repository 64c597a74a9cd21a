#pragma once

#include "CustomPullToRefreshDelegate.h"
#include "Screen.h"

#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class CustomPullToRefresh;
class QListView;
class QPushButton;
class SearchPromptAlert;
class SegmentedControl;
class ServiceClient;
class SwipeRecognizer;
class UserListModel;
class WaitingOverlay;

// The login names of the accounts below the logged-in account, one user type at a time, 20 to a page,
// optionally filtered by user name; a tap on a name opens that account's details.
//
// Paging: the next page index follows from the names held; a pull down starts over, a pull up or a tap
// on the load-more row asks for the next page. Only the answer of the newest request is applied: a
// refresh, a type change or a search during a load makes the older answer stale.
//
// Like the service's own client, the list sends the session cookie also as a "Set-Cookie" request
// header, which stays on the shared client; logout removes it with clearSessionHeaders().
class UsersVC : public Screen, public CustomPullToRefreshDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kRowHeight = 54;
    static constexpr int kEndPullDelayMs = 600;
    static constexpr int kOverlayTimeoutMs = 8000;
    static constexpr int kDefaultTypeIndex = 3;   // "final_user"

    explicit UsersVC(QWidget *parent = nullptr);
    ~UsersVC() override;

    // The text keys of the type switch, by index; the service's "UserType" is the index plus 1.
    static QStringList typeKeys();
    static int nextPageIndex(qsizetype held) { return int(held / kPageSize) + 1; }
    // A tap on the load-more row asks for a page only when the names held fill whole pages.
    static bool tapAsksForPage(qsizetype held) { return held % kPageSize == 0; }
    // The "opt" object of "GetUserList".
    static QJsonObject requestOpt(const std::optional<QString> &parLoginName, qsizetype held, int typeIndex,
                                  const QString &searchText);

    // The session headers of the shared client after logout: "Cookie" empty, "Set-Cookie" gone.
    static void clearSessionHeaders(ServiceClient &client);

    // One page request; both arguments are ignored (the request follows the screen's state).
    void loadUserListFromType(bool type = false, const QString &searchName = {});
    void refresh();
    void segmentValueChanged(int index);
    void didSearch();
    void didSwipe();
    void didSelectRow(int row);

    void customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction) override;

    QStringList users() const;
    bool isLoading() const { return m_isLoading; }
    bool isLoadOver() const { return m_isLoadOver; }
    QString searchText() const { return m_searchText; }
    QListView *tableView() const { return m_tableView; }
    UserListModel *model() const { return m_model; }
    SegmentedControl *segment_Catalog() const { return m_segment_Catalog; }
    CustomPullToRefresh *pullToRefresh() const { return m_ptr; }
    QPushButton *searchItem() const { return m_searchItem; }
    SearchPromptAlert *searchPrompt() const;
    WaitingOverlay *hud() const { return m_hud; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void pageArrived(const QString &answer);
    void pageFailed();
    void searchAccepted(const QString &text);
    void startOver();
    void hideOverlay();
    void updateLoadMoreRow();

    UserListModel *m_model;
    QListView *m_tableView;
    SegmentedControl *m_segment_Catalog;
    CustomPullToRefresh *m_ptr = nullptr;
    QPushButton *m_searchItem = nullptr;
    WaitingOverlay *m_hud = nullptr;
    SwipeRecognizer *m_swipe = nullptr;
    QPointer<SearchPromptAlert> m_searchPrompt;
    QTimer m_endPullTimer;

    QString m_searchText;
    bool m_isLoading = false;
    bool m_isLoadOver = false;
    // Generation of the newest page request; older answers are dropped.
    quint64 m_request = 0;
};
