/*
 * Holds report rows as QVariants in one list and always reports one extra last row, the load-more
 * row, whose index equals the number of rows held. Inserts and removals are wrapped in begin/end
 * calls so attached views update.
 */
#include "PagedRowsModel.h"

#include <QSize>

PagedRowsModel::PagedRowsModel(RowData rowData, int rowHeight, int loadMoreHeight, QObject *parent)
    : QAbstractListModel(parent)
    , m_rowData(std::move(rowData))
    , m_rowHeight(rowHeight)
    , m_loadMoreHeight(loadMoreHeight)
{
}

int PagedRowsModel::rowCount(const QModelIndex &parent) const
{
    // An empty model still has one row: the load-more row.
    return parent.isValid() ? 0 : int(m_rows.size()) + 1;
}

QVariant PagedRowsModel::data(const QModelIndex &index, int role) const
{
    // row == size is allowed here because it is the load-more row.
    if (!index.isValid() || index.row() < 0 || index.row() > m_rows.size())
        return {};
    const bool loadMore = isLoadMoreRow(index.row());
    if (role == Qt::SizeHintRole)
        return QSize(0, loadMore ? m_loadMoreHeight : m_rowHeight);
    if (loadMore)
        return {};
    return m_rowData(m_rows.at(index.row()), role);
}

Qt::ItemFlags PagedRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isLoadMoreRow(index.row()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void PagedRowsModel::appendVariants(const QVariantList &rows)
{
    // Skipped when empty, since a begin call with last below first is invalid. Appending 50 to 100
    // held inserts rows 100 to 149.
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
}

void PagedRowsModel::clear()
{
    if (m_rows.isEmpty())
        return;
    beginRemoveRows({}, 0, int(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
}
