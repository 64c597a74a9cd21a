/*
 * Keeps the rows and the value to send in step with the picker. A code selection sets the value
 * through showRow, a user choice through the rowChosen connection, and done passes it to the
 * subclass's command.
 */
#include "PickerPopup.h"

#include "PickerView.h"
#include "ValueKinds.h"

#include <QVBoxLayout>

PickerPopup::PickerPopup(QWidget *parent)
    : CommandPopup(parent)
    , m_pickerView(new PickerView(this))
{
    m_pickerView->setObjectName(QStringLiteral("pickerView"));
    body()->addWidget(m_pickerView);
    connect(m_pickerView, &PickerView::rowChosen, this, [this](int row) {
        if (row >= 0 && row < m_rows.size())
            m_value = m_rows.at(row).value;
    });
}

void PickerPopup::setRows(const QList<Row> &rows)
{
    m_rows = rows;
    QStringList titles;
    for (const Row &row : rows)
        titles << row.title;
    m_pickerView->setTitles(titles);
    // Resetting to row 0 keeps m_value from pointing at a row of the old list.
    showRow(0);
}

void PickerPopup::showRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        row = 0;
    m_pickerView->selectRow(row, true);
    m_value = m_rows.isEmpty() ? 0 : m_rows.at(row).value;
}

std::optional<int> PickerPopup::storedInteger(const QJsonValue &stored)
{
    // Blank is tested first so that an absent setting differs from a stored 0.
    if (ValueKinds::display(stored).trimmed().isEmpty())
        return std::nullopt;
    return ValueKinds::integer(stored);
}

void PickerPopup::done()
{
    CommandSender::Command sent = command(m_value);
    if (!sent.operation.isEmpty()) {
        sent.serialNumber = serialNumber();
        CommandSender::send(std::move(sent));
    }
    dismissView();
}
