#pragma once

#include <QList>
#include <QScrollArea>

class QVBoxLayout;
class TableRowView;

// A grouped table of fixed rows built from widgets: sections of rows on a grey ground, the sections
// apart. Meant for short tables (settings, details, menus): every row is its own widget.
class GroupedTableView : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kSectionGap = 20;

    explicit GroupedTableView(QWidget *parent = nullptr);

    // The index of the new section.
    int addSection();
    // The row becomes the table's; a tap on it reports rowSelected.
    void addRow(int section, TableRowView *row);
    void clear();

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;
    TableRowView *row(int section, int row) const;

Q_SIGNALS:
    void rowSelected(int section, int row);

private:
    struct Section
    {
        QWidget *box;
        QVBoxLayout *layout;
        QList<TableRowView *> rows;
    };

    QWidget *m_content;
    QVBoxLayout *m_layout;
    QList<Section> m_sections;
};
