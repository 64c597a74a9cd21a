/*
 * Lays out a fixed geofence form and sends its commands through GeofenceCommand. The form has a
 * device label, a range caption, a radius field and arm and disarm buttons. A device reaches the
 * screen only through setDeviceInfo, which sets the label and, through updateButtons, enables both
 * buttons only for a non-blank serial number. Arming parses the field first and shows a notice
 * instead of sending when the text is not a valid radius; disarming sends width 0.
 */
#include "ElectricRailVC.h"

#include "GeofenceCommand.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "ScreenTable.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// One style serves both command buttons, which differ only in background colour; a disabled button
// turns grey.
QPushButton *commandButton(const QString &colour, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: 16px; border-radius: 5px; background: %1; }"
                                         "QPushButton:pressed { background: #555555; }"
                                         "QPushButton:disabled { background: #c4c4c4; }")
                              .arg(colour));
    return button;
}

} // namespace

ElectricRailVC::ElectricRailVC(QWidget *parent)
    : Screen(parent)
    , m_deviceLabel(new QLabel(this))
    , m_rangeLabel(new QLabel(this))
    , m_textField(new QLineEdit(this))
    , m_shefangBtn(commandButton(QStringLiteral("#2c8be0"), this))
    , m_chefangBtn(commandButton(QStringLiteral("#e0562c"), this))
{
    setObjectName(ScreenName::kElectricRailVC);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(242, 242, 242));
    setPalette(palette);

    m_deviceLabel->setTextFormat(Qt::PlainText);
    m_deviceLabel->setGeometry(20, 16, 280, 24);
    m_deviceLabel->setStyleSheet(QStringLiteral("color: #333333; font-size: 15px;"));
    m_rangeLabel->setTextFormat(Qt::PlainText);
    m_rangeLabel->setGeometry(20, 50, 280, 22);
    m_rangeLabel->setStyleSheet(QStringLiteral("color: #555555; font-size: 14px;"));
    m_textField->setGeometry(20, 76, 280, 38);
    // Only a hint for on-screen keyboards; the text is still checked by radiusFromText when
    // arming.
    m_textField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_textField->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; padding: 0 8px; background: white;"
                                              " border: 1px solid #c8c8c8; border-radius: 5px; }"));
    m_shefangBtn->setGeometry(20, 134, 130, 42);
    m_chefangBtn->setGeometry(170, 134, 130, 42);
    connect(m_shefangBtn, &QPushButton::clicked, this, &ElectricRailVC::doShefang);
    connect(m_chefangBtn, &QPushButton::clicked, this, &ElectricRailVC::doChefang);
    // Runs before any device is set, so both buttons start disabled.
    updateButtons();
}

void ElectricRailVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("e_rail")));
    m_shefangBtn->setText(Texts::text(QStringLiteral("open_1")));
    m_chefangBtn->setText(Texts::text(QStringLiteral("close")));
    m_rangeLabel->setText(Texts::text(QStringLiteral("range")));
    m_textField->setPlaceholderText(Texts::text(QStringLiteral("please_input_num")));
}

void ElectricRailVC::setDeviceInfo(const std::optional<MobileDeviceAndLocation> &device)
{
    m_deviceInfo = device;
    m_deviceLabel->setText(device ? Texts::text(QStringLiteral("device_format")).arg(ValueKinds::display(device->DeviceName))
                                  : QString());
    updateButtons();
}

QString ElectricRailVC::serialNumber() const
{
    // Empty when there is no device row, which updateButtons then treats as blank.
    return m_deviceInfo ? ValueKinds::display(m_deviceInfo->Serialnumber) : QString();
}

void ElectricRailVC::updateButtons()
{
    const bool hasDevice = Helper::isNOTStringNullOrWhitespace(std::optional<QString>(serialNumber()));
    m_shefangBtn->setEnabled(hasDevice);
    m_chefangBtn->setEnabled(hasDevice);
}

void ElectricRailVC::mousePressEvent(QMouseEvent *event)
{
    // A press that reaches the screen itself takes focus off the radius field before the base
    // handling runs.
    m_textField->clearFocus();
    Screen::mousePressEvent(event);
}

void ElectricRailVC::doShefang()
{
    // The slots are public, so a direct call is refused just as a disabled button would be.
    if (!m_shefangBtn->isEnabled())
        return;
    const std::optional<int> radius = GeofenceCommand::radiusFromText(m_textField->text());
    // Example: " 50 " sends 50 metres, while "0", "-5" or "50m" only show the notice and send
    // nothing.
    if (!radius) {
        Helper::showNotify(false, Texts::text(QStringLiteral("please_input_num")), this);
        return;
    }
    GeofenceCommand::send(true, serialNumber(), *radius);
}

void ElectricRailVC::doChefang()
{
    if (!m_chefangBtn->isEnabled())
        return;
    // Disarming needs no radius, so the field's text is not read.
    GeofenceCommand::send(false, serialNumber(), 0);
}
