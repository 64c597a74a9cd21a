#pragma once

#include "DeviceRecords.h"
#include "Screen.h"

#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The frame of the device menu's command popups: a title, the feature's input, cancel and done. The menu
// makes a new popup for each opening, hands it its very record and shows it in ModalPopup::shared(); the
// popup fills its input from the record each time it is about to appear. Done sends through CommandSender
// and, where the feature's table says so, closes the popup at once; the outcome comes after it has gone.
class CommandPopup : public Screen
{
    Q_OBJECT
public:
    static constexpr int kWidth = 290;

    explicit CommandPopup(QWidget *parent = nullptr);

    void setDeviceDetail(std::shared_ptr<Device> deviceDetail) { m_deviceDetail = std::move(deviceDetail); }
    std::shared_ptr<Device> deviceDetail() const { return m_deviceDetail; }

    // Shows popup in the shared modal view over window's window. The view owns it and deletes it once hidden.
    static void present(CommandPopup *popup, QWidget *window);

    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *cancelBtn() const { return m_cancelBtn; }
    QPushButton *doneBtn() const { return m_doneBtn; }

    // The cancel action: hides the modal view, sends nothing.
    void dismissView();
    // What the two buttons do: by default cancel dismisses and done is the feature's done action.
    virtual void cancel() { dismissView(); }
    virtual void done() = 0;

protected:
    // The record's type id; 0 without a record.
    int deviceTypeId() const;
    // The record's serial number as text; empty without one.
    QString serialNumber() const;

    // A record value as its field shows it: empty when absent, null or blank (only spaces and tabs).
    static QString fieldText(const QJsonValue &value);
    // The field's phone number (CommandInputs::phoneNumber); none, with a notice over the popup, when it is
    // not one.
    std::optional<QString> checkedPhoneNumber(const QLineEdit *field);
    // The configured device command password; none, with a notice, when there is none.
    std::optional<QString> devicePassword();
    // A notice over the popup, which stays open.
    void refuse(const QString &textKey);

    // The frame: title, then the feature's rows (added to body()), then the two buttons.
    QVBoxLayout *body() const { return m_body; }
    // A text row of the body: a field that lifts the popup out of the keyboard's way.
    QLineEdit *addTextField(const QString &labelText, const QString &placeholder);
    // Fixes the popup's height to what its rows need.
    void fitHeight();

private:
    std::shared_ptr<Device> m_deviceDetail;
    QLabel *m_titleLabel;
    QVBoxLayout *m_body;
    QPushButton *m_cancelBtn;
    QPushButton *m_doneBtn;
};
