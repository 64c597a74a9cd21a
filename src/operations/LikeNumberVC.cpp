/*
 * A phone-number popup with three layouts in a stacked widget behind a blank page. Each time it
 * appears, the record's type id picks one layout and fills its fields from the record's
 * configuration. On the 007 and New006 pages each row has its own bind or listen button, which
 * sends one number and dismisses; on the 008 page the done button sends all three numbers at once.
 * Every number passes checkedPhoneNumber first, and a failure sends nothing. Each command's
 * write-back updates the captured record's configuration, which must already exist.
 */
#include "LikeNumberVC.h"

#include "CommandSender.h"
#include "KeyboardLift.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return Texts::text(QString::fromLatin1(key));
}

bool isNew006(int typeId)
{
    // These type ids get the two-row page with one SOS number and one listen number.
    return typeId == 7 || typeId == 13 || typeId == 16 || typeId == 18 || typeId == 20 || typeId == 21;
}

} // namespace

LikeNumberVC::LikeNumberVC(QWidget *parent)
    : CommandPopup(parent)
    , m_pages(new QStackedWidget(this))
{
    m_pages->setObjectName(QStringLiteral("pages"));
    // The widget order must match the Page values: page() casts the current index to Page,
    // viewWillAppear sets the index from one, and index 0 is the blank page.
    m_pages->addWidget(new QWidget(m_pages));
    m_pages->addWidget(build007());
    m_pages->addWidget(build008());
    m_pages->addWidget(buildNew006());
    body()->addWidget(m_pages);
    cancelBtn()->setText(text("cancel"));
    doneBtn()->setText(text("done"));
    titleLabel()->setVisible(false);   // each page carries its own title
}

QLineEdit *LikeNumberVC::addRow(QWidget *page, const QString &label, const QString &buttonKey, QPushButton **button)
{
    // The page's layout must already be a QGridLayout. The row goes below whatever is there, so
    // after the title in row 0 the first field lands in row 1.
    auto *grid = static_cast<QGridLayout *>(page->layout());
    const int row = grid->rowCount();
    auto *name = new QLabel(label, page);
    name->setTextFormat(Qt::PlainText);
    auto *field = new QLineEdit(page);
    field->setPlaceholderText(text("please_input_telNum"));
    field->setMinimumHeight(30);
    // Each field gets its own lift, which moves the whole popup to y = minus the lift while the
    // field is edited.
    new KeyboardLift(field, this, KeyboardLift::Target::AboveTop);
    grid->addWidget(name, row, 0);
    grid->addWidget(field, row, 1);
    // A null button pointer leaves the row with only a label and a field, as on the 008 page.
    if (button) {
        *button = new QPushButton(Texts::text(buttonKey), page);
        (*button)->setFocusPolicy(Qt::NoFocus);
        // As narrow as its text allows: the number field takes the rest of the row.
        (*button)->setFixedWidth((*button)->fontMetrics().horizontalAdvance((*button)->text()) + 24);
        grid->addWidget(*button, row, 2);
    }
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(6);
    return field;
}

QWidget *LikeNumberVC::build007()
{
    auto *page = new QWidget(m_pages);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    m_title007 = new QLabel(text("binding_phone"), page);
    grid->addWidget(m_title007, 0, 0, 1, 3);
    const QString key = text("button");
    const QStringList labels{QStringLiteral("SOS"), key + QStringLiteral(" 1"), key + QStringLiteral(" 2"),
                             key + QStringLiteral(" 3"), text("listen_number")};
    for (int row = 0; row < 5; ++row) {
        // Rows 0 to 3 bind the SOS and key numbers, and row 4 sets the listen number.
        const QString buttonKey = row < 4 ? QStringLiteral("bind") : QStringLiteral("listen");
        m_fields007.at(std::size_t(row)) = addRow(page, labels.at(row), buttonKey, &m_buttons007.at(std::size_t(row)));
        if (row < 4)
            connect(m_buttons007.at(std::size_t(row)), &QPushButton::clicked, this, [this, row] { setPhoneNumberFor007(row); });
    }
    connect(m_buttons007.at(4), &QPushButton::clicked, this, [this] { setListenNumberFor007(); });
    return page;
}

