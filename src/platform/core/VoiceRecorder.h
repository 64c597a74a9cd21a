#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Records the voice of a message into a file. The application records from the default audio input; tests
// hand in a fake, as test machines have no audio device.
class VoiceRecorder : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<VoiceRecorder>()>;

    using QObject::QObject;

    // Starts writing to path; false, with nothing recording, when it cannot (no input device, no file).
    virtual bool start(const QString &path) = 0;
    // Ends the recording; the file is complete when this returns.
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;

    // The default input unless a test sets another.
    static std::unique_ptr<VoiceRecorder> create();
    static void setFactory(Factory factory);
};
