#pragma once

#include "CustomPullToRefreshDelegate.h"
#include "DeviceListRecords.h"
#include "EasyUIDataGrid.h"
#include "Screen.h"

#include <QPointer>
#include <QTimer>

#include <optional>

class CustomPullToRefresh;
class DeviceListModel;
class DeviceListRowDelegate;
class QListView;
class QPushButton;
class SearchPromptAlert;

// The devices of the logged-in account and the accounts below it, ten to a page, each page appended below
// the last, optionally filtered by device name. Tab 2 of the main interface (a tap opens the device's
// menu) and the device picker of other screens (a tap hands the device to the delegate and closes).
// In every mode a tap first makes the device the application's current device.
//
// Paging: the next page index follows from the rows held; a pull down starts over, a pull up or a tap on
// the load-more row asks for the next page. Only the answer of the newest request is applied: a
// refresh, a search or its cancel, or a relogin during a load makes the older answer stale.
class DeviceListVC : public Screen, public CustomPullToRefreshDelegate
{
    Q_OBJECT
public:
    // What a tap on a device does after making it current.
    enum SelectType {
        OpenDeviceMenu = 0,
        OpenSimHistory = 1,
        SelectOnly = 2,
        PickObdDevice = 3,   // lists the OBD devices only
        PickDevice = 4,
    };

    static constexpr int kRowHeight = 80;
    static constexpr int kEndPullDelayMs = 600;

    explicit DeviceListVC(QWidget *parent = nullptr);
    ~DeviceListVC() override;

    // Set before the screen is shown.
    void setSelectType(int selectType) { m_selectType = selectType; }
    int selectType() const { return m_selectType; }
    // Held weakly; it answers chooseDevice as DeviceListVCDelegate tells.
    void setDeviceDelegate(QObject *delegate) { m_deviceDelegate = delegate; }
    QObject *deviceDelegate() const { return m_deviceDelegate; }
    void setIsDeviceDetail(bool isDeviceDetail) { m_isDeviceDetail = isDeviceDetail; }
    bool isDeviceDetail() const { return m_isDeviceDetail; }
    void setIsSIMBalance(bool isSIMBalance) { m_isSIMBalance = isSIMBalance; }
    bool isSIMBalance() const { return m_isSIMBalance; }

    // Starts the list over from page 1 without a search.
    void refresh();
    // Asks for the next page.
    void loadAllDevice();
    // Opens the search prompt.
    void didSearch();
    // A tap on a row (the load-more row is the last).
    void didSelectRow(int row);

    void customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction) override;

    QListView *tableView() const { return m_tableView; }
    DeviceListModel *model() const { return m_model; }
    CustomPullToRefresh *pullToRefresh() const { return m_pullToRefresh; }
    QPushButton *searchItem() const { return m_searchItem; }
    // The prompt open now, if any.
    SearchPromptAlert *searchPrompt() const;
    bool isLoading() const { return m_isLoading; }
    bool isLoadOver() const { return m_isLoadOver; }
    std::optional<QString> searchText() const { return m_searchText; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyPage(const std::optional<EasyUIDataGrid<MobileDeviceAndLocation>> &page);
    void failed();
    void searchAccepted(const QString &text);
    void searchCancelled();
    void startOver();
    void updateLoadMoreRow();
    void selectRow(int row, bool centred);
    void openScreen(const QString &name, const QVariantMap &args);
    QString plainTitle() const;

    QListView *m_tableView;
    DeviceListModel *m_model;
    DeviceListRowDelegate *m_rowDelegate;
    CustomPullToRefresh *m_pullToRefresh = nullptr;
    QPushButton *m_searchItem = nullptr;
    QPointer<SearchPromptAlert> m_searchPrompt;
    QPointer<QObject> m_deviceDelegate;
    QPointer<Screen> m_pushedScreen;
    QTimer m_endPullTimer;

    int m_selectType = OpenDeviceMenu;
    bool m_isDeviceDetail = false;
    bool m_isSIMBalance = false;
    std::optional<QString> m_searchText;
    bool m_showingSearch = false;
    bool m_isLoading = false;
    bool m_isLoadOver = false;
    // Generation of the newest page request; older answers are dropped.
    quint64 m_request = 0;

    // A swipe to the right pops the screen.
    QPoint m_swipeStart;
    bool m_swipeTracking = false;
    bool m_swipeEndedPress = false;
};