QWidget *LikeNumberVC::build008()
{
    auto *page = new QWidget(m_pages);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    m_title008 = new QLabel(text("kinship_number") + text("setting"), page);
    // The 008 title spans two columns, since its rows have no buttons.
    grid->addWidget(m_title008, 0, 0, 1, 2);
    for (int index = 0; index < 3; ++index)
        m_numTexts.at(std::size_t(index)) = addRow(page, text("number") + QStringLiteral(" %1").arg(index + 1), {}, nullptr);
    return page;
}

QWidget *LikeNumberVC::buildNew006()
{
    auto *page = new QWidget(m_pages);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    m_titleNew006 = new QLabel(text("binding_phone"), page);
    grid->addWidget(m_titleNew006, 0, 0, 1, 3);
    m_telNum1 = addRow(page, QStringLiteral("SOS"), QStringLiteral("bind"), &m_button1);
    m_telNum2 = addRow(page, text("listen_number"), QStringLiteral("listen"), &m_button2);
    connect(m_button1, &QPushButton::clicked, this, [this] { setPhoneNumberFor606(); });
    connect(m_button2, &QPushButton::clicked, this, [this] { setListenNumberFor606(); });
    return page;
}

LikeNumberVC::Page LikeNumberVC::page() const
{
    return Page(m_pages->currentIndex());
}

void LikeNumberVC::viewWillAppear(bool animated)
{
    CommandPopup::viewWillAppear(animated);
    const int typeId = deviceTypeId();
    const std::shared_ptr<Device> record = deviceDetail();
    const KVD007DeviceConfig *c007 = record ? record->kVD007DeviceConfig.get() : nullptr;
    const SKVD008Config *c008 = record ? record->kVD008DeviceConfig.get() : nullptr;
    const auto show = [](QLineEdit *field, const QJsonValue &value) { field->setText(fieldText(value)); };
    Page shown = kNoPage;
    // Example: type id 3 or 6 shows the 008 page with done visible, and 2 shows the 007 page. An
    // id such as 4 shows no page and hides done, leaving only cancel.
    if (typeId == 2) {
        shown = kPage007;
        // Without a configuration the fields keep the text they had before.
        if (c007) {
            show(m_fields007[0], c007->keySOSSMSNo);
            show(m_fields007[1], c007->key1CallNo);
            show(m_fields007[2], c007->key2CallNo);
            show(m_fields007[3], c007->key3CallNo);
            show(m_fields007[4], c007->listenNum);
        }
    } else if (typeId == 3 || typeId == 6) {
        shown = kPage008;
        if (c008) {
            show(m_numTexts[0], c008->sOSNum1);
            show(m_numTexts[1], c008->sOSNum2);
            show(m_numTexts[2], c008->sOSNum3);
        }
    } else if (isNew006(typeId)) {
        shown = kPageNew006;
        if (c007) {
            show(m_telNum1, c007->keySOSCallNo);
            show(m_telNum2, c007->listenNum);
        }
    }
    m_pages->setCurrentIndex(shown);
    m_pages->setVisible(shown != kNoPage);
    // Only the 008 page sends through done; the other pages send through their row buttons.
    doneBtn()->setVisible(shown == kPage008);
}

void LikeNumberVC::done()
{
    // On any other page done sends nothing.
    if (page() == kPage008)
        setPhoneNumberFor008();
}

