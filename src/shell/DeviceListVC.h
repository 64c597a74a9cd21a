#pragma once

#include "DeviceListRecords.h"
#include "PagedListController.h"
#include "Screen.h"

#include <QPointer>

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
// Paging, pulls, the search prompt and the swipe back are the PagedListController's. A refresh (pull down,
// relogin) of the whole list keeps its rows on screen until page 1 replaces them; one that ends a search, like
// cancelling the prompt while a search result shows, starts the whole list over at once (the search's rows go)
// and gives the title back. Only the answer of the newest page request is applied.
class DeviceListVC : public Screen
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
    static constexpr int kPageSize = 10;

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
    // A pull released at an end of the list, as the pull control reports it.
    void customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction);

    QListView *tableView() const { return m_tableView; }
    DeviceListModel *model() const { return m_model; }
    PagedListController *paging() const { return m_paging; }
    CustomPullToRefresh *pullToRefresh() const { return m_paging->pullToRefresh(); }
    QPushButton *searchItem() const { return m_searchItem; }
    // The prompt open now, if any.
    SearchPromptAlert *searchPrompt() const { return m_paging->searchPrompt(); }
    bool isLoading() const { return m_paging->isLoading(); }
    bool isLoadOver() const { return m_paging->isLoadOver(); }
    std::optional<QString> searchText() const { return m_paging->searchText(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void requestPage(const PagedListController::PageQuery &query);
    // The new rows of a page, never none.
    void appendDevices(const QList<MobileDeviceAndLocation> &rows);
    void makeCurrentIfNone(const MobileDeviceAndLocation &device);
    void selectRow(int row, bool centred);
    void openScreen(const QString &name, const QVariantMap &args);
    QString plainTitle() const;

    QListView *m_tableView;
    DeviceListModel *m_model;
    DeviceListRowDelegate *m_rowDelegate;
    PagedListController *m_paging = nullptr;
    QPushButton *m_searchItem = nullptr;
    QPointer<QObject> m_deviceDelegate;
    QPointer<Screen> m_pushedScreen;

    int m_selectType = OpenDeviceMenu;
    bool m_isDeviceDetail = false;
    bool m_isSIMBalance = false;
};
