/*
 * Paints conversation rows from the MessageFrame that ConversationModel has already laid out,
 * working in row coordinates. It tracks a press so the pressed bubble is drawn focused and taps on
 * picture and voice bubbles are reported. Each row is painted in order: time line, icon, bubble,
 * then content, each placed by the frame's rectangles. Bubble and time-line pictures are loaded
 * once in the constructor and stretched around a single point. Thumbnails come from
 * MessagePictures and voice icons from VoicePlayback.
 */
#include "MessageCell.h"

#include "BubbleText.h"
#include "ConversationModel.h"
#include "Images.h"
#include "MessageFileRules.h"
#include "MessageFrame.h"
#include "MessagePictures.h"
#include "ValueKinds.h"
#include "VoicePlayback.h"

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The picture's stretchable point: a left cap of half its width and a top cap of 0.7 of its height.
QMargins stretchMargins(const QPixmap &pixmap)
{
    const QSize size = pixmap.deviceIndependentSize().toSize();
    // Example: a 40x30 picture gives margins of left 20, top 21, right 19 and bottom 8, so only
    // the column at x 20 and the row at y 21 stretch.
    const int left = int(size.width() * 0.5);
    const int top = int(size.height() * 0.7);
    return QMargins(left, top, std::max(0, size.width() - left - 1), std::max(0, size.height() - top - 1));
}

void drawStretched(QPainter *painter, const QRectF &target, const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return;
    const QMargins margins = stretchMargins(pixmap);
    // A null picture draws nothing. The target is widened to whole pixels before drawing.
    qDrawBorderPixmap(painter, target.toAlignedRect(), margins, pixmap);
}

const QString kIconName = QStringLiteral("icon02.png");

} // namespace

MessageCell::MessageCell(MessagePictures &pictures, VoicePlayback &playback, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_pictures(pictures)
    , m_playback(playback)
    , m_timeline(Images::image(QStringLiteral("chat_timeline_bg.png")))
    , m_toNormal(Images::image(QStringLiteral("chatto_bg_normal.png")))
    , m_toFocused(Images::image(QStringLiteral("chatto_bg_focused.png")))
    , m_fromNormal(Images::image(QStringLiteral("chatfrom_bg_normal.png")))
    , m_fromFocused(Images::image(QStringLiteral("chatfrom_bg_focused.png")))
    , m_placeholder(Images::image(QStringLiteral("AppShareimage.png"), QSize(40, 40)))
{
}

const MessageFrame *MessageCell::frameOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const ConversationModel *>(index.model());
    // Only rows of a ConversationModel are painted; any other model gets nullptr, and nothing is
    // drawn or handled.
    if (!model || !index.isValid() || index.row() >= model->rowCount())
        return nullptr;
    return &model->frame(index.row());
}

QRectF MessageCell::contentArea(const MessageFrame &frame)
{
    // The insets mirror by side: 25 points on the right for own messages and on the left for
    // others.
    const QMarginsF insets = frame.isOwn() ? QMarginsF(15, 10, 25, 15) : QMarginsF(25, 10, 15, 15);
    return frame.contentF().marginsRemoved(insets);
}

QSize MessageCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant hint = index.data(Qt::SizeHintRole);
    // The model's hint is the frame's cell height, rounded up.
    return hint.isValid() ? hint.toSize() : QStyledItemDelegate::sizeHint(option, index);
}

void MessageCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const MessageFrame *frame = frameOf(index);
    if (!frame)
        return;
    painter->save();
    // Frame rectangles are in row coordinates, so translating to the row's top left lets them be
    // drawn as they are.
    painter->translate(option.rect.topLeft());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    paintTime(painter, *frame);
    const QPixmap icon = Images::image(ValueKinds::display(frame->message()->fromIconName).isEmpty()
                                           ? kIconName
                                           : ValueKinds::display(frame->message()->fromIconName),
                                       QSize(int(MessageFrame::kIconSize), int(MessageFrame::kIconSize)));
    painter->drawPixmap(frame->iconF().toRect(), icon);
    // The bubble is drawn focused only while the press recorded by editorEvent is on this row.
    paintBubble(painter, *frame, m_pressed.isValid() && m_pressed == index);
    paintContent(painter, *frame);
    painter->restore();
}

