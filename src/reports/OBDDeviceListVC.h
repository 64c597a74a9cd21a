#pragma once

#include "DeviceListRecords.h"
#include "PagedListController.h"
#include "Screen.h"

class PagedRowsModel;
class QListView;
class QPushButton;

// The OBD devices (type 13) of the logged-in account and the accounts below it, 100 to a page, narrowed
// by device name through the search button. A tap makes the device the current one and opens its
// dashboard. "notice_recover_from" reloads from page 1 with the filter in force. A failure or an
// unreadable answer says "bad_netword" and keeps the rows shown.
class OBDDeviceListVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    static constexpr int kObdDeviceType = 13;
    static constexpr int kLoadMoreHeight = 91;

    explicit OBDDeviceListVC(QWidget *parent = nullptr);

    // {"Opt": ...} of "GetDeviceList" for a page and a filter.
    static QJsonObject requestParameters(int pageIndex, const std::optional<QString> &searchText);

    void loadAllDevice();
    void refresh();
    void didSearch();
    void didSelectRow(int row);

    QList<MobileDeviceAndLocation> devices() const;
    QListView *tableView() const { return m_tableView; }
    PagedListController *paging() const { return m_paging; }
    QPushButton *searchItem() const { return m_searchItem; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void requestPage(const PagedListController::PageQuery &query);

    PagedRowsModel *m_model;
    QListView *m_tableView;
    PagedListController *m_paging = nullptr;
    QPushButton *m_searchItem = nullptr;
};
