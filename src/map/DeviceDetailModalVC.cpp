/*
 * Shows a device's details as a read-only two-column table. rowTexts maps each row to a localized
 * title and the device's value as text, and reloadData rebuilds every item from the stored device.
 * setDeviceInfo stores the device and rebuilds only once the view has loaded; viewDidLoad does the
 * first build, so a device set earlier shows up then. The navigation bar is styled on load and
 * again on every appearance.
 */
#include "DeviceDetailModalVC.h"

#include "NavigationBar.h"
#include "NavigationController.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The service's time texts end in seconds (":ss"); the popup shows them to the minute. A text shorter
// than that shows nothing.
QString withoutSeconds(const QJsonValue &value)
{
    const QString text = ValueKinds::display(value);
    // Example: "12:34:56" becomes "12:34"; "ab" becomes empty.
    return text.left(std::max<qsizetype>(0, text.size() - 3));
}

QString percent(int value)
{
    // Example: 85 becomes "85%".
    return QString::number(value) + QLatin1Char('%');
}

QString shortNumber(const QJsonValue &value)
{
    // %g gives six significant digits with no trailing zeros. Example: 22.5431234 becomes
    // "22.5431".
    return QString::asprintf("%g", ValueKinds::real(value));
}

} // namespace

DeviceDetailModalVC::DeviceDetailModalVC(QWidget *parent)
    : Screen(parent)
    , m_table(new QTableWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setObjectName(QString::fromLatin1(kCellIdentifier));
    m_table->setColumnCount(2);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    // The title column fits its text, and the value column takes the rest.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->setWordWrap(true);
    // A tap only flashes the row: the selection goes again at once.
    connect(m_table, &QTableWidget::cellClicked, m_table, [this] { m_table->clearSelection(); });
}

void DeviceDetailModalVC::setDeviceInfo(const MobileDeviceAndLocation &device)
{
    m_deviceInfo = device;
    if (isViewLoaded())
        reloadData();
}

QPair<QString, QString> DeviceDetailModalVC::rowTexts(const MobileDeviceAndLocation &device, int row)
{
    // Rows 0 to 9 each have texts; any other row gets two empty strings.
    switch (row) {
    case 0:
        return {Texts::text(QStringLiteral("device_name")), ValueKinds::display(device.DeviceName)};
    case 1:
        return {Texts::text(QStringLiteral("alarm_status")), ValueKinds::display(device.AlarmStr)};
    case 2:
        return {Texts::text(QStringLiteral("battery")), percent(device.Electricity)};
    case 3:
        return {Texts::text(QStringLiteral("signal")), percent(device.Signal)};
    case 4:
        return {Texts::text(QStringLiteral("gps_location_time")), withoutSeconds(device.GpsTime)};
    case 5:
        return {Texts::text(QStringLiteral("last_online_time")), withoutSeconds(device.LastAcitivtyTime)};
    case 6:
        return {Texts::text(QStringLiteral("lat")), shortNumber(device.OffsetLat)};
    case 7:
        return {Texts::text(QStringLiteral("lng")), shortNumber(device.OffsetLng)};
    case 8:
        return {Texts::text(QStringLiteral("run_speed")),
                Texts::text(QStringLiteral("km_h_format")).arg(ValueKinds::real(device.Speed))};
    case 9:
        return {Texts::text(QStringLiteral("device_out_date_time")), withoutSeconds(device.OutTime)};
    default:
        return {};
    }
}

void DeviceDetailModalVC::reloadData()
{
    // setItem replaces and deletes each previous item, so reloading does not pile up items.
    m_table->setRowCount(kRowCount);
    QFont titleFont = m_table->font();
    titleFont.setPixelSize(15);
    QFont valueFont = m_table->font();
    valueFont.setPixelSize(14);
    for (int row = 0; row < kRowCount; ++row) {
        const auto [title, value] = rowTexts(m_deviceInfo, row);
        // Table items never interpret markup: service texts show as they are.
        auto *titleItem = new QTableWidgetItem(title);
        titleItem->setFont(titleFont);
        auto *valueItem = new QTableWidgetItem(value);
        valueItem->setFont(valueFont);
        valueItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valueItem->setForeground(QColor(56, 84, 135));
        m_table->setItem(row, 0, titleItem);
        m_table->setItem(row, 1, valueItem);
    }
    // Wrapped values change row heights, so rows are measured again after every rebuild.
    m_table->resizeRowsToContents();
}

void DeviceDetailModalVC::viewDidLoad()
{
    reloadData();
    styleNavigationBar();
    setTitle(Texts::text(QStringLiteral("device_info")));
}

void DeviceDetailModalVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    styleNavigationBar();
}

void DeviceDetailModalVC::styleNavigationBar()
{
    NavigationController *navigation = navigationController();
    // Without a navigation controller, nothing is styled.
    if (!navigation)
        return;
    NavigationBar *bar = navigation->navigationBar();
    bar->setTranslucent(false);
    NavigationBar::TitleTextAttributes attributes;
    attributes.color = Qt::white;
    QFont font(QStringLiteral("HelveticaNeue-CondensedBlack"));
    font.setPixelSize(21);
    font.setWeight(QFont::Black);
    font.setStretch(QFont::Condensed);
    attributes.font = font;
    attributes.shadowColor = QColor::fromRgbF(0, 0, 0, 0.8f);
    attributes.shadowOffset = QPointF(0, 1);
    bar->setTitleTextAttributes(attributes);
}
