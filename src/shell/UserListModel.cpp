/*
 * Serves the account list as n name rows followed by one load-more row at index n, so rowCount is
 * n+1 and is 1 when empty. Every row reports kRowHeight. Only name rows carry text, the head icon
 * and the background, and only they can be selected. appendUsers and clear change the rows with
 * insert and remove notifications.
 */
#include "UserListModel.h"

#include "Images.h"

#include <QSize>

UserListModel::UserListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_head(Images::image(QStringLiteral("user_head.png"), QSize(36, 36)))
    , m_background(Images::image(QStringLiteral("user_background.png")))
{
    m_users.reserve(100);
}

int UserListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_users.size()) + 1;
}

QVariant UserListModel::data(const QModelIndex &index, int role) const
{
    // Row n passes this check because it is the load-more row; it gets only its size hint.
    if (!index.isValid() || index.row() < 0 || index.row() > m_users.size())
        return {};
    if (role == Qt::SizeHintRole)
        return QSize(0, kRowHeight);
    if (isLoadMoreRow(index.row()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_users.at(index.row());
    case Qt::DecorationRole:
        return m_head;
    case Qt::BackgroundRole:
        return m_background;
    default:
        return {};
    }
}

Qt::ItemFlags UserListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isLoadMoreRow(index.row()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void UserListModel::appendUsers(const QStringList &names)
{
    if (names.isEmpty())
        return;
    const int first = int(m_users.size());
    // With 20 names and 10 arriving, rows 20 to 29 are inserted, and the load-more row moves from
    // 20 to 30.
    beginInsertRows({}, first, first + int(names.size()) - 1);
    m_users.append(names);
    endInsertRows();
}

void UserListModel::clear()
{
    if (m_users.isEmpty())
        return;
    // Removes only the name rows; the load-more row stays and becomes row 0.
    beginRemoveRows({}, 0, int(m_users.size()) - 1);
    m_users.clear();
    endRemoveRows();
}
