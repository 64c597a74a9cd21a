/*
 * Shows a text prompt as a dimmed overlay across the whole host window, with a fixed-width panel
 * holding a title, a message, one field and two buttons. Cancel, the search button, the Return key
 * and Escape all go through clickButton or textFieldShouldReturn. An empty field shakes the panel
 * and the prompt stays open. Any text, or cancel, ends in dismissWithClickedButtonIndex, which
 * runs once, closes the widget and then calls one of the two callbacks. m_closed is set on that
 * first close, and every entry point checks it, so a closed prompt ignores further clicks, keys
 * and show() calls.
 */
#include "SearchPromptAlert.h"

#include "AlertLabel.h"
#include "Texts.h"
#include "TopWindow.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// The panel keeps this width; layOut centres it horizontally and adjustSize only settles its
// height.
constexpr int kPanelWidth = 270;
constexpr int kShakeDistance = 20;      // px each way
// One leg of the shake; four legs give the animation a 400 ms duration.
constexpr int kShakeStepMs = 100;
// The field takes focus this long after show(); dismissal stops the timer, so a prompt closed
// within the delay never grabs focus.
constexpr int kFocusDelayMs = 50;

// The message every prompt shows, as it stands.
const QString kBlankMessage = QStringLiteral("---blank---");

// Flat buttons with autoDefault off, so neither becomes a default button; Return is handled only
// through the field's returnPressed. The constructor makes cancel bold and search plain.
QPushButton *makeButton(const QString &text, bool bold, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setAutoDefault(false);
    QFont font = button->font();
    font.setBold(bold);
    button->setFont(font);
    return button;
}

} // namespace

// The base constructor that the other three delegate to. The widget starts hidden and stays
// without a host window until show().
SearchPromptAlert::SearchPromptAlert(const QString &title, const QString &password, QWidget *parent)
    : QWidget(parent)
    , m_panel(new QWidget(this))
    , m_title(makeAlertLabel(title, 17, true, m_panel))
    , m_message(makeAlertLabel(kBlankMessage, 13, false, m_panel))
    , m_passwordField(new QLineEdit(m_panel))
    , m_cancelButton(makeButton(Texts::text(QStringLiteral("cancel")), true, m_panel))
    , m_searchButton(makeButton(Texts::text(QStringLiteral("search")), false, m_panel))
    , m_password(password)
{
    // Makes the close() in dismissWithClickedButtonIndex also schedule the prompt's deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    hide();
    m_panel->setObjectName(QStringLiteral("searchPromptPanel"));
    m_panel->setAutoFillBackground(true);
    // A fixed width means panel text that wraps makes the panel taller, never wider.
    m_panel->setFixedWidth(kPanelWidth);

    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(16, 18, 16, 12);
    layout->setSpacing(8);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addWidget(m_passwordField);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_searchButton);
    layout->addLayout(buttons);

    // Both buttons go through clickButton, so the m_closed guard and the accept rules are the same
    // as for a programmatic click.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { clickButton(kCancelIndex); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { clickButton(kSearchIndex); });
    connect(m_passwordField, &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(); });

    // Left, right, left and home again, 0.1 s each.
    m_shake.setDuration(4 * kShakeStepMs);
    m_shake.setStartValue(0);
    m_shake.setKeyValueAt(0.25, -kShakeDistance);
    m_shake.setKeyValueAt(0.5, kShakeDistance);
    m_shake.setKeyValueAt(0.75, -kShakeDistance);
    m_shake.setEndValue(0);
    // Each animation frame stores the horizontal offset and lays out again; layOut adds the offset
    // to the panel's centred x position.
    connect(&m_shake, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shakeOffset = value.toInt();
        layOut();
    });

    // Single-shot, so each show() gives exactly one delayed focus request.
    m_focus.setSingleShot(true);
    m_focus.setInterval(kFocusDelayMs);
    connect(&m_focus, &QTimer::timeout, this, [this] { m_passwordField->setFocus(Qt::OtherFocusReason); });
}

SearchPromptAlert::SearchPromptAlert(const QString &title, const QString &password, Callback onCorrectPassword,
                                     Callback onDismissalWithoutPassword, QWidget *parent)
    : SearchPromptAlert(title, password, parent)
{
    // Set after the delegated constructor finishes, so the callbacks can be replaced later through
    // the setters in the same way.
    m_onCorrectPassword = std::move(onCorrectPassword);
    m_onDismissalWithoutPassword = std::move(onDismissalWithoutPassword);
}

SearchPromptAlert::SearchPromptAlert(const QString &title, const QString &password, int hashTechnique, QWidget *parent)
    : SearchPromptAlert(title, password, parent)
{
    // Stored only and read back through hashTechnique(); nothing in this class uses it.
    m_hashTechnique = hashTechnique;
}

