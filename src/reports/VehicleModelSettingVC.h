#pragma once

#include "DeviceRecords.h"
#include "Screen.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QStringList>

#include <memory>
#include <optional>

class LoadingCell;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The form that registers the car a device sits in: brand, series and model chosen from the service's
// lists, frame and plate numbers, mileage and buying date, all saved in one "SetKVD913DOpt".
//
// One panel shows the list of one choice field at a time, and only that field's newest answer: an answer
// of another field or an older one is dropped, and rows of one field never show under another (choosing
// such a row would send a brand's key as the model). Saving is judged as a device command; only success
// pops back, a failure keeps everything entered.
class VehicleModelSettingVC : public Screen
{
    Q_OBJECT
public:
    enum class ChoiceField { None, Brand, Series, Model };

    static constexpr int kRowHeight = 30;
    static constexpr int kPanelHeight = 150;
    static constexpr int kKeyboardHeight = 216;

    explicit VehicleModelSettingVC(QWidget *parent = nullptr);

    void setDeviceDetail(std::shared_ptr<const Device> device) { m_deviceDetail = std::move(device); }
    std::shared_ptr<const Device> deviceDetail() const { return m_deviceDetail; }
    // Tests fix the clock; set before the view loads.
    void setNow(const QDateTime &now) { m_now = now; }

    // The field actions: each opens its list with one request, or closes the panel when it is shown.
    void doBrand();
    void doCarSeries();
    void doCarType();
    void done();
    void didSelectRow(int row);

    // The buying date as sent: the picked day at the time of day the screen was opened.
    QDateTime buyTime() const;

    ChoiceField editingField() const { return m_editingField; }
    const QList<QStringList> &dataList() const { return m_dataList; }
    const std::optional<QStringList> &selectedCarType() const { return m_selectedCarType; }
    bool isLoading() const { return m_isLoading; }
    bool isPanelShown() const;
    // The rows the list shows: the loading row alone, or one text per held row.
    QStringList shownRows() const;

    QLineEdit *brandTextField() const { return m_brandTextField; }
    QLineEdit *carSeriesTextField() const { return m_carSeriesTextField; }
    QLineEdit *carTypeTextField() const { return m_carTypeTextField; }
    QLineEdit *carCodeTextField() const { return m_carCodeTextField; }
    QLineEdit *carBodyCodeTextField() const { return m_carBodyCodeTextField; }
    QLineEdit *milTextField() const { return m_milTextField; }
    QPushButton *choiceButton(ChoiceField field) const;
    QDateEdit *datePicker() const { return m_datePicker; }
    QWidget *extendView() const { return m_extendView; }
    QWidget *tView() const { return m_tView; }
    QListWidget *tableView() const { return m_tableView; }
    QPushButton *doneButton() const { return m_doneButton; }

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A touch on the screen itself closes the panel.
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLineEdit *addField(const QString &name, int row);
    QPushButton *addChoiceButton(QLineEdit *field, const QString &name);
    QLineEdit *fieldOf(ChoiceField field) const;
    ChoiceField choiceOf(const QObject *field) const;

    void toggleList(ChoiceField field);
    void openList(ChoiceField field);
    void requestList(ChoiceField field);
    void loadBrand();
    void loadCarSeries();
    void loadCarType();
    void loadList(ChoiceField field, const QString &operation, const std::optional<QJsonObject> &body);
    void hidePanel();
    void reloadRows();
    void setCarType();

    void textFieldDidBeginEditing(QLineEdit *field);
    void textFieldDidEndEditing();

    std::shared_ptr<const Device> m_deviceDetail;
    std::optional<QDateTime> m_now;
    QDateTime m_openedAt;

    ChoiceField m_editingField = ChoiceField::None;
    QList<QStringList> m_dataList;
    ChoiceField m_listField = ChoiceField::None;   // whose rows m_dataList holds
    std::optional<QStringList> m_selectedCarType;
    bool m_isLoading = false;
    bool m_saving = false;
    QRect m_oldFrame;

    QWidget *m_extendView = nullptr;
    QLineEdit *m_brandTextField = nullptr;
    QLineEdit *m_carSeriesTextField = nullptr;
    QLineEdit *m_carTypeTextField = nullptr;
    QLineEdit *m_carCodeTextField = nullptr;
    QLineEdit *m_carBodyCodeTextField = nullptr;
    QLineEdit *m_milTextField = nullptr;
    QList<QPushButton *> m_choiceButtons;
    QDateEdit *m_datePicker = nullptr;
    QWidget *m_tView = nullptr;
    QListWidget *m_tableView = nullptr;
    LoadingCell *m_loadingCell = nullptr;
    QPushButton *m_doneButton = nullptr;
};
