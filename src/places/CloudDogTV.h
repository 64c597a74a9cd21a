#pragma once

#include "DeviceListRecords.h"
#include "EDogView.h"
#include "PageCursor.h"
#include "PagedListController.h"
#include "Screen.h"
#include "SpeedCameraRecords.h"

#include <QList>
#include <QPointer>

#include <optional>

class DogLocationViewController;
class EDogListModel;
class RowSwipeDelete;

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class SegmentedControl;

// The speed-camera screen. Picker mode: choose one of the account's detectors (device type 13) in a
// drop-down, see the three newest reported points as cards, report a new one. List mode: every reported
// point, a page at a time, each row opening the point's map; a swipe to the left on a row offers its delete.
//
// Devices and points load apart (a flag each); the point list sits on PagedListController, so a failed
// page keeps the rows and the load-more row offers to try again; only the newest request of each kind
// applies. The drop-down pages by the same rule (PageCursor): page 1 when it opens, replacing its rows when it
// comes, and later pages appended at its end without the devices it holds already.
class CloudDogTV : public Screen
{
    Q_OBJECT
public:
    static constexpr int kDevicePageSize = 100;
    static constexpr int kDeviceType = 13;
    static constexpr int kPointPageSize = 10;
    static constexpr int kCards = 3;

    explicit CloudDogTV(QWidget *parent = nullptr);
    ~CloudDogTV() override;

    bool isCloudDog() const { return m_isCloudDog; }
    void setIsCloudDog(bool picker) { m_isCloudDog = picker; }

    // Views.
    SegmentedControl *segment() const { return m_segment; }
    QWidget *addEdogView() const { return m_addEdogView; }
    QLineEdit *serialNumberText() const { return m_serialNumberText; }
    QWidget *deviceListView() const { return m_deviceListView; }
    QListWidget *deviceTableView() const { return m_deviceTableView; }
    QPushButton *addTest() const { return m_addTest; }
    QListView *savatableView() const { return m_savatableView; }
    QList<EDogView *> threeEDogView() const;
    EDogListModel *model() const { return m_model; }
    PagedListController *paging() const { return m_paging; }
    RowSwipeDelete *swipeDelete() const { return m_swipeDelete; }
    // The one point map, shown again for every point.
    DogLocationViewController *dogLocation() const;

    // State.
    const QList<MobileDeviceAndLocation> &deviceDataList() const { return m_deviceDataList; }
    const std::optional<MobileDeviceAndLocation> &selectdDevice() const { return m_selectdDevice; }
    const QList<EDogData> &threeEDogData() const { return m_threeEDogData; }
    bool isLoadingDevices() const { return m_devicesLoading; }
    bool isLoadingThree() const { return m_threeLoading; }

    // The "Opt" object of a point page / a device page.
    static QJsonObject pointOpt(const EDogDataSearchOpt &query);
    static QJsonObject deviceOpt(const QString &loginName, int pageIndex);

public Q_SLOTS:
    void segmentChangeValue(int index);
    void refresh();
    void doDeviceList();
    // Page 1 of the devices, replacing the drop-down's rows.
    void loadAllDevice();
    // The next page, its devices not held yet appended at the end.
    void loadMoreDevices();
    void selectDeviceRow(int row);
    void doAddEdogData();
    void didSelectPoint(int row);
    void deletePoint(int row);
    void showPointOnMap(const EDogData &point);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAddView();
    void buildPointList();
    void applyMode();
    void requestPage(const PagedListController::PageQuery &query);
    void sendWaitingRequests();
    void sendPage(const PagedListController::PageQuery &query);
    void sendDelete(const QJsonValue &dogID);
    void loadThree();
    void loadDevicePage();
    void fillDeviceTable();
    void rebuildCards();
    void showDropDown(bool shown);

    bool m_isCloudDog = true;
    SegmentedControl *m_segment = nullptr;
    QWidget *m_addEdogView = nullptr;
    QLabel *m_selectDevice = nullptr;
    QLabel *m_note = nullptr;
    QLineEdit *m_serialNumberText = nullptr;
    QPushButton *m_dropDownButton = nullptr;
    QWidget *m_deviceListView = nullptr;
    QListWidget *m_deviceTableView = nullptr;
    QPushButton *m_addTest = nullptr;
    QListView *m_savatableView = nullptr;
    EDogListModel *m_model = nullptr;
    PagedListController *m_paging = nullptr;
    RowSwipeDelete *m_swipeDelete = nullptr;
    QPointer<DogLocationViewController> m_dogLocation;
    QList<QPointer<EDogView>> m_cards;

    // Point pages and deletes, kept apart on the way (see sendWaitingRequests).
    std::optional<PagedListController::PageQuery> m_pageWanted;   // asked for and not sent yet
    bool m_pageInFlight = false;
    QList<QJsonValue> m_deletesWaiting;
    int m_deletesInFlight = 0;
    // The service's rows up to the end of the last page received; each delete since of a row held moved its
    // later rows up by one. Pages go by it, not by the rows held: a point added at the top repeats a row held on
    // the next page.
    int m_rowsCovered = 0;

    QList<MobileDeviceAndLocation> m_deviceDataList;
    PageCursor m_devicePages{kDevicePageSize};
    std::optional<MobileDeviceAndLocation> m_selectdDevice;
    QList<EDogData> m_threeEDogData;
    bool m_devicesLoading = false;
    bool m_threeLoading = false;
};