SearchPromptAlert::SearchPromptAlert(const QString &title, const QString &password, int hashTechnique,
                                     Callback onCorrectPassword, Callback onDismissalWithoutPassword, QWidget *parent)
    : SearchPromptAlert(title, password, std::move(onCorrectPassword), std::move(onDismissalWithoutPassword), parent)
{
    m_hashTechnique = hashTechnique;
}

QString SearchPromptAlert::title() const
{
    return m_title->text();
}

QString SearchPromptAlert::message() const
{
    return m_message->text();
}

// The host is the top-level window of the parent, or TopWindow::current() when there is no parent.
void SearchPromptAlert::show()
{
    if (m_closed)
        return;
    QWidget *window = parentWidget() ? parentWidget()->window() : TopWindow::current();
    // With a parent, the parent still owns the unshown prompt. Without one, nothing would free it,
    // so it deletes itself.
    if (!window || window == this) {
        // Nowhere to show it and nobody to close it.
        if (!parentWidget())
            deleteLater();
        return;
    }
    m_passwordField->setPlaceholderText(Texts::text(QStringLiteral("search")));
    m_window = window;
    // As a child of the host window it is drawn over that window and moves with it. The resize
    // filter keeps it covering the window.
    setParent(window);
    window->installEventFilter(this);
    // Lays out before the first show, so the first frame already has the panel in place.
    layOut();
    QWidget::show();
    raise();
    m_focus.start();
}

void SearchPromptAlert::clickButton(int index)
{
    if (m_closed)
        return;
    if (index == kSearchIndex)
        acceptText();
    // Every button closes with its own index afterwards; only cancel's closes here, the search button's
    // is ignored (an accepted text has closed the prompt already).
    dismissWithClickedButtonIndex(index, true);
}

// The animated flag is not read.
void SearchPromptAlert::dismissWithClickedButtonIndex(int index, bool)
{
    if (m_closed || (index != kCancelIndex && index != kAcceptedIndex))
        return;
    // Set before anything else, so a callback that calls back into the prompt finds it closed and
    // returns.
    m_closed = true;
    m_focus.stop();
    m_shake.stop();
    if (m_window)
        m_window->removeEventFilter(this);
    // Hidden first: the callbacks run once the prompt is off the screen. Deletion waits for the event
    // loop, so the callbacks can still read the field.
    close();
    // Copied into a local before the call, so a callback that replaces its own slot through a
    // setter does not destroy the function while it is still running.
    const Callback callback = index == kAcceptedIndex ? m_onCorrectPassword : m_onDismissalWithoutPassword;
    if (callback)
        callback();
}

bool SearchPromptAlert::textFieldShouldReturn()
{
    if (m_closed)
        return false;
    return acceptText();
}

// For example, a single space is accepted, while an empty field shakes and returns false, leaving
// the prompt open for another try.
bool SearchPromptAlert::acceptText()
{
    // Any character counts, blanks included.
    if (m_passwordField->text().isEmpty()) {
        shake();
        return false;
    }
    // Focus leaves the field before the prompt closes.
    m_passwordField->clearFocus();
    dismissWithClickedButtonIndex(kAcceptedIndex, true);
    return true;
}

void SearchPromptAlert::shake()
{
    // Stopping and then starting restarts the shake from offset 0, so repeated empty submits each
    // give a full shake.
    m_passwordField->clear();
    m_shake.stop();
    m_shake.start();
}

// Covers the host window's rect, centres the panel horizontally plus the shake offset, and places
// it one third of the way down. For example, an 800x600 window and a 270x200 panel give x = 265 +
// offset and y = 133.
void SearchPromptAlert::layOut()
{
    // m_window is null before show(), and the QPointer also turns null if the window is destroyed;
    // the current geometry is then kept.
    if (m_window)
        setGeometry(m_window->rect());
    m_panel->adjustSize();
    const QSize panel = m_panel->size();
    m_panel->move((width() - panel.width()) / 2 + m_shakeOffset, (height() - panel.height()) / 3);
}

// Escape acts like the cancel button, including the closed check.
void SearchPromptAlert::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        clickButton(kCancelIndex);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SearchPromptAlert::mousePressEvent(QMouseEvent *event)
{
    // The backdrop takes taps, so nothing under the prompt can be touched while it is up.
    event->accept();
}

void SearchPromptAlert::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A black backdrop at alpha 100 of 255 dims the window behind the panel.
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

bool SearchPromptAlert::eventFilter(QObject *watched, QEvent *event)
{
    // Follows the host window's size. Returning the base result lets the window still handle its
    // own resize.
    if (watched == m_window && event->type() == QEvent::Resize)
        layOut();
    return QWidget::eventFilter(watched, event);
}
