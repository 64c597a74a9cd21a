#include "VehicleOBDVC.h"

#include "AlertBox.h"
#include "DashboardReading.h"
#include "HelperViews.h"
#include "Images.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "ObdGauges.h"
#include "ReportsLogging.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "SwipeRecognizer.h"
#include "Texts.h"
#include "ValueKinds.h"
#include "WaitingOverlay.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDialSize = 140;

QLabel *caption(const QString &name, const QString &key, QWidget *parent)
{
    auto *label = new QLabel(Texts::text(key), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #9aa4b1; font-size: 11px;"));
    return label;
}

QLabel *valueLabel(int tag, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QStringLiteral("value%1").arg(tag));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 15px; font-weight: bold;"));
    return label;
}

QPushButton *actionButton(const QString &name, const QString &key, QWidget *parent)
{
    auto *button = new QPushButton(Texts::text(key), parent);
    button->setObjectName(name);
    button->setFixedHeight(34);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #1bbdfe; border: none;"
                                         " border-radius: 4px; font-size: 13px; }"
                                         "QPushButton:pressed { background: #1590c2; }"));
    return button;
}

} // namespace

VehicleOBDVC::VehicleOBDVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("VehicleOBDVC"));
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(kReloadMs);
    connect(&m_reloadTimer, &QTimer::timeout, this, &VehicleOBDVC::loadOBDInfo2);
}

bool VehicleOBDVC::isObdDevice(const std::optional<MobileDeviceAndLocation> &device)
{
    const int type = device ? ValueKinds::integer(device->deviceTypeID) : 0;
    return type == 13 || type == 21;
}

QString VehicleOBDVC::serialNumber() const
{
    return m_deviceInfo ? ValueKinds::display(m_deviceInfo->Serialnumber) : QString();
}

QLabel *VehicleOBDVC::valueLabel(int tag) const
{
    return findChild<QLabel *>(QStringLiteral("value%1").arg(tag));
}

QLabel *VehicleOBDVC::doorView(int tag) const
{
    return findChild<QLabel *>(QStringLiteral("door%1").arg(tag));
}

void VehicleOBDVC::viewDidLoad()
{
    setStyleSheet(QStringLiteral("VehicleOBDVC { background: #1d2733; }"));
    setAttribute(Qt::WA_StyledBackground, true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(buildReadouts());
    layout->addWidget(buildDials());

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->setSpacing(16);
    m_physicalExamination = actionButton(QStringLiteral("physicalExamination"), QStringLiteral("physical_examination"), this);
    m_moreInfo = actionButton(QStringLiteral("moreInfo"), QStringLiteral("more_info"), this);
    connect(m_physicalExamination, &QPushButton::clicked, this, &VehicleOBDVC::doExamine);
    connect(m_moreInfo, &QPushButton::clicked, this, &VehicleOBDVC::doMoreInfo);
    buttons->addWidget(m_physicalExamination);
    buttons->addWidget(m_moreInfo);
    layout->addLayout(buttons);
    layout->addStretch(1);
    layout->addWidget(buildDoors());

    m_pickerButton = new QPushButton(this);
    m_pickerButton->setObjectName(QStringLiteral("selectOtherDevice"));
    m_pickerButton->setFixedSize(44, 40);
    m_pickerButton->setIcon(Images::image(QStringLiteral("device_bar.png"), QSize(28, 28)));
    m_pickerButton->setIconSize(QSize(28, 28));
    m_pickerButton->setFlat(true);
    m_pickerButton->setFocusPolicy(Qt::NoFocus);
    m_pickerButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_pickerButton, &QPushButton::clicked, this, &VehicleOBDVC::selectOtherDevice);
    navigationItem()->setRightBarButtonItem(m_pickerButton);

    auto *swipe = new SwipeRecognizer(this);
    connect(swipe, &SwipeRecognizer::swiped, this, [this](SwipeRecognizer::Direction direction) {
        if (direction == SwipeRecognizer::Right && navigationController())
            navigationController()->popViewControllerAnimated(true);
    });
    obdInfoWillAppear();
}

QWidget *VehicleOBDVC::buildReadouts()
{
    auto *box = new QWidget(this);
    box->setFixedHeight(64);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(4, 8, 4, 0);
    grid->setVerticalSpacing(2);
    const QStringList names{QStringLiteral("youhao"), QStringLiteral("dianya"), QStringLiteral("shuiwen"),
                            QStringLiteral("licheng")};
    const QStringList keys{QStringLiteral("oil_consumption"), QStringLiteral("voltage"),
                           QStringLiteral("water_temperature"), QStringLiteral("mileages")};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(::valueLabel(101 + i, box), 0, i);
        grid->addWidget(caption(names.at(i), keys.at(i), box), 1, i);
    }
    return box;
}