void LikeNumberVC::bind(const QLineEdit *field, int buttonNum, bool writesSosCallOnly)
{
    // An invalid number returns before anything is sent, leaving the popup open.
    const std::optional<QString> number = checkedPhoneNumber(field);
    if (!number)
        return;
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD007SetAuthorizedPhoneNumber");
    command.logsParameters = true;
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("ButtonNum"), buttonNum);
    // The same number goes out as both the SMS number and the call number for the button.
    command.parameters.insert(QStringLiteral("phonenumberforreceivingSMS"), *number);
    command.parameters.insert(QStringLiteral("phonenumberforreceivingcall"), *number);
    // The record is captured at send time. The write-back stores ButtonNum 1 under the SOS keys
    // and 2 to 4 under keys 1 to 3. From the New006 page it stores only the SOS call number, the
    // one that page shows.
    command.writeBack = [record = deviceDetail(), buttonNum, writesSosCallOnly, value = *number] {
        KVD007DeviceConfig *config = record ? record->kVD007DeviceConfig.get() : nullptr;
        // A missing 007 configuration is not created, so nothing is recorded then.
        if (!config)
            return;
        if (writesSosCallOnly) {
            config->keySOSCallNo = value;
            return;
        }
        switch (buttonNum) {
        case 1: config->keySOSSMSNo = value; config->keySOSCallNo = value; break;
        case 2: config->key1SMSNo = value; config->key1CallNo = value; break;
        case 3: config->key2SMSNo = value; config->key2CallNo = value; break;
        case 4: config->key3SMSNo = value; config->key3CallNo = value; break;
        default: break;
        }
    };
    CommandSender::send(std::move(command));
    dismissView();
}

void LikeNumberVC::listen(const QLineEdit *field)
{
    const std::optional<QString> number = checkedPhoneNumber(field);
    if (!number)
        return;
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD007SetTelephoneNumberforWiretapping");
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("TelNumber"), *number);
    // Only the listen number is written back, and only into an existing 007 configuration.
    command.writeBack = [record = deviceDetail(), value = *number] {
        if (record && record->kVD007DeviceConfig)
            record->kVD007DeviceConfig->listenNum = value;
    };
    CommandSender::send(std::move(command));
    dismissView();
}

void LikeNumberVC::setPhoneNumberFor007(int row)
{
    // buttonNum turns the row into the service's button number.
    bind(m_fields007.at(std::size_t(row)), buttonNum(row), false);
}

void LikeNumberVC::setListenNumberFor007()
{
    listen(m_fields007.at(4));
}

void LikeNumberVC::setPhoneNumberFor606()
{
    // The New006 SOS field binds as row 0 but writes back only the SOS call number.
    bind(m_telNum1, buttonNum(0), true);
}

void LikeNumberVC::setListenNumberFor606()
{
    listen(m_telNum2);
}

void LikeNumberVC::setPhoneNumberFor008()
{
    QStringList numbers;
    // All three numbers must pass. The first that fails stops the command with nothing sent.
    for (const QLineEdit *field : m_numTexts) {
        const std::optional<QString> number = checkedPhoneNumber(field);
        if (!number)
            return;
        numbers << *number;
    }
    // Without a device password nothing is sent, and the popup stays open.
    const std::optional<QString> password = devicePassword();
    if (!password)
        return;
    const std::shared_ptr<Device> record = deviceDetail();
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD008SetPhoneNumber");
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("Password"), *password);
    command.parameters.insert(QStringLiteral("Opt"), QStringLiteral("A"));
    for (int n = 0; n < 3; ++n)
        command.parameters.insert(QStringLiteral("Tel%1").arg(n + 1), numbers.at(n));
    // Tel4 has no field here, so the record's fourth number goes out as the record holds it, or
    // empty without a 008 configuration.
    command.parameters.insert(QStringLiteral("Tel4"), record && record->kVD008DeviceConfig
                                                          ? ValueKinds::display(record->kVD008DeviceConfig->sOSNum4)
                                                          : QString());
    // Only numbers 1 to 3 are written back; the fourth stays as it was.
    command.writeBack = [record, numbers] {
        if (!record || !record->kVD008DeviceConfig)
            return;
        record->kVD008DeviceConfig->sOSNum1 = numbers.at(0);
        record->kVD008DeviceConfig->sOSNum2 = numbers.at(1);
        record->kVD008DeviceConfig->sOSNum3 = numbers.at(2);
    };
    CommandSender::send(std::move(command));
    dismissView();
}