void MessageCell::paintTime(QPainter *painter, const MessageFrame &frame) const
{
    // An empty time rectangle means this row shows no time line.
    if (frame.timeF().isEmpty())
        return;
    drawStretched(painter, frame.timeF(), m_timeline);
    painter->setFont(MessageFrame::timeFont());
    painter->setPen(Qt::black);
    painter->drawText(frame.timeF(), Qt::AlignCenter, frame.timeText());
}

void MessageCell::paintBubble(QPainter *painter, const MessageFrame &frame, bool pressed) const
{
    const QPixmap &picture = frame.isOwn() ? (pressed ? m_toFocused : m_toNormal)
                                           : (pressed ? m_fromFocused : m_fromNormal);
    drawStretched(painter, frame.contentF(), picture);
}

void MessageCell::paintContent(QPainter *painter, const MessageFrame &frame) const
{
    const QRectF area = contentArea(frame);
    const UserMessageQuery &message = *frame.message();
    switch (frame.msgType()) {
    case 1:
    case 2:
    case 3:
        painter->setPen(Qt::black);
        // Text types are drawn by BubbleText at the width they were measured with.
        BubbleText::paint(painter, area, ValueKinds::display(message.context));
        break;
    case 4: {
        std::optional<QImage> thumbnail;
        // A thumbnail is looked up only when a file name can be made from the message; otherwise,
        // or when there is no thumbnail, the placeholder is used.
        if (const std::optional<QString> name = MessageFileRules::fileName(message))
            thumbnail = m_pictures.thumbnail(*name, ValueKinds::display(message.url));
        if (thumbnail) {
            const QSizeF size = thumbnail->deviceIndependentSize();
            QRectF target(QPointF(), size);
            // Centred at its own size, not scaled to fit the area.
            target.moveCenter(area.center());
            painter->drawImage(target, *thumbnail);
        } else {
            QRectF target(QPointF(), QSizeF(m_placeholder.deviceIndependentSize()));
            target.moveCenter(area.center());
            painter->drawPixmap(target.toRect(), m_placeholder);
        }
        break;
    }
    case 5: {
        // The icon depends on this message id's playback state and on the message's side.
        const QString iconName = m_playback.iconName(ValueKinds::display(message.id_), frame.isOwn());
        const QPixmap icon = Images::image(iconName, QSize(20, 20));
        QRectF target(QPointF(), QSizeF(20, 20));
        target.moveCenter(area.center());
        // Vertically centred, and pushed against the inner edge on the message's own side.
        if (frame.isOwn())
            target.moveRight(area.right());
        else
            target.moveLeft(area.left());
        painter->drawPixmap(target.toRect(), icon);
        break;
    }
    default:
        break;
    }
}

bool MessageCell::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                              const QModelIndex &index)
{
    // Only presses and releases matter. The press still returns false, so the view handles it too.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const MessageFrame *frame = frameOf(index);
    if (!frame)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // The mouse position moved into row coordinates so it can be compared with the frame's
    // rectangles.
    const QPointF inRow = mouse->position() - QPointF(option.rect.topLeft());
    const bool inside = frame->contentF().contains(inRow);
    if (event->type() == QEvent::MouseButtonPress) {
        // A press outside the bubble clears any earlier press.
        m_pressed = inside ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return false;
    }
    const bool wasPressed = m_pressed == index;
    m_pressed = QPersistentModelIndex();
    // A tap needs both press and release inside the bubble of the same row. m_pressed is cleared
    // first, so the focus ends either way.
    if (!inside || !wasPressed)
        return false;
    // Only picture (4) and voice (5) bubbles report a tap; a tap on a text bubble is still
    // consumed.
    if (frame->msgType() == 4 || frame->msgType() == 5)
        Q_EMIT contentTapped(index.row());
    return true;
}
