/*
 * Runs the live OBD dashboard of one device. The constructor wires a single-shot timer to
 * loadOBDInfo2. Each viewDidAppear starts a new visit and loads once, and each answer whose visit
 * is still current while the screen appears arms the timer again. Loads therefore follow one
 * another 60 s after the previous answer rather than on a fixed beat. A reading in the answer
 * replaces m_obdInfo, and obdInfoWillAppear redraws the labels, needles and doors from it. The
 * device picker hands back a device through chooseDevice, and the next appearance uses it.
 */
#include "VehicleOBDVC.h"

#include "AlertBox.h"
#include "DashboardReading.h"
#include "DeviceScreenBar.h"
#include "HelperViews.h"
#include "ObdGauges.h"
#include "ObdPanelParts.h"
#include "ReportsLogging.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "Texts.h"
#include "ValueKinds.h"
#include "WaitingOverlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VehicleOBDVC::VehicleOBDVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(ScreenName::kVehicleOBDVC);
    // Because the timer is single-shot, the next load is armed only when an answer arrives, so a
    // slow answer pushes the next request back instead of piling requests up.
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(kReloadMs);
    connect(&m_reloadTimer, &QTimer::timeout, this, &VehicleOBDVC::loadOBDInfo2);
}

bool VehicleOBDVC::isObdDevice(const std::optional<MobileDeviceAndLocation> &device)
{
    // With no device the type counts as 0, which is not an OBD type.
    const int type = device ? ValueKinds::integer(device->deviceTypeID) : 0;
    return type == 13 || type == 21;
}

QString VehicleOBDVC::serialNumber() const
{
    // With no device the serial is empty.
    return m_deviceInfo ? ValueKinds::display(m_deviceInfo->Serialnumber) : QString();
}

QLabel *VehicleOBDVC::valueLabel(int tag) const
{
    // Searches the whole screen by object name: tag 2 finds "value2".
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
    layout->addWidget(ObdPanelParts::readouts(this));
    layout->addWidget(ObdPanelParts::dials(this));
    // obdInfoWillAppear dereferences both needle views without a check, so the dial parts must
    // create labels with these names.
    m_rotateSpeedView = findChild<QLabel *>(QStringLiteral("rotateSpeedView"));
    m_speedView = findChild<QLabel *>(QStringLiteral("speedView"));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->setSpacing(16);
    m_physicalExamination = ObdPanelParts::actionButton(QStringLiteral("physicalExamination"), QStringLiteral("physical_examination"), this);
    m_moreInfo = ObdPanelParts::actionButton(QStringLiteral("moreInfo"), QStringLiteral("more_info"), this);
    connect(m_physicalExamination, &QPushButton::clicked, this, &VehicleOBDVC::doExamine);
    connect(m_moreInfo, &QPushButton::clicked, this, &VehicleOBDVC::doMoreInfo);
    buttons->addWidget(m_physicalExamination);
    buttons->addWidget(m_moreInfo);
    layout->addLayout(buttons);
    layout->addStretch(1);
    layout->addWidget(ObdPanelParts::doors(this));

    m_pickerButton = DeviceScreenBar::addPickerButton(this);
    connect(m_pickerButton, &QPushButton::clicked, this, &VehicleOBDVC::selectOtherDevice);
    DeviceScreenBar::popOnRightSwipe(this);
    // Draws the panel once from the default reading, so the view is filled before any answer
    // arrives.
    obdInfoWillAppear();
}

void VehicleOBDVC::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    // Starting a new visit makes answers of earlier visits stop arming loads.
    ++m_visit;
    m_reloadTimer.stop();
    // For a device that is not OBD, the screen alerts and loads nothing, and the timer stays
    // stopped.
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
    // The overlay is created on the first load and reused for later ones.
    if (!m_hud)
        m_hud = new WaitingOverlay(this);
    Helper::showHUD(Texts::text(QStringLiteral("loading")), Texts::text(QStringLiteral("right_back_pre_page")), this, m_hud);
    // The overlay hides after 8 s even when no answer has come.
    m_hud->hideAfter(std::chrono::milliseconds(kOverlayTimeoutMs));

    // Captures the visit at request time, and the callback compares it with the current one.
    const int visit = m_visit;
    ServiceRequest::operation(QStringLiteral("GetOBDStateInfoDeviceState"),
                              QJsonObject{{QStringLiteral("Serialnumber"), serialNumber()}})
        .showsActivity()
        .read(this, &DashboardReading::read, [this, visit](const auto &result) {
            if (m_hud)
                m_hud->hideAnimated(true);
            if (result.ok()) {
                // When "d" brings no reading, the old reading is kept but still redrawn.
                if (result.value->reading)
                    m_obdInfo = *result.value->reading;
                obdInfoWillAppear();
            } else {
                qCDebug(lcReports) << "dashboard load failed:" << result.call.errorText;
                // A failure keeps the shown reading and only notifies.
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
            }
            // Failures arm the next load too; only a past visit or a screen that no longer appears
            // stops the poll.
            if (visit == m_visit && isAppearing())
                m_reloadTimer.start();
        });
}

void VehicleOBDVC::obdInfoWillAppear()
{
    // Before viewDidLoad the labels and needle views do not exist yet.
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
    // Only stores the device: the title and the polling move to it at the next viewDidAppear.
    m_deviceInfo = device;
}

void VehicleOBDVC::selectOtherDevice()
{
    // Passes this screen as the list's delegate with select type 3, so the pick comes back through
    // chooseDevice.
    pushScreen(ScreenName::kDeviceListVC,
         {{ScreenArg::kNibName, QStringLiteral("DeviceListVC")},
          {ScreenArg::kSelectType, kPickerSelectType},
          {ScreenArg::kDeviceDelegate, QVariant::fromValue<QObject *>(this)}});
}

void VehicleOBDVC::doExamine()
{
    pushScreen(ScreenName::kVehicleExamineVC, {{ScreenArg::kSerialNumber, serialNumber()}});
}

void VehicleOBDVC::doMoreInfo()
{
    pushScreen(ScreenName::kDeviceOBDVC, {{ScreenArg::kSerialNumber, serialNumber()}});
}
