/*
 * Builds and refreshes one device's menu. viewDidLoad takes the given device or the stored one and
 * reads its family's row lists from the app configuration. Each appearance then requests the
 * device record, showing a loading row until the answer arrives. The table is rebuilt from scratch
 * on every change: the address, the public information rows, then the family's operation rows,
 * with a GPS switch on one row where the family has it. Answers are dropped when the shown serial
 * number changed while they were under way.
 */
#include "DeviceDetailVC.h"

#include "AlertBox.h"
#include "AppConfig.h"
#include "CustomPullToRefresh.h"
#include "DBManager.h"
#include "DeviceListQuery.h"
#include "DeviceListReaders.h"
#include "DeviceReaders.h"
#include "DeviceScreenBar.h"
#include "GroupedTableView.h"
#include "HelperViews.h"
#include "LoadingCell.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "OperationsLogging.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "ServiceAnswer.h"
#include "ServiceRequest.h"
#include "Singleton.h"
#include "TableRowView.h"
#include "Texts.h"
#include "TipAnimationView.h"
#include "ToggleSwitch.h"
#include "ValueKinds.h"
#include "WaitingOverlay.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDetailOperation = QStringLiteral("GetDeviceDetial");   // so spelt by the service

// Keeps the keys' order, so text i still pairs with key i and image i in reloadTable.
QStringList localised(const QStringList &keys)
{
    QStringList texts;
    for (const QString &key : keys)
        texts.append(Texts::text(key));
    return texts;
}

} // namespace

DeviceDetailVC::DeviceDetailVC(const std::optional<MobileDeviceAndLocation> &deviceInfo, QWidget *parent)
    : Screen(parent)
    , m_deviceInfo(deviceInfo)
    , m_tv(new GroupedTableView(this))
{
    m_tv->setObjectName(QStringLiteral("tableView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tv);
    connect(m_tv, &GroupedTableView::rowSelected, this, &DeviceDetailVC::didSelectRow);

    // A pull made during a load is not acted on; this timer only ends its spinner kIgnoredPullMs
    // (600 ms) later.
    m_endIgnoredPull.setSingleShot(true);
    m_endIgnoredPull.setInterval(kIgnoredPullMs);
    connect(&m_endIgnoredPull, &QTimer::timeout, this, [this] { m_refreshControl->endRefresh(); });
}

DeviceDetailVC::~DeviceDetailVC() = default;

void DeviceDetailVC::viewDidLoad()
{
    m_refreshControl = new CustomPullToRefresh(m_tv, this, this);
    // With no list row, the stored current device is used; if there is none either, the menu stays
    // empty after an alert.
    if (!m_deviceInfo)
        m_deviceInfo = DBManager::readSingleMobileDevice();

    QPushButton *pick = DeviceScreenBar::addPickerButton(this);
    connect(pick, &QPushButton::clicked, this, &DeviceDetailVC::selectOtherDevice);
    DeviceScreenBar::popOnRightSwipe(this);

    NotificationCenter::defaultCenter().addObserver(QStringLiteral("notice_recover_from"), this,
                                                    [this](const auto &) { notice_recover(); });

    if (!m_deviceInfo) {
        AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("please_select_device")),
                          Texts::text(QStringLiteral("done")));
        // reloadTable returns right after clearing when there is no device, so this leaves the
        // table empty.
        reloadTable();
        return;
    }
    loadDeviceOperate();
}

void DeviceDetailVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    setTitle(shownSerialnumber());
    // Every appearance reloads the record, so changes the popups or the service made show when the
    // menu returns.
    loadDeciveDetail();
}

QString DeviceDetailVC::shownSerialnumber() const
{
    // Empty without a device. The answer callbacks compare against this to tell whether the device
    // changed meanwhile.
    return m_deviceInfo ? ValueKinds::display(m_deviceInfo->Serialnumber) : QString();
}

int DeviceDetailVC::detailTypeId() const
{
    return m_deviceDetail ? DeviceFamilies::typeId(m_deviceDetail->deviceTypeID) : 0;
}

// The list row names the family until a record is held; from then on the record does, so that a row's
// text and its action are one family's.
int DeviceDetailVC::rowsTypeId() const
{
    if (m_deviceDetail)
        return detailTypeId();
    return m_deviceInfo ? DeviceFamilies::typeId(m_deviceInfo->deviceTypeID) : 0;
}

void DeviceDetailVC::loadDeviceOperate()
{
    const QJsonObject &config = Singleton::shared().plistDic();
    m_imageForPublic = AppConfig::texts(config.value(QLatin1String("imageForPublic")));
    const int typeId = rowsTypeId();
    QStringList rowKeys;
    // A family without a menu entry gets an empty key list, so its operation section has no rows.
    if (DeviceFamilies::menuKey(typeId)) {
        rowKeys = AppConfig::texts(config.value(DeviceFamilies::rowsEntry(typeId)));
        m_imageForOperate = AppConfig::texts(config.value(DeviceFamilies::imagesEntry(typeId)));
    }
    // Keys and texts are set together, so row i's object name and its text name the same entry.
    m_operateKeys = rowKeys;
    m_operateList = localised(rowKeys);
    m_publicKeys = AppConfig::texts(config.value(QLatin1String("publicOperate")));
    m_publicOperate = localised(m_publicKeys);
    reloadTable();
}

