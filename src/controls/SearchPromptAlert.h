#pragma once

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The prompt for a search text: a title, one text field, "cancel" and "search". Search accepts a text of
// at least one character (blanks count); an empty field shakes the prompt, which stays open. The
// callbacks run after the prompt has closed; it deletes itself afterwards, so callbacks that read
// passwordField() hold the prompt by a QPointer. It is drawn over the window of its parent (by default
// the application's window) and never runs an event loop of its own.
class SearchPromptAlert : public QWidget
{
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    static constexpr int kCancelIndex = 0;
    static constexpr int kSearchIndex = 1;
    static constexpr int kAcceptedIndex = 10;   // the close that runs onCorrectPassword

    // password is kept and compared with nothing (every caller gives the empty text).
    SearchPromptAlert(const QString &title, const QString &password, QWidget *parent = nullptr);
    SearchPromptAlert(const QString &title, const QString &password, Callback onCorrectPassword,
                      Callback onDismissalWithoutPassword, QWidget *parent = nullptr);
    SearchPromptAlert(const QString &title, const QString &password, int hashTechnique, QWidget *parent = nullptr);
    SearchPromptAlert(const QString &title, const QString &password, int hashTechnique, Callback onCorrectPassword,
                      Callback onDismissalWithoutPassword, QWidget *parent = nullptr);

    void setOnCorrectPassword(Callback callback) { m_onCorrectPassword = std::move(callback); }
    void setOnDismissalWithoutPassword(Callback callback) { m_onDismissalWithoutPassword = std::move(callback); }

    // Shows the prompt with the keyboard on the text field (0.05 s later).
    void show();

    QLineEdit *passwordField() const { return m_passwordField; }
    QString password() const { return m_password; }
    int hashTechnique() const { return m_hashTechnique; }
    QString title() const;
    QString message() const;
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *searchButton() const { return m_searchButton; }
    bool isShaking() const { return m_shake.state() == QAbstractAnimation::Running; }

    // A button of the prompt (kCancelIndex, kSearchIndex) as if tapped.
    void clickButton(int index);
    // Closes with a button index: kCancelIndex cancels, kAcceptedIndex accepts; any other is ignored.
    // A closed prompt ignores further closes, so each callback runs at most once.
    void dismissWithClickedButtonIndex(int index, bool animated);
    // The return key: as the search button; true when the text was accepted.
    bool textFieldShouldReturn();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool acceptText();
    void shake();
    void layOut();

    QWidget *m_panel;
    QLabel *m_title;
    QLabel *m_message;
    QLineEdit *m_passwordField;
    QPushButton *m_cancelButton;
    QPushButton *m_searchButton;
    QVariantAnimation m_shake;
    QTimer m_focus;
    QPointer<QWidget> m_window;
    QString m_password;
    Callback m_onCorrectPassword;
    Callback m_onDismissalWithoutPassword;
    int m_hashTechnique = 0;
    int m_shakeOffset = 0;
    bool m_closed = false;
};
