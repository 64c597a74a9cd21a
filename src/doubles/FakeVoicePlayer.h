#pragma once

#include "VoicePlayer.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>

// A player without an audio device: it plays until stopped or told the voice has ended.
class FakeVoicePlayer : public VoicePlayer
{
    Q_OBJECT
public:
    explicit FakeVoicePlayer(const QByteArray &voice, QObject *parent = nullptr)
        : VoicePlayer(parent)
        , data(voice)
    {
    }

    bool play() override
    {
        m_playing = true;
        Q_EMIT playingChanged(true);
        return true;
    }
    void stop() override { finish(); }
    bool isPlaying() const override { return m_playing; }

    // The voice has played to its end.
    void finish()
    {
        if (!std::exchange(m_playing, false))
            return;
        Q_EMIT playingChanged(false);
    }

    // A factory for Singleton::setPlayerFactory: none for empty bytes, as the real one.
    static std::unique_ptr<VoicePlayer> make(const QByteArray &voice, QString *error)
    {
        if (voice.isEmpty()) {
            if (error)
                *error = QStringLiteral("no sound data");
            return nullptr;
        }
        return std::make_unique<FakeVoicePlayer>(voice);
    }

    const QByteArray data;

private:
    bool m_playing = false;
};
