/*
 * Plays a voice clip held in memory through QtMultimedia. create() refuses empty data, or a system
 * with no audio output, before building anything. The player reads from a QBuffer member over a
 * copy of the bytes and reports each change of playback state through playingChanged().
 */
#include "MediaVoicePlayer.h"

#include <QAudioOutput>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>

std::unique_ptr<VoicePlayer> MediaVoicePlayer::create(const QByteArray &data, QString *error)
{
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("no sound data");
        return nullptr;
    }
    if (QMediaDevices::audioOutputs().isEmpty()) {
        if (error)
            *error = QStringLiteral("no audio output");
        return nullptr;
    }
    // Uses new instead of make_unique because the constructor is private.
    return std::unique_ptr<VoicePlayer>(new MediaVoicePlayer(data));
}

MediaVoicePlayer::MediaVoicePlayer(const QByteArray &data)
    : m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    m_buffer.setData(data);
    // The buffer is opened for reading before setSourceDevice() hands it to the player.
    m_buffer.open(QIODevice::ReadOnly);
    m_player->setAudioOutput(m_output);
    m_player->setSourceDevice(&m_buffer);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
    });
}

MediaVoicePlayer::~MediaVoicePlayer()
{
    // The player reads from the buffer member: it goes first.
    delete m_player;
}

bool MediaVoicePlayer::play()
{
    // A player already in error, for instance on bytes it could not decode, refuses to play, and
    // false tells the caller.
    if (m_player->error() != QMediaPlayer::NoError)
        return false;
    m_player->play();
    return true;
}

void MediaVoicePlayer::stop()
{
    m_player->stop();
}

bool MediaVoicePlayer::isPlaying() const
{
    // Paused and stopped both count as not playing.
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}
