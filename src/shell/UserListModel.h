#pragma once

#include <QAbstractListModel>
#include <QBrush>
#include <QIcon>
#include <QStringList>

// The rows of the account list: the login names received so far, in answer order, then the load-more
// row. Pages are appended as inserted rows, so the view keeps its scroll position.
class UserListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 54;

    explicit UserListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QStringList &users() const { return m_users; }
    qsizetype userCount() const { return m_users.size(); }
    bool isLoadMoreRow(int row) const { return row == m_users.size(); }
    int loadMoreRow() const { return int(m_users.size()); }

    void appendUsers(const QStringList &names);
    void clear();

private:
    QStringList m_users;
    QIcon m_head;
    QBrush m_background;
};