void DeviceDetailVC::loadDeciveDetail()
{
    // Both flags are set before reloadTable, so the table shows the loading row while the request
    // runs.
    m_isLoadOver = false;
    m_isLoading = true;
    if (!m_deviceInfo) {
        if (m_refreshControl)
            m_refreshControl->endRefresh();
        reloadTable();
        return;
    }
    reloadTable();

    // Made once and reused. It hides itself after kOverlayTimeoutMs (8 s) even if no answer comes.
    if (!m_hud)
        m_hud = new WaitingOverlay(this);
    Helper::showHUD(Texts::text(QStringLiteral("loading")), Texts::text(QStringLiteral("right_back_pre_page")), this,
                    m_hud);
    m_hud->hideAfter(std::chrono::milliseconds(kOverlayTimeoutMs));

    // Captured by value so the callback can tell whether another device was chosen while the
    // request ran.
    const QString serialnumber = shownSerialnumber();
    ServiceRequest::operation(kDetailOperation, QJsonObject{{QStringLiteral("SerialNumber"), serialnumber}})
        .showsActivity()
        // An unreadable answer (an HTML page, a cut body) fails, so the record held before stays.
        .read(this, &ServiceAnswer::readableBy<&Tool::readDeviceDetailFromJson>, [this, serialnumber](const auto &result) {
            // An answer for a device that is no longer shown is not this menu's record.
            if (serialnumber != shownSerialnumber())
                return;
            if (m_hud)
                m_hud->hideAnimated(true);
            m_isLoading = false;
            if (result.ok()) {
                qCDebug(lcOperations) << "device detail:" << result.call.responseText();
                // If the record names another family than the list row, e.g. list type 3 but
                // record type 5, the rows are rebuilt for type 5. Each row's text and action then
                // belong to one family.
                const int rowsBefore = rowsTypeId();
                m_deviceDetail = *result.value;
                if (rowsTypeId() != rowsBefore)
                    loadDeviceOperate();
            } else {
                qCDebug(lcOperations) << "device detail failed:" << result.call.errorText;
                // On failure the record held before stays, and only a notice is shown.
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
            }
            // Rebuilt a turn of the event loop later; until then isLoading() still reports true
            // through m_tableShowsLoading.
            QTimer::singleShot(0, this, [this] {
                reloadTable();
                if (m_refreshControl)
                    m_refreshControl->endRefresh();
            });
        });
}

void DeviceDetailVC::refresh()
{
    // The flags are cleared, but loadDeciveDetail sets m_isLoading again, so the final reloadTable
    // draws the loading row once more.
    m_isLoading = false;
    m_isLoadOver = false;
    loadDeciveDetail();
    reloadTable();
}

void DeviceDetailVC::customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction)
{
    // While a load runs, the pull starts nothing new; m_endIgnoredPull only ends its spinner.
    if (m_isLoading) {
        m_endIgnoredPull.start();
        return;
    }
    // A top pull reloads the record. A bottom pull has nothing more to load and ends at once.
    if (direction == CustomPullToRefresh::Top)
        refresh();
    else if (direction == CustomPullToRefresh::Bottom && ptr)
        ptr->endRefresh();
}

void DeviceDetailVC::chooseDevice(const MobileDeviceAndLocation &device)
{
    m_deviceInfo = device;
    // The record was the previous device's: no popup may act on it for the new one.
    m_deviceDetail.reset();
    // Drops any detail request of this screen still under way, so an old answer cannot set the
    // record.
    ServiceRequest::invalidate(this, kDetailOperation);
    // Only the rows are rebuilt here; the new device's record is requested by viewWillAppear when
    // the menu shows again.
    loadDeviceOperate();
}

void DeviceDetailVC::notice_recover()
{
    if (!m_deviceInfo)
        return;
    TipAnimationView::showOn(m_tv, Texts::text(QStringLiteral("getting_data")));
    loadDevice();
}

void DeviceDetailVC::loadDevice()
{
    const QString serialnumber = shownSerialnumber();
    ServiceRequest::operation(DeviceListQuery::operation(false),
                              DeviceListQuery::parameters(1, 100, serialnumber, QJsonValue::Null))
        .showsActivity()
        .read(this, &Tool::readDeviceListFromJson, [this, serialnumber](const auto &result) {
            if (!result.ok()) {
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
                return;
            }
            qCDebug(lcOperations) << "device list:" << result.call.responseText();
            // Only the shown device's own row may replace it; the list filter is the service's to honour.
            for (const MobileDeviceAndLocation &row : result.value->rows) {
                // The second check drops the whole answer if another device became the shown one
                // while the list was loading.
                if (ValueKinds::display(row.Serialnumber) != serialnumber || serialnumber != shownSerialnumber())
                    continue;
                m_deviceInfo = row;
                // The refreshed row also becomes the stored current device, as read back by
                // viewDidLoad when no row is given.
                Singleton::shared().setLastSerialnumber(serialnumber);
                if (!DBManager::saveOrUpdataMobileDeviceDB(row))
                    qCWarning(lcOperations) << "the current device could not be stored";
                // Only the first matching row is taken.
                break;
            }
            reloadTable();
        });
}

