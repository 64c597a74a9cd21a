#pragma once

#include <QList>
#include <QString>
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

    static constexpr int kHeaderHeight = 30;

    // The index of the new section; a non-empty title shows above it in a header of kHeaderHeight.
    int addSection(const QString &headerTitle = {});
    QString headerTitle(int section) const;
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
        QWidget *frame;   // the header and the box
        QWidget *box;
        QVBoxLayout *layout;
        QString headerTitle;
        QList<TableRowView *> rows;
    };

    QWidget *m_content;
    QVBoxLayout *m_layout;
    QList<Section> m_sections;
};
