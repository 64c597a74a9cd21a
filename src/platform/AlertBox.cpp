/*
 * Builds the alert and routes its buttons. The constructor creates the title and message labels
 * and one flat button per text, the cancel text first. Every button, and Escape through reject,
 * ends in clickButton, which emits buttonClicked and then ends the dialog. present adds
 * delete-on-close and an optional callback, then opens the box without blocking.
 */
#include "AlertBox.h"

#include "AlertLabel.h"
#include "TopWindow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kWidth = 270;

QLabel *makeLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    QLabel *label = makeAlertLabel(text, pixelSize, bold, parent);
    // An empty title or message hides its label, so it takes no room in the layout.
    label->setVisible(!text.isEmpty());
    return label;
}

} // namespace

AlertBox::AlertBox(const QString &title, const QString &message, const QString &cancelButton,
                   const QStringList &otherButtons, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_title(makeLabel(title, 17, true, this))
    , m_message(makeLabel(message, 13, false, this))
    , m_hasCancel(!cancelButton.isEmpty())
{
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 18, 16, 12);
    layout->setSpacing(8);
    layout->addWidget(m_title);
    layout->addWidget(m_message);

    // texts holds the final button order. cancelButtonIndex is 0 exactly when a cancel text was
    // given, matching the prepend here.
    QStringList texts = otherButtons;
    if (m_hasCancel)
        texts.prepend(cancelButton);
    // Two buttons share a row; more stack, as on the phone.
    auto *buttons = texts.size() == 2 ? static_cast<QBoxLayout *>(new QHBoxLayout)
                                      : static_cast<QBoxLayout *>(new QVBoxLayout);
    for (int index = 0; index < texts.size(); ++index) {
        auto *button = new QPushButton(texts.at(index), this);
        button->setObjectName(QStringLiteral("alertButton%1").arg(index));
        button->setFlat(true);
        button->setAutoDefault(false);
        if (index == cancelButtonIndex()) {
            QFont font = button->font();
            font.setBold(true);
            button->setFont(font);
        }
        // The captured index is the button's place in texts, the same number that buttonClicked
        // and present's callback receive.
        connect(button, &QPushButton::clicked, this, [this, index] { clickButton(index); });
        buttons->addWidget(button);
        m_buttons << button;
    }
    layout->addLayout(buttons);
    // A wrapped text needs the height of its lines at the box's width; laid out alone it gets one line's
    // height and a long message is cut.
    const int textWidth = kWidth - layout->contentsMargins().left() - layout->contentsMargins().right();
    for (QLabel *label : {m_title, m_message}) {
        if (label->wordWrap())
            label->setMinimumHeight(label->heightForWidth(textWidth));
    }
}

AlertBox *AlertBox::present(const QString &title, const QString &message, const QString &cancelButton,
                            const QStringList &otherButtons, std::function<void(int)> onButton, QWidget *parent)
{
    auto *box = new AlertBox(title, message, cancelButton, otherButtons, parent ? parent : TopWindow::current());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The callback's context object is the box itself, so the connection goes away when the box is
    // deleted.
    if (onButton)
        connect(box, &AlertBox::buttonClicked, box, std::move(onButton));
    box->open();
    return box;
}

QString AlertBox::title() const
{
    return m_title->text();
}

QString AlertBox::message() const
{
    return m_message->text();
}

QStringList AlertBox::buttonTexts() const
{
    QStringList texts;
    for (const QPushButton *button : m_buttons)
        texts << button->text();
    return texts;
}

void AlertBox::clickButton(int index)
{
    // An index outside the button list does nothing, including -1 for a missing cancel button.
    if (index < 0 || index >= m_buttons.size())
        return;
    Q_EMIT buttonClicked(index);
    // The signal goes out before done(), so handlers run while the box is still open. The cancel
    // button ends the box as Rejected and every other button as Accepted.
    done(index == cancelButtonIndex() ? QDialog::Rejected : QDialog::Accepted);
}

void AlertBox::reject()
{
    // Escape thus takes the same path as a tap on cancel: buttonClicked is emitted before the box
    // closes.
    if (m_hasCancel)
        clickButton(cancelButtonIndex());
}
