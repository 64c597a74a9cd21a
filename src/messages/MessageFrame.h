#pragma once

#include "MessageRecords.h"

#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>

// The geometry of one conversation row, in points: an optional time line, the sender's icon (right for
// the user's own message, left for the peer's) and the bubble beside it. Computed once, when the message is
// set; the owner sets showTime first.
class MessageFrame
{
public:
    static constexpr double kIconSize = 40;
    static constexpr double kMargin = 10;
    static constexpr double kTextWidth = 180;
    static constexpr int kTimePixelSize = 12;
    static constexpr int kTextPixelSize = 16;

    // What a layout depends on besides the message.
    struct Context
    {
        QString ownName;       // "kLoginName2": a message from this name is the user's own
        QDateTime now;         // for the time text
        double screenWidth = 0;
    };
    // The logged-in user, the current time and the root window's width.
    static Context currentContext();

    void setShowTime(bool showTime) { m_showTime = showTime; }
    bool showTime() const { return m_showTime; }

    void setMessage(std::shared_ptr<const UserMessageQuery> message, const Context &context);
    void setMessage(std::shared_ptr<const UserMessageQuery> message) { setMessage(std::move(message), currentContext()); }
    const std::shared_ptr<const UserMessageQuery> &message() const { return m_message; }

    QRectF timeF() const { return m_timeF; }
    QRectF iconF() const { return m_iconF; }
    QRectF contentF() const { return m_contentF; }
    double cellHeight() const { return m_cellHeight; }

    bool isOwn() const { return m_isOwn; }
    int msgType() const { return m_msgType; }
    // The time text of the message, whether or not the time line shows.
    QString timeText() const { return m_timeText; }

    static QFont timeFont();
    static QFont textFont();

private:
    std::shared_ptr<const UserMessageQuery> m_message;
    bool m_showTime = false;
    bool m_isOwn = false;
    int m_msgType = 0;
    QString m_timeText;
    QRectF m_timeF;
    QRectF m_iconF;
    QRectF m_contentF;
    double m_cellHeight = 0;
};
