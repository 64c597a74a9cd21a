/*
 * Shows the OBD security settings of one device: a section of alarm-type switches taken from the
 * app config and a section of recent alarms that each open an alarm detail screen. showDevice
 * resets all per-device state and starts two requests, an alarm search and a device detail read.
 * m_shown numbers each shown device, so answers and failures that arrive for an earlier one are
 * dropped. The switches stay disabled until the detail has arrived; each switch then sends the
 * whole option set through SetKVD913DOpt, and a failed send puts the flag back in the record and
 * on screen.
 */
#include "SecuritySettingVC.h"

#include "AlertBox.h"
#include "AppConfig.h"
#include "CommandSender.h"
#include "DeviceReaders.h"
#include "DeviceScreenBar.h"
#include "GroupedTableView.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "Images.h"
#include "LocalDates.h"
#include "OperationsLogging.h"
#include "ReportReaders.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "SettingsKeys.h"
#include "Singleton.h"
#include "TableRowView.h"
#include "Texts.h"
#include "ToggleSwitch.h"
#include "ValueKinds.h"
#include "VehicleOptions.h"
#include "WaitingOverlay.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDetailOperation = QStringLiteral("GetDeviceDetial");   // so spelt by the service
const QString kAlarmOperation = QStringLiteral("Rep_SearchAlarm");
const QString kOptionOperation = QStringLiteral("SetKVD913DOpt");

// A "d" that is null names no device: a failure, so the record held before stays.
std::optional<std::shared_ptr<Device>> detailRecord(const QString &text)
{
    std::shared_ptr<Device> device = Tool::readDeviceDetailFromJson(text);
    if (!device)
        return std::nullopt;
    return device;
}

// A blank answer holds no alarms; anything else must read as a page.
std::optional<QList<RepAlarmInfo>> alarmRows(const QString &text)
{
    // An empty body counts as a successful answer with no alarms rather than a failure.
    if (text.trimmed().isEmpty())
        return QList<RepAlarmInfo>();
    const std::optional<EasyUIDataGrid<RepAlarmInfo>> page = Tool::readRepAlarmInfoFromJson(text);
    if (!page)
        return std::nullopt;
    return page->rows;
}

QString switchName(int tag)
{
    // reloadData names each switch with this, and switchView finds it again by the same name.
    return QStringLiteral("switch%1").arg(tag);
}

} // namespace

SecuritySettingVC::SecuritySettingVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(ScreenName::kSecuritySettingVC);
}

bool SecuritySettingVC::isObdDevice(const std::optional<MobileDeviceAndLocation> &device)
{
    // An absent device counts as type 0, so only types 13 and 21 pass.
    const int type = device ? ValueKinds::integer(device->deviceTypeID) : 0;
    return type == 13 || type == 21;
}

QString SecuritySettingVC::serialNumber() const
{
    return m_deviceInfo ? ValueKinds::display(m_deviceInfo->Serialnumber) : QString();
}

ToggleSwitch *SecuritySettingVC::switchView(int row) const
{
    // Returns null before the table exists or for a row that has no switch.
    return m_tableView ? m_tableView->findChild<ToggleSwitch *>(switchName(kFirstSwitchTag + row)) : nullptr;
}

void SecuritySettingVC::viewDidLoad()
{
    m_settingDic = {};
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(1);
    auto *banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setFixedSize(320, 56);
    banner->setPixmap(Images::image(QStringLiteral("aqsz_qc.png"), QSize(320, 56)));
    m_tableView = new GroupedTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    connect(m_tableView, &GroupedTableView::rowSelected, this, &SecuritySettingVC::didSelectRow);
    layout->addWidget(banner, 0, Qt::AlignHCenter);
    layout->addWidget(m_tableView, 1);

    // The type list gives the text keys of the switch rows; the image list is matched to it by
    // index, and a missing image gives an empty value.
    const QJsonObject &config = Singleton::shared().plistDic();
    m_typeList = AppConfig::texts(config.value(QLatin1String("SecurityFor606")));
    m_imageList = AppConfig::texts(config.value(QLatin1String("SecurityImageFor606")));
    // This first build has no detail, so every switch shows off and is disabled.
    reloadData();

    m_pickerButton = DeviceScreenBar::addPickerButton(this);
    connect(m_pickerButton, &QPushButton::clicked, this, &SecuritySettingVC::selectOtherDevice);
    DeviceScreenBar::popOnRightSwipe(this);
    // showDevice runs only once the view is built, because it fills the table and may show an
    // alert over the window.
    showDevice();
}

