#pragma once

#include "MessageFrame.h"

#include <QAbstractListModel>

#include <deque>
#include <memory>
#include <vector>

// The rows of a conversation, oldest first. A long conversation is laid out from its newest message
// upwards: only the rows laid out so far are rows of the model, and revealEarlier() adds older ones above
// them when the list gets near its top. Each row's time line shows where the "HH:mm" text changes from
// the message before (the first message always shows it); a message added while composing shows none.
class ConversationModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ConversationModel(QObject *parent = nullptr);

    // Replaces every message; lays out the newest ones until their rows are at least minHeight high.
    void setMessages(QList<UserMessageQuery> messages, double minHeight,
                     const MessageFrame::Context &context = MessageFrame::currentContext());
    // Lays out up to count older messages above the rows; answers the height they add (whole points, as
    // their size hints).
    double revealEarlier(int count);
    // A message the user just sent, below the others, without a time line.
    void appendMessage(const UserMessageQuery &message,
                       const MessageFrame::Context &context = MessageFrame::currentContext());

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const MessageFrame &frame(int row) const { return m_frames.at(std::size_t(row)); }
    // Every message, laid out or not.
    qsizetype messageCount() const { return qsizetype(m_messages.size()); }
    // How many older messages are not rows yet.
    qsizetype hiddenCount() const { return m_firstRow; }
    // The row of a message id, or -1.
    int rowOfMessage(const QString &messageId) const;

private:
    MessageFrame layOut(qsizetype message) const;

    std::vector<std::shared_ptr<const UserMessageQuery>> m_messages;
    std::deque<MessageFrame> m_frames;   // of messages m_firstRow and later
    qsizetype m_firstRow = 0;
    MessageFrame::Context m_context;
};
