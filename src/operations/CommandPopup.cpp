/*
 * Base of the command popups, a white panel with a title, a body of fields, and Cancel and Done.
 * Subclasses add fields with addTextField() in their constructors and override done(). present()
 * then loads their texts, sizes the panel and hands it to the shared ModalPopup. The helpers give
 * the device's type and serial number from its record, and check input, showing a notice over the
 * popup when input is refused.
 */
#include "CommandPopup.h"

#include "AppConfig.h"
#include "CommandInputs.h"
#include "DeviceFamilies.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "KeyboardLift.h"
#include "ModalPopup.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kButtonHeight = 40;

QPushButton *frameButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setMinimumHeight(kButtonHeight);
    // NoFocus keeps a tap on a button from taking focus from the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CommandPopup::CommandPopup(QWidget *parent)
    : Screen(parent)
    , m_titleLabel(new QLabel(this))
    , m_body(new QVBoxLayout)
    , m_cancelBtn(frameButton(this, QStringLiteral("cancelBtn")))
    , m_doneBtn(frameButton(this, QStringLiteral("doneBtn")))
{
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);

    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    // The title is 15% larger than the default font: 12 pt becomes 13.8 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_titleLabel->setFont(bold);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(m_titleLabel);
    m_body->setSpacing(8);
    layout->addLayout(m_body);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_cancelBtn);
    buttons->addWidget(m_doneBtn);
    layout->addLayout(buttons);

    // Lambdas call cancel() and done() through the object, so subclass overrides run.
    connect(m_cancelBtn, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_doneBtn, &QPushButton::clicked, this, [this] { done(); });
}

void CommandPopup::present(CommandPopup *popup, QWidget *window)
{
    // Detached from any parent so ModalPopup can take it as its content.
    popup->setParent(nullptr);
    popup->loadViewIfNeeded();   // the texts decide the height
    popup->fitHeight();
    // The modal is placed on the top-level window of the given widget, or gets none when no widget
    // is given.
    ModalPopup::shared()->showWithContentView(popup, true, window ? window->window() : nullptr);
}

void CommandPopup::dismissView()
{
    ModalPopup *modal = ModalPopup::shared();
    // Only hides the modal while this popup is its content, so a popup that was replaced cannot
    // close another one.
    if (modal->contentView() == this)
        modal->hideAnimated(true);
}

int CommandPopup::deviceTypeId() const
{
    // 0 when there is no device record.
    return m_deviceDetail ? DeviceFamilies::typeId(m_deviceDetail->deviceTypeID) : 0;
}

QString CommandPopup::serialNumber() const
{
    return m_deviceDetail ? ValueKinds::display(m_deviceDetail->serialNumber) : QString();
}

QLineEdit *CommandPopup::addTextField(const QString &labelText, const QString &placeholder)
{
    if (!labelText.isEmpty()) {
        auto *label = new QLabel(labelText, this);
        label->setTextFormat(Qt::PlainText);
        // An empty label text adds no label, only the field.
        m_body->addWidget(label);
    }
    auto *field = new QLineEdit(this);
    field->setPlaceholderText(placeholder);
    field->setMinimumHeight(34);
    m_body->addWidget(field);
    // The lift is parented to this popup, so it lives as long as the popup.
    new KeyboardLift(field, this);
    return field;
}

void CommandPopup::fitHeight()
{
    setFixedWidth(kWidth);
    // heightForWidth() is -1 when the layout has none, and sizeHint() then decides.
    resize(kWidth, qMax(heightForWidth(kWidth), sizeHint().height()));
}

void CommandPopup::refuse(const QString &textKey)
{
    Helper::showNotify(false, Texts::text(textKey), this);
}

QString CommandPopup::fieldText(const QJsonValue &value)
{
    // Gives an empty string when Helper::isNotNullString returns none for the displayed value.
    return Helper::isNotNullString(ValueKinds::display(value)).value_or(QString());
}

std::optional<QString> CommandPopup::checkedPhoneNumber(const QLineEdit *field)
{
    std::optional<QString> number = CommandInputs::phoneNumber(field->text());
    // The caller must stop on none; the notice has already been shown.
    if (!number)
        refuse(QStringLiteral("phone_number_invalid"));
    return number;
}

std::optional<QString> CommandPopup::devicePassword()
{
    const QString password = AppConfig::runtime().devicePassword;
    // An empty configured password shows "device_password_missing" and gives none.
    if (password.isEmpty()) {
        refuse(QStringLiteral("device_password_missing"));
        return std::nullopt;
    }
    return password;
}
