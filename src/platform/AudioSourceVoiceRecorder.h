#pragma once

#include "VoiceRecorder.h"

#include <QByteArray>
#include <QFile>

#include <memory>

class QAudioSource;

// Records 16-bit mono PCM from the default audio input into a WAV file.
class AudioSourceVoiceRecorder : public VoiceRecorder
{
    Q_OBJECT
public:
    static constexpr int kSampleRate = 16000;

    explicit AudioSourceVoiceRecorder(QObject *parent = nullptr);
    ~AudioSourceVoiceRecorder() override;

    bool start(const QString &path) override;
    void stop() override;
    bool isRecording() const override { return m_source != nullptr; }

    // The 44-byte header of a WAV file of 16-bit mono samples holding dataBytes of them.
    static QByteArray wavHeader(quint32 dataBytes, int sampleRate = kSampleRate);

private:
    std::unique_ptr<QAudioSource> m_source;
    QFile m_file;
};
