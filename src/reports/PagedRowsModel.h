#pragma once

#include <QAbstractListModel>
#include <QVariantList>

#include <functional>

// The rows of a paged report list, then the load-more row that PagedListController drives. Rows are
// kept as QVariants of their records; a function answers the roles of one row.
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

    template<typename Record>
    void appendRows(const QList<Record> &records)
    {
        QVariantList rows;
        rows.reserve(records.size());
        for (const Record &record : records)
            rows.append(QVariant::fromValue(record));
        appendVariants(rows);
    }
    void clear();

private:
    void appendVariants(const QVariantList &rows);

    RowData m_rowData;
    int m_rowHeight;
    int m_loadMoreHeight;
    QVariantList m_rows;
};
