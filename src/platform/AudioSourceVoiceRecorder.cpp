/*
 * Records microphone input into a WAV file. start opens the file, writes a header with zero sizes,
 * and lets a QAudioSource stream 16-bit mono samples at kSampleRate straight into it. stop ends
 * the stream and rewrites the header with the real data size. create returns the factory's
 * recorder when setFactory set one, and this class otherwise.
 */
#include "AudioSourceVoiceRecorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <QtEndian>

namespace {
VoiceRecorder::Factory &factory()
{
    // A function-local static, so the factory exists on first use whatever the static
    // initialisation order.
    static VoiceRecorder::Factory instance;
    return instance;
}

void appendLE32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLE16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}
} // namespace

std::unique_ptr<VoiceRecorder> VoiceRecorder::create()
{
    if (factory())
        return factory()();
    return std::make_unique<AudioSourceVoiceRecorder>();
}

void VoiceRecorder::setFactory(Factory maker)
{
    factory() = std::move(maker);
}

AudioSourceVoiceRecorder::AudioSourceVoiceRecorder(QObject *parent)
    : VoiceRecorder(parent)
{
}

// Destruction finishes any recording under way, so its header gets the real sizes.
AudioSourceVoiceRecorder::~AudioSourceVoiceRecorder()
{
    stop();
}

QByteArray AudioSourceVoiceRecorder::wavHeader(quint32 dataBytes, int sampleRate)
{
    const quint32 rate = quint32(sampleRate);
    QByteArray header;
    header.reserve(44);
    header += "RIFF";
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the samples. 32000 data bytes, one second at 16000 Hz, give 32036.
    appendLE32(header, 36 + dataBytes);
    header += "WAVEfmt ";
    appendLE32(header, 16);
    appendLE16(header, 1);         // PCM
    appendLE16(header, 1);         // mono
    appendLE32(header, rate);
    appendLE32(header, rate * 2);  // bytes per second
    appendLE16(header, 2);         // bytes per frame
    appendLE16(header, 16);        // bits per sample
    header += "data";
    appendLE32(header, dataBytes);
    return header;
}

bool AudioSourceVoiceRecorder::start(const QString &path)
{
    // A recording under way is not restarted: a second start fails.
    if (m_source)
        return false;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The sizes are written when the recording ends.
    m_file.write(wavHeader(0));
    m_source = std::make_unique<QAudioSource>(device, format);
    m_source->start(&m_file);
    // On a failed start the stream is dropped and the file just created is removed, so no
    // header-only file is left.
    if (m_source->error() != QAudio::NoError) {
        m_source.reset();
        m_file.remove();
        return false;
    }
    return true;
}

void AudioSourceVoiceRecorder::stop()
{
    if (!m_source)
        return;
    m_source->stop();
    m_source.reset();
    // The samples are everything past the 44-byte header. A file with none keeps its zero-size
    // header.
    const qint64 data = m_file.size() - 44;
    if (data > 0 && m_file.seek(0))
        m_file.write(wavHeader(quint32(data)));
    m_file.close();
}
