/*
 * Lists one phone number's SIM bill records a page at a time and opens a detail screen for a
 * tapped row. A PagedListController drives the paging. It calls requestPage with the page to
 * fetch, and it has a clearing callback that empties the model. It receives each answer through
 * takePage, which appends the rows to the PagedRowsModel. rowData exposes each stored record to
 * the MobileCartHistoryCell delegate.
 */
#include "MobileCartHistoreVC.h"

#include "HelperSettings.h"
#include "MobileCartHistoreDetailVC.h"
#include "MobileCartHistoryCell.h"
#include "NavigationController.h"
#include "PagedRowsModel.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "SimHistoryReaders.h"
#include "ValueKinds.h"

#include <QListView>
#include <QVBoxLayout>

namespace {

QVariant rowData(const QVariant &row, int role)
{
    // UserRole returns the whole record for the delegate, while display and accessible text join
    // the cell's three lines.
    if (role == Qt::UserRole)
        return row;
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return MobileCartHistoryCell::lines(row.value<MobileCartHistore>()).join(QLatin1Char('\n'));
    return {};
}

} // namespace

MobileCartHistoreVC::MobileCartHistoreVC(QWidget *parent)
    : Screen(parent)
    , m_model(new PagedRowsModel(&rowData, MobileCartHistoryCell::kRowHeight, MobileCartHistoryCell::kRowHeight, this))
    , m_tv(new QListView(this))
{
    setObjectName(ScreenName::kMobileCartHistoreVC);
    m_tv->setObjectName(QStringLiteral("tv"));
    m_tv->setFrameShape(QFrame::NoFrame);
    m_tv->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv->setItemDelegate(new MobileCartHistoryCell(m_tv));
    m_tv->setModel(m_model);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tv);

    PagedListController::Rules rules;
    rules.pageSize = kPageSize;
    rules.loadMoreHeight = MobileCartHistoryCell::kRowHeight;
    m_paging = new PagedListController(this, m_tv, rules,
                                       {[this](const PagedListController::PageQuery &query) { requestPage(query); },
                                        [this] { m_model->clear(); }});
    connect(m_paging, &PagedListController::rowTapped, this, &MobileCartHistoreVC::openRecord);
}

QList<MobileCartHistore> MobileCartHistoreVC::records() const
{
    QList<MobileCartHistore> all;
    for (const QVariant &row : m_model->rows())
        all.append(row.value<MobileCartHistore>());
    return all;
}

void MobileCartHistoreVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    loadMobileCart();
}

void MobileCartHistoreVC::loadMobileCart()
{
    // A number that is blank or only whitespace sends no request and leaves the list as it is.
    if (!Helper::isNOTStringNullOrWhitespace(QJsonValue(m_telPhoneNum)))
        return;
    m_paging->reload();
}

QJsonObject MobileCartHistoreVC::requestOpt(int pageIndex) const
{
    // Starting from init() leaves repID at its initial value; only the number and paging fields
    // are set here.
    MobileCartHistoreSearchOpt opt = MobileCartHistoreSearchOpt::init();
    opt.phoneNum = m_telPhoneNum;
    opt.pageIndex = pageIndex;
    opt.pageSize = kPageSize;
    return QJsonObject{
        {QStringLiteral("PhoneNum"), opt.phoneNum},
        {QStringLiteral("RepId"), opt.repID},
        {QStringLiteral("PageIndex"), opt.pageIndex},
        {QStringLiteral("PageSize"), opt.pageSize},
    };
}

void MobileCartHistoreVC::requestPage(const PagedListController::PageQuery &query)
{
    ServiceRequest::operation(QStringLiteral("SearchEUnicomHistory"),
                              QJsonObject{{QStringLiteral("opt"), requestOpt(query.pageIndex)}})
        .read(this, &Tool::readMobileCartHistoryFromJson, [this](const auto &result) {
            // takePage gets a key per record from its guid, and the callback that appends accepted
            // rows to the model.
            m_paging->takePage(
                result, [](const MobileCartHistore &bill) { return ValueKinds::display(bill.guid); },
                [this](const QList<MobileCartHistore> &rows) { m_model->appendRows(rows); });
        });
}

void MobileCartHistoreVC::openRecord(int row)
{
    // A row the model does not hold, or a screen with no navigation controller, opens nothing.
    if (row < 0 || row >= m_model->rowsHeld())
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *detail = new MobileCartHistoreDetailVC;
    // The record is set before the push, so the detail's viewDidLoad finds it.
    detail->setMobileCartHistore(m_model->rows().at(row).value<MobileCartHistore>());
    navigation->pushViewController(detail, true);
}
