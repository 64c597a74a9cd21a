#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;

// A phone-style alert: title, message and a row of buttons. Always opened with open(), never exec():
// a nested event loop would let service answers arrive in the middle of a caller's code.
// Buttons are numbered in order: the cancel button first when there is one, then the others.
class AlertBox : public QDialog
{
    Q_OBJECT
public:
    AlertBox(const QString &title, const QString &message, const QString &cancelButton,
             const QStringList &otherButtons = {}, QWidget *parent = nullptr);

    // Opens a box over parent (by default the application's window) that deletes itself once a
    // button closed it; onButton gets the button's index.
    static AlertBox *present(const QString &title, const QString &message, const QString &cancelButton,
                             const QStringList &otherButtons = {}, std::function<void(int)> onButton = {},
                             QWidget *parent = nullptr);

    QString title() const;
    QString message() const;
    QStringList buttonTexts() const;
    int cancelButtonIndex() const { return m_hasCancel ? 0 : -1; }

    // Acts as a tap on the button: buttonClicked(index), then the box closes.
    void clickButton(int index);

public Q_SLOTS:
    // Escape is the cancel button; without one the box waits for a button.
    void reject() override;

Q_SIGNALS:
    void buttonClicked(int index);

private:
    QLabel *m_title;
    QLabel *m_message;
    QList<QPushButton *> m_buttons;
    bool m_hasCancel;
};