void SecuritySettingVC::showDevice()
{
    // Whatever was shown belongs to the device before: none of it may be sent or shown for this one.
    ++m_shown;
    m_deviceDetail.reset();
    m_settingDic = {};
    m_alarmInfoList.clear();
    // The answer the overlay waits for will be dropped, so nothing else would take it down.
    if (m_hud)
        m_hud->hideAnimated(false);
    // A non-OBD device or no device gets a generic title, an empty switch section and an alert,
    // and no request is sent.
    if (!isObdDevice(m_deviceInfo)) {
        setTitle(Texts::text(QStringLiteral("security")));
        reloadData();
        AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("select_obd_device")),
                          Texts::text(QStringLiteral("done")), {}, {}, window());
        return;
    }
    setTitle(serialNumber());
    reloadData();
    // Both requests run side by side, and each answer rebuilds the table on its own.
    searchAlarmInfo();
    loadDeciveDetail();
}

void SecuritySettingVC::loadDeciveDetail()
{
    // The overlay is created once and reused for every device shown.
    if (!m_hud)
        m_hud = new WaitingOverlay(this);
    Helper::showHUD(Texts::text(QStringLiteral("loading")), Texts::text(QStringLiteral("right_back_pre_page")), this,
                    m_hud);
    // The timeout takes the overlay down even if no answer ever arrives.
    m_hud->hideAfter(std::chrono::milliseconds(kOverlayTimeoutMs));

    // The counter is copied now so the answer can tell whether the user has moved to another
    // device meanwhile.
    const int shown = m_shown;
    ServiceRequest::operation(kDetailOperation, QJsonObject{{QStringLiteral("SerialNumber"), serialNumber()}})
        .showsActivity()
        .read(this, &detailRecord, [this, shown](const auto &result) {
            if (shown != m_shown)
                return;
            // The overlay is hidden on both success and failure.
            if (m_hud)
                m_hud->hideAnimated(true);
            if (!result.ok()) {
                qCDebug(lcOperations) << "security detail failed:" << result.call.errorText;
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
                return;
            }
            // m_settingDic is rebuilt from the new config, because each switch change sends this
            // whole map, not only the changed entry.
            m_deviceDetail = *result.value;
            m_settingDic = VehicleOptions::fromConfig(m_deviceDetail->kvd913DeviceConfig.get());
            reloadData();
        });
}

void SecuritySettingVC::searchAlarmInfo()
{
    // Null times and type ask for all alarms; only page 0 with kAlarmPageSize rows is requested. A
    // missing login name goes out as an empty string.
    const QJsonObject body{
        {QStringLiteral("StartTime"), QJsonValue::Null},
        {QStringLiteral("EndTime"), QJsonValue::Null},
        {QStringLiteral("LoginName"), Helper::readSettingsByKey(SettingsKeys::kLoginName).value_or(QString())},
        {QStringLiteral("Serialnumber"), serialNumber()},
        {QStringLiteral("AlarmType"), QJsonValue::Null},
        {QStringLiteral("PageIndex"), 0},
        {QStringLiteral("PageSize"), kAlarmPageSize},
    };
    const int shown = m_shown;
    ServiceRequest::operation(kAlarmOperation, body)
        .showsActivity()
        .read(this, &alarmRows, [this, shown](const auto &result) {
            if (shown != m_shown)
                return;
            if (!result.ok()) {
                qCDebug(lcOperations) << "security alarms failed:" << result.call.errorText;
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
                return;
            }
            // The list is replaced, not appended, so rows from an earlier answer do not remain.
            m_alarmInfoList = *result.value;
            reloadData();
        });
}

void SecuritySettingVC::reloadData()
{
    if (!m_tableView)
        return;
    // Every reload creates new cells and switches, so code must look switches up through
    // switchView instead of keeping pointers.
    m_tableView->clear();
    const int types = m_tableView->addSection(Texts::text(QStringLiteral("alarm_type")));
    KVD913DeviceConfig *config = m_deviceDetail ? m_deviceDetail->kvd913DeviceConfig.get() : nullptr;
    for (int row = 0; row < m_typeList.size(); ++row) {
        auto *cell = new TableRowView(TableRowView::Default, kRowHeight);
        cell->setText(Texts::text(m_typeList.at(row)));
        cell->setImage(m_imageList.value(row));
        cell->setSelectionEnabled(false);
        auto *toggle = new ToggleSwitch;
        toggle->setObjectName(switchName(kFirstSwitchTag + row));
        toggle->setProperty("tag", kFirstSwitchTag + row);
        // A row without a flag in the config, or no config at all, shows the switch off.
        const bool *flag = config ? VehicleOptions::switchFlag(*config, row) : nullptr;
        toggle->setChecked(flag && *flag);
        // Only an option set of the shown device's own detail may go out.
        toggle->setEnabled(m_deviceDetail != nullptr && row < VehicleOptions::kSwitchCount);
        // The lambda passes the clicked switch so its tag tells which option changed.
        connect(toggle, &ToggleSwitch::clicked, this, [this, toggle] { switchValueChanged(toggle); });
        cell->setAccessoryView(toggle);
        m_tableView->addRow(types, cell);
    }
    const int alarms = m_tableView->addSection(Texts::text(QStringLiteral("recently_alarm")));
    for (const RepAlarmInfo &alarm : std::as_const(m_alarmInfoList)) {
        auto *cell = new TableRowView(TableRowView::Subtitle, kRowHeight);
        cell->setObjectName(QStringLiteral("AlarmInfoCell"));
        QFont title = cell->textLabel()->font();
        title.setPixelSize(15);
        cell->textLabel()->setFont(title);
        cell->setText(ValueKinds::display(alarm.alarmTypeStr));
        cell->setDetailText(Tool::stringFromDate(alarm.gpsTime).value_or(QString()));
        cell->setAccessoryType(TableRowView::DisclosureIndicator);
        m_tableView->addRow(alarms, cell);
    }
}

