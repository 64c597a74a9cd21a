/*
 * Lists a device's drives page by page. A PagedRowsModel holds the rows and a FolderTableView
 * shows them with DriveRecordCell. A PagedListController, created in viewDidLoad, runs the paging.
 * It calls requestPage for each page, which sends "SearchDriverRecord" and passes the result to
 * takePage, which appends rows to the model. A tap opens a DriveRecordDetailVC in a folder under
 * the row. loadDriveRecord and refresh use m_paging, so viewDidLoad must have run before either is
 * called.
 */
#include "DriveRecordVC.h"

#include "AlertBox.h"
#include "DriveRecordCell.h"
#include "DriveRecordDetailVC.h"
#include "FolderTableView.h"
#include "NavigationController.h"
#include "PagedRowsModel.h"
#include "ReportReaders.h"
#include "RouteListVC.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "Texts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A drive is its start and end.
QString driveKey(const DriverRecord &drive)
{
    // Example: start 1000 ms and end 2000 ms give "1000/2000". A drive with only an end gives
    // "/2000", and one with neither time gives an empty key. This is the key takePage receives for
    // each row.
    const auto ms = [](const std::optional<QDateTime> &time) {
        return time ? QString::number(time->toMSecsSinceEpoch()) : QString();
    };
    if (!drive.startTime && !drive.endTime)
        return {};
    return ms(drive.startTime) + QLatin1Char('/') + ms(drive.endTime);
}

QVariant rowData(const QVariant &row, int role)
{
    // UserRole returns the whole record, which the delegate paints from. Display and accessible
    // roles return its title text; other roles return nothing.
    if (role == Qt::UserRole)
        return row;
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return DriveRecordCell::titleText(row.value<DriverRecord>());
    return {};
}

} // namespace

DriveRecordVC::DriveRecordVC(QWidget *parent)
    : Screen(parent)
    , m_model(new PagedRowsModel(&rowData, DriveRecordCell::kRowHeight, DriveRecordCell::kRowHeight, this))
    , m_tableView(new FolderTableView(this))
{
    setObjectName(ScreenName::kDriveRecordVC);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setRowDelegate(new DriveRecordCell(m_tableView));
    m_tableView->setModel(m_model);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
}

void DriveRecordVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("drive_record")));
    PagedListController::Rules rules;
    rules.pageSize = kPageSize;
    rules.loadMoreHeight = DriveRecordCell::kRowHeight;
    rules.emptyText = Texts::text(QStringLiteral("no_drive_record"));
    // A failure is told by its alert.
    rules.failureNotice = false;
    // The first callback asks the service for a page; the second empties the rows the model holds.
    m_paging = new PagedListController(this, m_tableView, rules,
                                       {[this](const PagedListController::PageQuery &query) { requestPage(query); },
                                        [this] { m_model->clear(); }});
    connect(m_paging, &PagedListController::rowTapped, this, &DriveRecordVC::didSelectRow);
}

void DriveRecordVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    // m_paging is null until viewDidLoad. An appearance while a page is in flight, or after the
    // last page, asks for nothing.
    if (m_paging && !m_paging->isLoading() && !m_paging->isLoadOver())
        loadDriveRecord();
}

QJsonObject DriveRecordVC::requestOpt(int pageIndex) const
{
    // Example: serial "A1" and page 2 give {"Serialnumber":"A1","PageSize":10,"PageIndex":2}.
    return QJsonObject{{QStringLiteral("Serialnumber"), m_serialNumber},
                       {QStringLiteral("PageSize"), kPageSize},
                       {QStringLiteral("PageIndex"), pageIndex}};
}

void DriveRecordVC::loadDriveRecord()
{
    m_paging->loadNextPage();
}

void DriveRecordVC::refresh()
{
    m_paging->refresh();
}

QList<DriverRecord> DriveRecordVC::drives() const
{
    QList<DriverRecord> all;
    for (const QVariant &row : m_model->rows())
        all.append(row.value<DriverRecord>());
    return all;
}

void DriveRecordVC::requestPage(const PagedListController::PageQuery &query)
{
    ServiceRequest::operation(QStringLiteral("SearchDriverRecord"),
                              QJsonObject{{QStringLiteral("opt"), requestOpt(query.pageIndex)}})
        .showsActivity()
        .read(this, &Tool::readDriveRecordFromJson, [this](const auto &result) {
            const auto append = [this](const QList<DriverRecord> &rows) { m_model->appendRows(rows); };
            // When takePage reports the page as failed, a "failure" alert is shown over this
            // window and the rows already held stay.
            if (!m_paging->takePage(result, &driveKey, append))
                AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("failure")),
                                  Texts::text(QStringLiteral("done")), {}, {}, window());
        });
}

void DriveRecordVC::didSelectRow(int row)
{
    // Taps outside the rows held are ignored.
    if (row < 0 || row >= m_model->rowsHeld())
        return;
    // Kept so doMoreDetail knows which record the open folder shows.
    m_selectIndex = row;
    auto *detail = new DriveRecordDetailVC;
    detail->setDriveRecord(m_model->rows().at(row).value<DriverRecord>());
    // Loading the view now builds and fills its labels before the folder shows it.
    detail->loadViewIfNeeded();
    m_openDetail = detail;
    // The button is connected in openFolder's callback. The detail connects its own slot only when
    // it has a navigation controller.
    m_tableView->openFolder(row, detail, [this, detail] {
        connect(detail->moreDetailBtn(), &QPushButton::clicked, this, &DriveRecordVC::doMoreDetail);
    });
}

void DriveRecordVC::doMoreDetail()
{
    // The index is checked again, since the rows may have changed since the tap.
    if (m_selectIndex < 0 || m_selectIndex >= m_model->rowsHeld())
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *routes = new RouteListVC;
    routes->setDriveRecord(m_model->rows().at(m_selectIndex).value<DriverRecord>());
    navigation->pushViewController(routes, true);
}