QWidget *VehicleOBDVC::buildDials()
{
    auto *dialView = new QWidget(this);
    dialView->setObjectName(QStringLiteral("dialView"));
    dialView->setFixedHeight(kDialSize + 36);
    auto *row = new QHBoxLayout(dialView);
    row->setContentsMargins(12, 0, 12, 0);
    const QPixmap face = Images::image(QStringLiteral("obd_dial.png"), QSize(kDialSize, kDialSize));
    for (int tag : {105, 106}) {
        auto *column = new QVBoxLayout;
        column->setSpacing(0);
        auto *dial = new QLabel(dialView);
        dial->setFixedSize(kDialSize, kDialSize);
        dial->setPixmap(face);
        auto *needle = new QLabel(dial);
        needle->setObjectName(tag == 105 ? QStringLiteral("rotateSpeedView") : QStringLiteral("speedView"));
        needle->setGeometry(10, 10, kDialSize - 20, kDialSize - 20);
        needle->setScaledContents(true);
        (tag == 105 ? m_rotateSpeedView : m_speedView) = needle;
        column->addWidget(dial, 0, Qt::AlignHCenter);
        column->addWidget(::valueLabel(tag, dialView));
        row->addLayout(column);
    }
    return dialView;
}

QWidget *VehicleOBDVC::buildDoors()
{
    auto *stateOfDoorView = new QWidget(this);
    stateOfDoorView->setObjectName(QStringLiteral("stateOfDoorView"));
    stateOfDoorView->setFixedHeight(110);
    stateOfDoorView->setAutoFillBackground(true);
    QPalette palette = stateOfDoorView->palette();
    palette.setBrush(QPalette::Window, QBrush(Images::image(QStringLiteral("obd_mid_l.png"), QSize(32, 32))));
    stateOfDoorView->setPalette(palette);
    auto *column = new QVBoxLayout(stateOfDoorView);
    column->setContentsMargins(8, 6, 8, 8);
    auto *title = caption(QStringLiteral("door_status"), QStringLiteral("door_status"), stateOfDoorView);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(title);
    auto *doors = new QHBoxLayout;
    for (int tag : ObdGauges::kDoorTags) {
        auto *door = new QLabel(stateOfDoorView);
        door->setObjectName(QStringLiteral("door%1").arg(tag));
        door->setFixedSize(60, 60);
        doors->addWidget(door);
    }
    column->addLayout(doors);
    return stateOfDoorView;
}

void VehicleOBDVC::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    ++m_visit;
    m_reloadTimer.stop();
    if (!isObdDevice(m_deviceInfo)) {
        AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("select_obd_equipment")), Texts::text(QStringLiteral("done")), {}, {},
                          window());
        return;
    }
    setTitle(serialNumber());
    loadOBDInfo2();
}

void VehicleOBDVC::viewWillDisappear(bool animated)
{
    Screen::viewWillDisappear(animated);
    // Answers under way still redraw; none of them arms a load any more.
    ++m_visit;
    m_reloadTimer.stop();
}

void VehicleOBDVC::loadOBDInfo2()
{
    if (!m_hud)
        m_hud = new WaitingOverlay(this);
    Helper::showHUD(Texts::text(QStringLiteral("loading")), Texts::text(QStringLiteral("right_back_pre_page")), this, m_hud);
    m_hud->hideAfter(std::chrono::milliseconds(kOverlayTimeoutMs));

    const int visit = m_visit;
    ServiceRequest::operation(QStringLiteral("GetOBDStateInfoDeviceState"),
                              QJsonObject{{QStringLiteral("Serialnumber"), serialNumber()}})
        .showsActivity()
        .read(this, &DashboardReading::read, [this, visit](const auto &result) {
            if (m_hud)
                m_hud->hideAnimated(true);
            if (result.ok()) {
                if (result.value->reading)
                    m_obdInfo = *result.value->reading;
                obdInfoWillAppear();
            } else {
                qCDebug(lcReports) << "dashboard load failed:" << result.call.errorText;
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
            }
            if (visit == m_visit && isAppearing())
                m_reloadTimer.start();
        });
}

void VehicleOBDVC::obdInfoWillAppear()
{
    if (!isViewLoaded())
        return;
    for (int tag : ObdGauges::kValueTags) {
        if (QLabel *label = valueLabel(tag))
            label->setText(ObdGauges::valueText(m_obdInfo, tag));
    }
    m_rotateSpeedView->setPixmap(QPixmap::fromImage(ObdGauges::engineNeedle(m_obdInfo)));
    m_speedView->setPixmap(QPixmap::fromImage(ObdGauges::speedNeedle(m_obdInfo)));
    for (int tag : ObdGauges::kDoorTags) {
        if (QLabel *door = doorView(tag))
            door->setPixmap(QPixmap::fromImage(ObdGauges::doorImage(m_obdInfo, tag)));
    }
}

void VehicleOBDVC::chooseDevice(const MobileDeviceAndLocation &device)
{
    m_deviceInfo = device;
}

void VehicleOBDVC::selectOtherDevice()
{
    push(ScreenName::kDeviceListVC,
         {{ScreenArg::kNibName, QStringLiteral("DeviceListVC")},
          {ScreenArg::kSelectType, kPickerSelectType},
          {ScreenArg::kDeviceDelegate, QVariant::fromValue<QObject *>(this)}});
}

void VehicleOBDVC::doExamine()
{
    push(ScreenName::kVehicleExamineVC, {{ScreenArg::kSerialNumber, serialNumber()}});
}

void VehicleOBDVC::doMoreInfo()
{
    push(ScreenName::kDeviceOBDVC, {{ScreenArg::kSerialNumber, serialNumber()}});
}

void VehicleOBDVC::push(const QString &screenName, const QVariantMap &args)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    if (Screen *screen = ScreenFactory::create(screenName, args))
        navigation->pushViewController(screen, true);
}
