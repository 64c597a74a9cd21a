#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class VoicePlayer;

// Plays voice messages through the session's one player and animates the icon of the message playing:
// "sound%1" with base + (frame mod 3) every kFrameMs, base 4 for the user's own message and 1 for the
// peer's; when it ends, the resting icon base + 2. Starting another voice stops the one playing.
class VoicePlayback : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFrameMs = 200;

    explicit VoicePlayback(QObject *parent = nullptr);

    // Plays the bytes as the voice of messageId; false (and "ERror creating player: %1" logged) when no
    // player can be made or started.
    bool play(const QString &messageId, const QByteArray &bytes);

    // The icon the message's bubble shows now.
    QString iconName(const QString &messageId, bool isOwn) const;
    QString playingMessage() const { return m_messageId; }

    // The next frame, as the frame timer shows it; tests step the animation with this.
    void nextFrame();
    QTimer &frameTimer() { return m_timer; }

Q_SIGNALS:
    // The icon of that message changed.
    void iconChanged(const QString &messageId);

private:
    void finish();

    QTimer m_timer;
    QPointer<VoicePlayer> m_player;
    QString m_messageId;
    int m_frame = 0;
};
