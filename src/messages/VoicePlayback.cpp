/*
 * Plays one voice message at a time through the session's shared player and drives the bubble icon
 * animation. A timer ticks nextFrame() every kFrameMs. It advances the frame while the player
 * plays and calls finish() once it stops or is gone. finish() emits iconChanged() for the ended
 * message.
 */
#include "VoicePlayback.h"

#include "MessagesLogging.h"
#include "Singleton.h"
#include "VoicePlayer.h"

#include <utility>

VoicePlayback::VoicePlayback(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, &VoicePlayback::nextFrame);
}

bool VoicePlayback::play(const QString &messageId, const QByteArray &bytes)
{
    // Empty bytes are refused before anything stops, so a voice already playing goes on.
    if (bytes.isEmpty())
        return false;
    // Resets the previous message's icon before the new one starts.
    finish();
    Singleton &session = Singleton::shared();
    if (session.player() && session.player()->isPlaying())
        session.setPlayer(nullptr);
    QString error;
    VoicePlayer *player = session.createPlayer(bytes, &error);
    // On failure the old voice has already been ended and no message is marked as playing.
    if (!player || !player->play()) {
        qCWarning(lcMessages).noquote() << QStringLiteral("ERror creating player: %1").arg(error);
        return false;
    }
    m_player = player;
    m_messageId = messageId;
    m_frame = 0;
    m_timer.start();
    Q_EMIT iconChanged(messageId);
    return true;
}

QString VoicePlayback::iconName(const QString &messageId, bool isOwn) const
{
    const int base = isOwn ? 4 : 1;
    const bool playing = !m_messageId.isEmpty() && messageId == m_messageId;
    // An own message playing at frame 5 shows sound(4 + 5 % 3) = sound6. A peer's message cycles
    // sound1, sound2 and sound3, and any message that is not playing rests on base + 2.
    return QStringLiteral("sound%1").arg(playing ? base + m_frame % 3 : base + 2);
}

void VoicePlayback::nextFrame()
{
    // m_player becomes null when the player object is deleted, which also ends the animation.
    if (!m_player || !m_player->isPlaying()) {
        finish();
        return;
    }
    ++m_frame;
    Q_EMIT iconChanged(m_messageId);
}

void VoicePlayback::finish()
{
    m_timer.stop();
    // Cleared before the signal, so iconName() already gives the resting icon for the ended
    // message.
    const QString ended = std::exchange(m_messageId, QString());
    if (!ended.isEmpty())
        Q_EMIT iconChanged(ended);
}
