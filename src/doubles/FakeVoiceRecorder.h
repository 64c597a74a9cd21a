#pragma once

#include "VoiceRecorder.h"

#include <QByteArray>
#include <QFile>

// A recorder without a device: start() succeeds when told to and stop() writes the given bytes (none: no
// file at all). Counts what it was asked.
class FakeVoiceRecorder : public VoiceRecorder
{
    Q_OBJECT
public:
    struct Script
    {
        bool starts = true;
        QByteArray bytes;        // what the recording holds
        bool writesFile = true;  // false: the file is missing at the end
    };

    explicit FakeVoiceRecorder(Script script, QObject *parent = nullptr)
        : VoiceRecorder(parent)
        , m_script(std::move(script))
    {
    }

    bool start(const QString &path) override
    {
        ++starts;
        if (!m_script.starts || m_recording)
            return false;
        m_path = path;
        m_recording = true;
        return true;
    }

    void stop() override
    {
        ++stops;
        if (!m_recording)
            return;
        m_recording = false;
        if (!m_script.writesFile)
            return;
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(m_script.bytes);
    }

    bool isRecording() const override { return m_recording; }

    int starts = 0;
    int stops = 0;

private:
    Script m_script;
    QString m_path;
    bool m_recording = false;
};
