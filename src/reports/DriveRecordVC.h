#pragma once

#include "DriveRecordDetailVC.h"
#include "PagedListController.h"
#include "ReportRecords.h"
#include "Screen.h"

#include <QPointer>

class FolderTableView;
class PagedRowsModel;

// The drives of one OBD device, ten to a page, each row its start and end. A tap opens the drive's detail in a
// folder under the row; its button opens the route list. Each appearance asks for the next page while the
// list is incomplete and idle. A failed or unreadable page alerts "failure" once and keeps the drives held;
// a complete, empty list says "no_drive_record".
class DriveRecordVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit DriveRecordVC(QWidget *parent = nullptr);

    void setSerialNumber(const QString &serialNumber) { m_serialNumber = serialNumber; }
    QString serialNumber() const { return m_serialNumber; }

    // The "opt" of "SearchDriverRecord" for a page.
    QJsonObject requestOpt(int pageIndex) const;

    void loadDriveRecord();
    void refresh();
    void didSelectRow(int row);
    void doMoreDetail();

    QList<DriverRecord> drives() const;
    FolderTableView *tableView() const { return m_tableView; }
    PagedListController *paging() const { return m_paging; }
    PagedRowsModel *model() const { return m_model; }
    int selectIndex() const { return m_selectIndex; }
    DriveRecordDetailVC *openDetail() const { return m_openDetail; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void requestPage(const PagedListController::PageQuery &query);

    QString m_serialNumber;
    PagedRowsModel *m_model;
    FolderTableView *m_tableView;
    PagedListController *m_paging = nullptr;
    int m_selectIndex = -1;
    QPointer<DriveRecordDetailVC> m_openDetail;
};
