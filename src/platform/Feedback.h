#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The in-app feedback screen. Nothing leaves the machine: each message is kept as one owner-only file
// in a local outbox in the data folder, for whatever delivers it later.
class Feedback : public QDialog
{
    Q_OBJECT
public:
    explicit Feedback(const QString &appKey, QWidget *parent = nullptr);

    static QString outboxDir();
    // Keeps one message; false when the text is blank or the file could not be written.
    static bool keep(const QString &appKey, const QString &text, const QString &contact);
    // The kept messages ("appKey", "text", "contact", "time" in UTC), oldest first.
    static QList<QJsonObject> outbox();

    void setText(const QString &text);
    void setContact(const QString &contact);
    bool canSend() const;

public Q_SLOTS:
    // Keeps the message, closes and says so in a notice over the window; a message that could not be kept
    // stays on screen with a note.
    void send();

Q_SIGNALS:
    void kept();

private:
    void showKeptNotice();

    QString m_appKey;
    QPlainTextEdit *m_text;
    QLineEdit *m_contact;
    QLabel *m_note;
    QPushButton *m_send;
};