void SecuritySettingVC::switchValueChanged(ToggleSwitch *sender)
{
    if (!sender)
        return;
    // The tag stored in reloadData gives the option index; for example, tag kFirstSwitchTag + 2
    // gives index 2.
    const int index = sender->property("tag").toInt() - kFirstSwitchTag;
    KVD913DeviceConfig *config = m_deviceDetail ? m_deviceDetail->kvd913DeviceConfig.get() : nullptr;
    if (!m_deviceDetail || index < 0 || index >= VehicleOptions::kSwitchCount) {
        // No option set of this device to send: the switch shows the record again.
        const bool *flag = config ? VehicleOptions::switchFlag(*config, index) : nullptr;
        sender->setChecked(flag && *flag);
        return;
    }
    // A detail without an option config gets a new one, so the flag has somewhere to be written.
    if (!config) {
        m_deviceDetail->kvd913DeviceConfig = std::make_shared<KVD913DeviceConfig>();
        config = m_deviceDetail->kvd913DeviceConfig.get();
    }
    bool *flag = VehicleOptions::switchFlag(*config, index);
    // The old value is kept so that a failed send can restore it.
    const bool previous = *flag;
    // The record is set to the new value before the answer arrives; the finished callback undoes
    // this on failure.
    const bool on = sender->isChecked();
    *flag = on;
    m_settingDic.insert(VehicleOptions::switchMember(index), VehicleOptions::switchText(on));

    CommandSender::Command command;
    command.operation = kOptionOperation;
    // The whole option map goes out under "opt", carrying every switch's current text.
    command.parameters = {{QStringLiteral("opt"), m_settingDic}};
    command.serialNumber = serialNumber();
    command.showsActivity = true;
    command.successKey.clear();
    command.failureKey = QStringLiteral("set_models");
    command.logsParameters = true;
    // The screen may close before the answer, so it is held weakly and checked before use.
    const QPointer<SecuritySettingVC> self(this);
    // The callback holds this record, so a rollback reaches the record that was sent even if
    // another device is shown by then.
    const std::shared_ptr<Device> record = m_deviceDetail;
    const int shown = m_shown;
    command.finished = [self, record, shown, index, previous](bool succeeded) {
        if (succeeded)
            return;
        // The record's flag is restored on any failure, whether or not the screen still shows it.
        if (record->kvd913DeviceConfig)
            *VehicleOptions::switchFlag(*record->kvd913DeviceConfig, index) = previous;
        // The switch is touched only while the same device and the same detail record are still on
        // screen.
        if (self && self->m_shown == shown && self->m_deviceDetail == record)
            self->restoreSwitch(index, previous);
    };
    CommandSender::send(std::move(command));
}

void SecuritySettingVC::restoreSwitch(int index, bool on)
{
    // The map entry is restored as well, so the next send does not carry the value that failed.
    m_settingDic.insert(VehicleOptions::switchMember(index), VehicleOptions::switchText(on));
    if (ToggleSwitch *toggle = switchView(index))
        toggle->setChecked(on);
}

void SecuritySettingVC::didSelectRow(int section, int row)
{
    // Taps on the switch rows and out-of-range rows do nothing.
    if (section != RecentAlarms || row < 0 || row >= m_alarmInfoList.size())
        return;
    pushScreen(ScreenName::kAlarmDetailInfoVC, {{ScreenArg::kAlarmInfo, QVariant::fromValue(m_alarmInfoList.at(row))}});
}

void SecuritySettingVC::chooseDevice(const MobileDeviceAndLocation &device)
{
    m_deviceInfo = device;
    // Before the view is built the device is only stored; viewDidLoad shows it later.
    if (isViewLoaded())
        showDevice();
}

void SecuritySettingVC::selectOtherDevice()
{
    // This screen is passed to the device list as its delegate.
    pushScreen(ScreenName::kDeviceListVC,
         {{ScreenArg::kNibName, QStringLiteral("DeviceListVC")},
          {ScreenArg::kSelectType, kPickerSelectType},
          {ScreenArg::kDeviceDelegate, QVariant::fromValue<QObject *>(this)}});
}
