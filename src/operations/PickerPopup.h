#pragma once

#include "CommandPopup.h"
#include "CommandSender.h"

class PickerView;

// The frame of the popups that send one value chosen from a fixed list. Done sends the value of the row
// shown, whether or not the user moved the picker; a type the feature does not serve closes without
// a request.
class PickerPopup : public CommandPopup
{
    Q_OBJECT
public:
    struct Row
    {
        QString title;
        int value;
    };

    explicit PickerPopup(QWidget *parent = nullptr);

    PickerView *pickerView() const { return m_pickerView; }
    // The value done sends.
    int value() const { return m_value; }

    void done() override;

protected:
    void setRows(const QList<Row> &rows);
    // Shows row (row 0 for one outside the list) and makes its value the one to send.
    void showRow(int row);

    // The integer value of a stored setting; none when it is blank (absent, null, empty).
    static std::optional<int> storedInteger(const QJsonValue &stored);

    // The command that sends value for this record's type; none (no operation) for a type not served.
    virtual CommandSender::Command command(int chosen) const = 0;

private:
    PickerView *m_pickerView;
    QList<Row> m_rows;
    int m_value = 0;
};
