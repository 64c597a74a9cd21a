#pragma once

#include <QAbstractListModel>
#include <QVariantList>

#include <functional>

// The rows of a paged report list, then the load-more row that PagedListController drives. Rows are
// kept as QVariants of their records; a function answers the roles of one row.
//
// A list that starts over keeps its rows aside: when the new first page fails they come back, so a
// failure never leaves an empty list where rows were shown.
class PagedRowsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using RowData = std::function<QVariant(const QVariant &row, int role)>;

    PagedRowsModel(RowData rowData, int rowHeight, int loadMoreHeight, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QVariantList &rows() const { return m_rows; }
    qsizetype rowsHeld() const { return m_rows.size(); }
    bool isLoadMoreRow(int row) const { return row == m_rows.size(); }

    void appendRows(const QVariantList &rows);
    // Empties the list; the rows wait aside until a page arrives or restoreKept() brings them back.
    void clearKeepingAside();
    // The rows kept aside come back when the list is still empty; false when there were none.
    bool restoreKept();
    void dropKept() { m_keptAside.clear(); }

private:
    RowData m_rowData;
    int m_rowHeight;
    int m_loadMoreHeight;
    QVariantList m_rows;
    QVariantList m_keptAside;
};
