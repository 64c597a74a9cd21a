/*
 * Keeps every message of a conversation as shared read-only records, but only a tail of them is
 * laid out as MessageFrames, and only those frames are the model's rows. setMessages lays out from
 * the newest message upwards until the rows reach minHeight. revealEarlier lays out older messages
 * at the top and moves m_firstRow down. appendMessage adds one frame at the bottom. Row r is
 * therefore message m_firstRow + r, which frame() and rowOfMessage rely on.
 */
#include "ConversationModel.h"

#include "MessageTimeText.h"
#include "ValueKinds.h"

#include <QSize>

#include <cmath>

ConversationModel::ConversationModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

MessageFrame ConversationModel::layOut(qsizetype message) const
{
    // The time line depends on the previous message's clock text whether or not that message is
    // laid out; message 0 always shows it.
    const UserMessageQuery &m = *m_messages.at(std::size_t(message));
    bool showTime = true;
    if (message > 0) {
        const UserMessageQuery &before = *m_messages.at(std::size_t(message - 1));
        // Messages without a time have no "HH:mm" text: two of them in a row are the same text.
        const QString text = m.createTime ? MessageTimeText::clockText(*m.createTime) : QString();
        const QString previous = before.createTime ? MessageTimeText::clockText(*before.createTime) : QString();
        showTime = text != previous;
    }
    MessageFrame frame;
    frame.setShowTime(showTime);
    frame.setMessage(m_messages.at(std::size_t(message)), m_context);
    return frame;
}

void ConversationModel::setMessages(QList<UserMessageQuery> messages, double minHeight,
                                    const MessageFrame::Context &context)
{
    beginResetModel();
    m_context = context;
    m_messages.clear();
    m_messages.reserve(std::size_t(messages.size()));
    for (UserMessageQuery &message : messages)
        m_messages.push_back(std::make_shared<const UserMessageQuery>(std::move(message)));
    m_frames.clear();
    // Starts past the end and steps back. Example: minHeight 600 with cells 250 high lays out
    // three messages (250, 500, 750) and leaves m_firstRow at size - 3. A minHeight of 0 leaves no
    // rows at all.
    m_firstRow = qsizetype(m_messages.size());
    double height = 0;
    while (m_firstRow > 0 && height < minHeight) {
        --m_firstRow;
        m_frames.push_front(layOut(m_firstRow));
        height += m_frames.front().cellHeight();
    }
    endResetModel();
}

double ConversationModel::revealEarlier(int count)
{
    // Clamped to the hidden messages: count 10 with m_firstRow 4 adds 4 rows, and a zero or
    // negative count adds none and answers 0.
    const int added = int(std::min<qsizetype>(count, m_firstRow));
    if (added <= 0)
        return 0;
    beginInsertRows({}, 0, added - 1);
    double height = 0;
    for (int i = 0; i < added; ++i) {
        --m_firstRow;
        m_frames.push_front(layOut(m_firstRow));
        // Rounded up the same way as the size hint data() answers, so the sum matches the heights
        // the view gives the new rows.
        height += std::ceil(m_frames.front().cellHeight());
    }
    endInsertRows();
    return height;
}

void ConversationModel::appendMessage(const UserMessageQuery &message, const MessageFrame::Context &context)
{
    // The new row's index is the frame count. m_firstRow stays unchanged, so row r is still
    // message m_firstRow + r.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_messages.push_back(std::make_shared<const UserMessageQuery>(message));
    MessageFrame frame;
    frame.setShowTime(false);
    frame.setMessage(m_messages.back(), context);
    m_frames.push_back(std::move(frame));
    endInsertRows();
}

int ConversationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_frames.size());
}

QVariant ConversationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MessageFrame &f = frame(index.row());
    switch (role) {
    case Qt::SizeHintRole:
        // The row is as wide as the context's screen width, and its cell height is rounded up to
        // whole points.
        return QSize(int(m_context.screenWidth), int(std::ceil(f.cellHeight())));
    case Qt::DisplayRole:
        return ValueKinds::display(f.message()->context);
    default:
        return {};
    }
}

int ConversationModel::rowOfMessage(const QString &messageId) const
{
    // Searches only the laid-out rows, so a message that is still hidden answers -1.
    for (std::size_t row = 0; row < m_frames.size(); ++row) {
        if (ValueKinds::display(m_frames[row].message()->id_) == messageId)
            return int(row);
    }
    return -1;
}
