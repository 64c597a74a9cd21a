#pragma once

#include <QObject>

// One voice message being played. The application plays through QtMultimedia (MediaVoicePlayer); tests
// hand the session a fake, as test machines have no audio device.
class VoicePlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // False when the voice cannot be started.
    virtual bool play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

Q_SIGNALS:
    void playingChanged(bool playing);
};
