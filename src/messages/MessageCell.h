#pragma once

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStyledItemDelegate>

class MessageFrame;
class MessagePictures;
class VoicePlayback;

// Paints the rows of a conversation from their MessageFrame: the time line on "chat_timeline_bg", the
// sender's icon, and the bubble (the sender's bubble picture stretched in nine parts) holding the text, the
// picture's thumbnail (a placeholder until it is ready) or the voice icon. A tap inside the bubble of a
// picture or voice message reports contentTapped(): no widget per row, so long conversations stay cheap.
class MessageCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    MessageCell(MessagePictures &pictures, VoicePlayback &playback, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The bubble's content area: its frame less the insets (top, left, bottom, right) 10, 25, 15, 15 for
    // the peer and 10, 15, 15, 25 for the user's own message.
    static QRectF contentArea(const MessageFrame &frame);

Q_SIGNALS:
    void contentTapped(int row);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    void paintTime(QPainter *painter, const MessageFrame &frame) const;
    void paintBubble(QPainter *painter, const MessageFrame &frame, bool pressed) const;
    void paintContent(QPainter *painter, const MessageFrame &frame) const;
    static const MessageFrame *frameOf(const QModelIndex &index);

    MessagePictures &m_pictures;
    VoicePlayback &m_playback;
    QPixmap m_timeline;
    QPixmap m_toNormal;
    QPixmap m_toFocused;
    QPixmap m_fromNormal;
    QPixmap m_fromFocused;
    QPixmap m_placeholder;
    QPersistentModelIndex m_pressed;
};