void DeviceDetailVC::selectOtherDevice()
{
    NavigationController *navigation = navigationController();
    Screen *picker = ScreenFactory::create(
        ScreenName::kDeviceListVC,
        {{ScreenArg::kSelectType, 4}, {ScreenArg::kDeviceDelegate, QVariant::fromValue<QObject *>(this)}});
    // If either is missing, nothing is pushed; delete on null does nothing, and a picker that was
    // made is freed.
    if (!navigation || !picker) {
        delete picker;
        return;
    }
    navigation->pushViewController(picker, true);
}

TableRowView *DeviceDetailVC::menuRow(const QString &text, const QString &image)
{
    auto *row = new TableRowView(TableRowView::Default, kRowHeight);
    row->setText(text);
    QFont bold = row->textLabel()->font();
    bold.setBold(true);
    bold.setPointSize(15);
    row->textLabel()->setFont(bold);
    row->setImage(image);
    row->setAccessoryType(TableRowView::DisclosureIndicator);
    row->setSelectedBackgroundView(Helper::getCellSelectedView(QRect(0, 0, 320, kRowHeight), true));
    return row;
}

void DeviceDetailVC::reloadTable()
{
    // The switch pointer is reset because the row holding it is removed with the table.
    m_tv->clear();
    m_gpsSwitch = nullptr;
    m_tableShowsLoading = false;
    if (!m_deviceInfo)
        return;

    // While loading, the table holds the single loading row and nothing else.
    if (m_isLoading) {
        m_tableShowsLoading = true;
        const int section = m_tv->addSection();
        auto *row = new TableRowView(TableRowView::Default, kRowHeight);
        row->setObjectName(QStringLiteral("loadingRow"));
        row->setSelectionEnabled(false);
        LoadingCell *cell = Helper::getLoadMoreCell(row, Texts::text(QStringLiteral("loading_equipment_details")),
                                                    m_isLoading, m_isLoadOver, Qt::gray, kRowHeight);
        auto *fill = new QVBoxLayout(row);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(cell);
        m_tv->addRow(section, row);
        return;
    }

    const int address = m_tv->addSection(Texts::text(QStringLiteral("current_address")));
    auto *addressRow = new TableRowView(TableRowView::Default, kRowHeight);
    addressRow->setObjectName(QStringLiteral("addressRow"));
    addressRow->setText(ValueKinds::display(m_deviceInfo->Address));
    addressRow->textLabel()->setWordWrap(true);
    addressRow->textLabel()->setMaximumHeight(kRowHeight - 4);
    addressRow->textLabel()->setStyleSheet(QStringLiteral("color: #555555"));
    addressRow->setSelectedBackgroundView(Helper::getCellSelectedView(QRect(0, 0, 320, kRowHeight), true));
    m_tv->addRow(address, addressRow);

    const int information = m_tv->addSection(Texts::text(QStringLiteral("info")));
    for (qsizetype i = 0; i < m_publicOperate.size(); ++i) {
        // QStringList::value gives an empty name when there are fewer images than rows, so such a
        // row has no image.
        TableRowView *row = menuRow(m_publicOperate.at(i), m_imageForPublic.value(i));
        row->setObjectName(m_publicKeys.at(i));
        m_tv->addRow(information, row);
    }

    addOperationSection();
}

void DeviceDetailVC::addOperationSection()
{
    const int operation = m_tv->addSection(Texts::text(QStringLiteral("operation")));
    // Follows the record's family (0 while no record is held), not the list row's.
    const bool gps = DeviceFamilies::hasGpsSwitch(detailTypeId());
    for (qsizetype i = 0; i < m_operateList.size(); ++i) {
        TableRowView *row = menuRow(m_operateList.at(i), m_imageForOperate.value(i));
        row->setObjectName(m_operateKeys.at(i));
        // Only the row at DeviceFamilies::kGpsSwitchRow of the operation section gets the switch.
        if (gps && i == DeviceFamilies::kGpsSwitchRow) {
            auto *toggle = new ToggleSwitch;
            toggle->setObjectName(QStringLiteral("gpsSwitch"));
            toggle->setProperty("tag", kGpsSwitchTag);
            // Reflects the record's GPS state. It is disabled while a change is pending, so a
            // second toggle cannot be sent meanwhile.
            toggle->setChecked(recordGpsOn());
            toggle->setEnabled(!m_gpsPending);
            connect(toggle, &ToggleSwitch::toggled, this, &DeviceDetailVC::switchBtnValueChanged);
            row->setAccessoryView(toggle);
            m_gpsSwitch = toggle;
        }
        m_tv->addRow(operation, row);
    }
}
