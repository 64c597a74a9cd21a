/*
 * Checks the two refusals of MediaVoicePlayer::create, empty sound data and no audio output, each
 * of which must return nothing and name its reason through the error string.
 */
#include "MediaVoicePlayer.h"
#include "TestRegistry.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTest>

// Test machines have no audio device: only the refusals can be seen here.
class MediaVoicePlayerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("voice");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no bytes") << QByteArray() << QStringLiteral("no sound data");
        QTest::newRow("no audio output") << QByteArray("RIFF") << QStringLiteral("no audio output");
    }
    void refusals()
    {
        QFETCH(QByteArray, voice);
        QFETCH(QString, reason);
        // Empty data is refused with its own reason whatever the devices, so only the non-empty
        // row depends on the machine listing no audio output.
        if (!voice.isEmpty() && !QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has an audio output");
        QString error;
        QVERIFY(!MediaVoicePlayer::create(voice, &error));
        QCOMPARE(error, reason);
    }
};

VG_TEST(MediaVoicePlayerTest)
#include "MediaVoicePlayerTest.moc"
