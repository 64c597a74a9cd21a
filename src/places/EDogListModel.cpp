/*
 * Holds the list mode's points and adds one extra row after them for loading more, so an empty
 * model still has that one row.
 */
#include "EDogListModel.h"

#include <QSize>

EDogListModel::EDogListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int EDogListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_points.size()) + 1;
}

QVariant EDogListModel::data(const QModelIndex &index, int role) const
{
    // A row equal to the point count is allowed, because it is the load-more row, which gets only
    // a size hint.
    if (!index.isValid() || index.row() < 0 || index.row() > m_points.size())
        return {};
    if (role == Qt::SizeHintRole)
        return QSize(0, kRowHeight);
    if (isLoadMoreRow(index.row()) || role != PointRole)
        return {};
    return QVariant::fromValue(m_points.at(index.row()));
}

Qt::ItemFlags EDogListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isLoadMoreRow(index.row()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void EDogListModel::appendPoints(const QList<EDogData> &points)
{
    if (points.isEmpty())
        return;
    const int first = int(m_points.size());
    // With 10 points held and 10 appended, rows 10 to 19 are inserted and the load-more row moves
    // from 10 to 20.
    beginInsertRows({}, first, first + int(points.size()) - 1);
    m_points.append(points);
    endInsertRows();
}

bool EDogListModel::removePoint(const QJsonValue &dogID)
{
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        if (m_points.at(i).dogID == dogID) {
            beginRemoveRows({}, int(i), int(i));
            m_points.removeAt(i);
            endRemoveRows();
            return true;
        }
    }
    return false;
}

void EDogListModel::clear()
{
    if (m_points.isEmpty())
        return;
    beginRemoveRows({}, 0, int(m_points.size()) - 1);
    m_points.clear();
    endRemoveRows();
}
