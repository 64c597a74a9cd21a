#pragma once

#include "MessageRecords.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>

// The rows of the message tab: one per conversation, newest first, as the store gives them; an empty list
// still has one row, which says there is no message.
class ConversationListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        FromRole = Qt::UserRole + 1,
        ContextRole,
        IconRole,
        TimeTextRole,
        EmptyRole,   // true on the row that stands for an empty list
    };

    explicit ConversationListModel(QObject *parent = nullptr);

    void setMessages(const QList<UserMessageList> &messages);
    const QList<UserMessageList> &messages() const { return m_messages; }
    void removeRow(int row);

    // The time the rows' ages are counted from (now unless a test sets one).
    void setNow(const QDateTime &now) { m_now = now; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<UserMessageList> m_messages;
    QDateTime m_now;
};
