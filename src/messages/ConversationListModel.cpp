/*
 * Serves the message tab's rows from a copy of the store's conversation list. setMessages and
 * removeRow both reset the whole model. An empty list still answers one row, whose EmptyRole is
 * true and whose display text is the translated "no message" text. Time texts are built on every
 * data() call, counted from m_now or, when no time is set, from the current time.
 */
#include "ConversationListModel.h"

#include "MessageTimeText.h"
#include "Texts.h"
#include "ValueKinds.h"

ConversationListModel::ConversationListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ConversationListModel::setMessages(const QList<UserMessageList> &messages)
{
    beginResetModel();
    m_messages = messages;
    endResetModel();
}

void ConversationListModel::removeRow(int row)
{
    if (row < 0 || row >= m_messages.size())
        return;
    // A full reset rather than a row removal, so views drop every persistent index into this
    // model; an out-of-range row changes nothing.
    beginResetModel();
    m_messages.removeAt(row);
    endResetModel();
}

int ConversationListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The extra row gives the view somewhere to show the empty-list text.
    return m_messages.isEmpty() ? 1 : int(m_messages.size());
}

QVariant ConversationListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (m_messages.isEmpty()) {
        if (role == EmptyRole)
            return true;
        if (role == Qt::DisplayRole)
            return Texts::text(QStringLiteral("no_alarm_message"));
        return {};
    }
    // Guards rows beyond the list, which a view can still ask for right after a reset.
    if (index.row() >= m_messages.size())
        return {};
    const UserMessageList &row = m_messages.at(index.row());
    switch (role) {
    case EmptyRole:
        return false;
    case Qt::DisplayRole:
    case FromRole:
        return ValueKinds::display(row.from);
    case ContextRole:
        return ValueKinds::display(row.context);
    case IconRole:
        return ValueKinds::display(row.fromIconName);
    case TimeTextRole:
        return MessageTimeText::tabText(row.createTime, m_now.isValid() ? m_now : QDateTime::currentDateTime());
    default:
        return {};
    }
}
