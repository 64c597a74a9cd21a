#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;

// One column of texts of which one row is shown as chosen. A row chosen by the user is reported through
// rowChosen; a row selected in code is not.
class PickerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kVisibleRows = 5;

    explicit PickerView(QWidget *parent = nullptr);

    void setTitles(const QStringList &titles);
    int numberOfRows() const;
    QString titleForRow(int row) const;

    int selectedRow() const;
    // Selects row (clamped into the list) and scrolls it into the middle; reports nothing.
    void selectRow(int row, bool animated);

    QListWidget *list() const { return m_list; }

Q_SIGNALS:
    void rowChosen(int row);

private:
    QListWidget *m_list;
    bool m_selectingInCode = false;
};
