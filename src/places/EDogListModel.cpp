#include "EDogListModel.h"

#include <QSize>

#include <algorithm>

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

qsizetype EDogListModel::appendPoints(const QList<EDogData> &points)
{
    QList<EDogData> fresh;
    const auto held = [this, &fresh](const QJsonValue &dogID) {
        if (dogID.isNull() || dogID.isUndefined())
            return false;
        const auto same = [&dogID](const EDogData &point) { return point.dogID == dogID; };
        return std::any_of(m_points.cbegin(), m_points.cend(), same) || std::any_of(fresh.cbegin(), fresh.cend(), same);
    };
    for (const EDogData &point : points) {
        if (!held(point.dogID))
            fresh.append(point);
    }
    if (fresh.isEmpty())
        return 0;
    const int first = int(m_points.size());
    beginInsertRows({}, first, first + int(fresh.size()) - 1);
    m_points.append(fresh);
    endInsertRows();
    return fresh.size();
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
