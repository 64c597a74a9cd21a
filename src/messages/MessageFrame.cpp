/*
 * Lays out one conversation row from its message and a Context of own name, current time and
 * screen width. setMessage works out whose message it is, its type and its time text. It then
 * stacks the rectangles from top to bottom: the optional time line, the icon on the sender's side,
 * the bubble beside the icon, and finally the row height. The delegate and the screen read these
 * rectangles later, and nothing changes until setMessage runs again.
 */
#include "MessageFrame.h"

#include "BubbleText.h"
#include "HelperSettings.h"
#include "MessageTimeText.h"
#include "MessagesLogging.h"
#include "RootWindow.h"
#include "SettingsKeys.h"
#include "ValueKinds.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

MessageFrame::Context MessageFrame::currentContext()
{
    return {Helper::readSettingsByKey(SettingsKeys::kLoginName2).value_or(QString()), QDateTime::currentDateTime(),
            double(RootWindow::screenSize().width())};
}

QFont MessageFrame::timeFont()
{
    QFont font;
    font.setPixelSize(kTimePixelSize);
    return font;
}

QFont MessageFrame::textFont()
{
    QFont font;
    font.setPixelSize(kTextPixelSize);
    return font;
}

void MessageFrame::setMessage(std::shared_ptr<const UserMessageQuery> message, const Context &context)
{
    m_message = std::move(message);
    // A null message returns here, keeping the geometry and flags of the previous message.
    if (!m_message)
        return;
    const UserMessageQuery &m = *m_message;
    const double width = context.screenWidth;
    m_isOwn = ValueKinds::hasValue(m.from) && ValueKinds::display(m.from) == context.ownName;
    m_msgType = ValueKinds::integer(m.msgType);
    m_timeText = MessageTimeText::bubbleText(m.createTime, context.now);

    m_timeF = QRectF();
    if (m_showTime) {
        const QSizeF size = QFontMetricsF(timeFont()).size(Qt::TextSingleLine, m_timeText);
        qCDebug(lcMessages).noquote() << QStringLiteral("----%1x%2").arg(size.width()).arg(size.height());
        // x centres the text width on the screen, and the rectangle adds 15 and 10 of padding: a
        // 60x14 text on a width of 320 gives x 130, width 75 and height 24.
        m_timeF = QRectF((width - size.width()) / 2, kMargin, size.width() + 15, size.height() + 10);
    }

    const double iconY = (m_showTime ? m_timeF.bottom() : 0) + kMargin;
    m_iconF = QRectF(m_isOwn ? width - kMargin - kIconSize : kMargin, iconY, kIconSize, kIconSize);

    // Sizes before the side insets: 40x65 for other types, 40x45 for a voice (type 5), and for
    // types 1 to 3 the measured text plus the 10 top and 15 bottom insets.
    QSizeF base(40, 65);
    if (m_msgType == 5) {
        base = QSizeF(40, 45);
    } else if (m_msgType >= 1 && m_msgType <= 3) {
        const QSizeF text = BubbleText::size(ValueKinds::display(m.context));
        base = QSizeF(text.width(), text.height() + 10 + 15);
    }
    // Adds the 25 and 15 side insets. An own bubble ends kMargin left of the icon, and a peer's
    // bubble starts kMargin right of it.
    const double contentWidth = base.width() + 25 + 15;
    const double contentX = m_isOwn ? m_iconF.x() - kMargin - contentWidth : m_iconF.right() + kMargin;
    m_contentF = QRectF(contentX, iconY, contentWidth, base.height());
    // Takes the lower of bubble and icon, plus a margin. A 40x45 voice with no time line ends at
    // 55 while the icon ends at 50, so the row is 65 high.
    m_cellHeight = std::max(m_contentF.bottom(), m_iconF.bottom()) + kMargin;
}
