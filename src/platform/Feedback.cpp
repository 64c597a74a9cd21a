/*
 * The feedback dialog and its local outbox. The send button is enabled only while the text holds
 * more than whitespace. send passes the text and the trimmed contact to keep, which writes one
 * compact JSON file per message into the outbox folder. On success the dialog emits kept, closes,
 * and shows a short notice over its parent's window. outbox reads the files back in name order.
 */
#include "Feedback.h"

#include "AppPaths.h"
#include "Images.h"
#include "NoticeOverlay.h"
#include "OwnerOnlyFiles.h"
#include "Texts.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUuid>

#include <algorithm>

Q_LOGGING_CATEGORY(lcFeedback, "vg.feedback", QtWarningMsg)

using namespace std::chrono_literals;

namespace {

bool isBlank(const QString &text)
{
    // all_of is true on an empty range, so an empty text counts as blank, like one of only spaces.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

Feedback::Feedback(const QString &appKey, QWidget *parent)
    : QDialog(parent)
    , m_appKey(appKey)
    , m_text(new QPlainTextEdit(this))
    , m_contact(new QLineEdit(this))
    , m_note(new QLabel(this))
    , m_send(new QPushButton(Texts::text(QStringLiteral("feedback_send")), this))
{
    setWindowTitle(Texts::text(QStringLiteral("feedback_title")));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(280);
    m_text->setPlaceholderText(Texts::text(QStringLiteral("feedback_hint")));
    m_contact->setPlaceholderText(Texts::text(QStringLiteral("feedback_contact_hint")));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->hide();
    auto *cancel = new QPushButton(Texts::text(QStringLiteral("feedback_cancel")), this);
    cancel->setAutoDefault(false);
    // Disabled at first because the text starts empty. Only changes to the text update it; the
    // contact field plays no part.
    m_send->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(m_send);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_contact);
    layout->addWidget(m_note);
    layout->addLayout(buttons);

    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_send->setEnabled(canSend()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_send, &QPushButton::clicked, this, &Feedback::send);
}

QString Feedback::outboxDir()
{
    return QDir(AppPaths::dataDir()).filePath(QStringLiteral("feedback"));
}

bool Feedback::keep(const QString &appKey, const QString &text, const QString &contact)
{
    if (isBlank(text))
        return false;
    // One UTC reading serves both the stored "time" and the file name, so the two always agree.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QJsonObject entry{{QStringLiteral("appKey"), appKey},
                            {QStringLiteral("text"), text},
                            {QStringLiteral("contact"), contact},
                            {QStringLiteral("time"), now.toString(Qt::ISODateWithMs)}};
    // Names sort oldest first: the time, then a counter for messages of one millisecond, then an identifier
    // that keeps two processes apart.
    static quint32 sequence = 0;
    // The counter is zero-padded to 8 digits, so sorting names as text keeps numeric order:
    // -00000009- sorts before -00000010-. It counts per process and is never reset.
    const QString name = now.toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz"))
        + QStringLiteral("-%1-").arg(sequence++, 8, 10, QLatin1Char('0'))
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".json");
    const QString folder = outboxDir();
    if (!OwnerOnlyFiles::ensureDir(folder)
        || !OwnerOnlyFiles::writeDurably(QDir(folder).filePath(name), QJsonDocument(entry).toJson(QJsonDocument::Compact))) {
        qCWarning(lcFeedback) << "could not keep a feedback message in" << folder;
        return false;
    }
    return true;
}

QList<QJsonObject> Feedback::outbox()
{
    QList<QJsonObject> entries;
    const QDir folder(outboxDir());
    // Sorting by name gives oldest first because names lead with the time. A file that cannot be
    // opened is skipped. A file that is not a JSON object yields an empty object.
    const QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            entries << QJsonDocument::fromJson(file.readAll()).object();
    }
    return entries;
}

void Feedback::setText(const QString &text)
{
    m_text->setPlainText(text);
}

void Feedback::setContact(const QString &contact)
{
    m_contact->setText(contact);
}

bool Feedback::canSend() const
{
    return !isBlank(m_text->toPlainText());
}

void Feedback::send()
{
    if (!canSend())
        return;
    // On failure the dialog stays open with the text intact, so sending can be tried again.
    if (!keep(m_appKey, m_text->toPlainText(), m_contact->text().trimmed())) {
        m_note->setText(Texts::text(QStringLiteral("feedback_not_kept")));
        m_note->show();
        return;
    }
    Q_EMIT kept();
    accept();
    showKeptNotice();
}

void Feedback::showKeptNotice()
{
    // Over the window the dialog belonged to: the dialog itself is closed by now.
    QWidget *view = parentWidget() ? parentWidget()->window() : nullptr;
    if (!view)
        return;
    auto *notice = new NoticeOverlay(Images::image(QStringLiteral("Checkmark")), Texts::text(QStringLiteral("feedback_kept")));
    notice->setObjectName(QStringLiteral("feedbackKeptNotice"));
    notice->setOpacity(0.95);
    // The notice deletes itself once it has been presented, so nothing keeps it alive afterwards.
    connect(notice, &NoticeOverlay::presented, notice, &QObject::deleteLater);
    notice->present(view, 1500ms, 250ms);
}
