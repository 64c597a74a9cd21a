#pragma once

#include "VoicePlayer.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// A voice played from its bytes through QtMultimedia, to the default audio output.
class MediaVoicePlayer : public VoicePlayer
{
    Q_OBJECT
public:
    // None, with the reason in error, when there are no bytes or no audio output to play them on (the media
    // backend is not even loaded then).
    static std::unique_ptr<VoicePlayer> create(const QByteArray &data, QString *error);
    ~MediaVoicePlayer() override;

    bool play() override;
    void stop() override;
    bool isPlaying() const override;

private:
    explicit MediaVoicePlayer(const QByteArray &data);

    QBuffer m_buffer;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
};
