/*
 * Tests the process-wide Singleton session and MessageFolder. init gives each test a fresh
 * temporary directory and points m_folder at a message folder inside it. Singleton::shared is one
 * instance for all tests and threads, so each test that changes it restores what later tests read:
 * the network kind, the player factories and the track table. Covered are thread identity,
 * initOthers, the stored last serial, player speed and replay step, voice player replacement and
 * factories, message name rules, file replacement, and how links are handled in size counts and
 * clearing.
 */
#include "AppConfig.h"
#include "AppPaths.h"
#include "HelperSettings.h"
#include "MessageFolder.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "Singleton.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Plays nothing: it keeps the bytes it was made with and a playing flag, and it emits
// playingChanged on play and stop.
class FakeVoicePlayer : public VoicePlayer
{
public:
    explicit FakeVoicePlayer(const QByteArray &data) : data(data) {}
    bool play() override { m_playing = true; Q_EMIT playingChanged(true); return true; }
    void stop() override { m_playing = false; Q_EMIT playingChanged(false); }
    bool isPlaying() const override { return m_playing; }

    QByteArray data;

private:
    bool m_playing = false;
};

// Returns true only if the file opened and every byte was written; QFile closes when it goes out
// of scope.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class SingletonTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    MessageFolder m_folder;

private Q_SLOTS:
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which by default removes its
        // directory and everything in it.
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder.setPath(m_dir->filePath(QStringLiteral("message")));
        // Every folder test therefore starts with an existing, empty message folder.
        QVERIFY(m_folder.create());
    }

    // One session for the process: what one caller sets another reads, also a caller on another thread.
    void oneInstance()
    {
        Singleton *onAnotherThread = nullptr;
        // The thread writes through a captured reference; the wait of up to 5 seconds must finish
        // before the pointer is compared with the main thread's instance.
        const std::unique_ptr<QThread> thread(QThread::create([&onAnotherThread] {
            onAnotherThread = &Singleton::shared();
        }));
        thread->start();
        QVERIFY(thread->wait(5000));
        QCOMPARE(onAnotherThread, &Singleton::shared());

        // The value is set through one reference and read through the other, then restored,
        // because initOthersLoadsConfigAndCreatesTheFolder expects 0.
        const int kind = Singleton::shared().CurrentNetworkContional();
        Singleton::shared().setCurrentNetworkContional(kind + 1);
        QCOMPARE(onAnotherThread->CurrentNetworkContional(), kind + 1);
        onAnotherThread->setCurrentNetworkContional(kind);
    }

    void initOthersLoadsConfigAndCreatesTheFolder()
    {
        Singleton &session = Singleton::shared();
        // After initOthers the session holds the app configuration dictionary, and its message
        // path is the message directory under the data directory, created on disk.
        session.initOthers();
        QCOMPARE(session.plistDic(), AppConfig::dictionary());
        QCOMPARE(session.messagePath(), QDir(AppPaths::dataDir()).filePath(QStringLiteral("message")));
        QVERIFY(QFileInfo(session.messagePath()).isDir());
        QVERIFY(session.writeMessageFileName(QStringLiteral("m1"), "voice"));
        QVERIFY(session.fileExist(QStringLiteral("m1")));
        QCOMPARE(session.readMessageFile(QStringLiteral("m1")), QByteArray("voice"));
        QVERIFY(session.clearMessageFile());
        QVERIFY(!session.fileExist(QStringLiteral("m1")));
        QCOMPARE(session.CurrentNetworkContional(), 0);
    }

    void lastSerialnumberOnAFreshInstallation()
    {
        Singleton &session = Singleton::shared();
        // Clears both the held value and the stored key, so both reads start from a fresh
        // installation's empty string; setting a serial then writes it through to the stored
        // setting.
        session.setLastSerialnumber(QString());
        QVERIFY(SettingsStore::instance().remove(SettingsKeys::kLastSerialNumber));
        QCOMPARE(session.lastSerialnumber(), QString());
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kLastSerialNumber), QString());

        session.setLastSerialnumber(QStringLiteral("8800112233"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kLastSerialNumber), QStringLiteral("8800112233"));
        QCOMPARE(session.lastSerialnumber(), QStringLiteral("8800112233"));
    }

    void storedSpeedAndStep_data()
    {
        // Columns: the stored setting text or none, the speed read from it, the replay step, and
        // the text left in the setting. The steps fit 1.44 − 0.24 × speed; for example, 2.5 gives
        // 0.84. Speeds above 5 read as 5, so their step stays 0.24 instead of reaching 0 at speed
        // 6 or going negative. A missing or empty setting reads as 3 and is stored back as "3.0";
        // other values are left as stored.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("nothing stored") << std::optional<QString>() << 3.0 << 0.72 << QStringLiteral("3.0");
        QTest::newRow("empty") << std::optional<QString>(QString()) << 3.0 << 0.72 << QStringLiteral("3.0");
        QTest::newRow("zero") << std::optional<QString>(QStringLiteral("0")) << 0.0 << 1.44 << QStringLiteral("0");
        QTest::newRow("fastest") << std::optional<QString>(QStringLiteral("5")) << 5.0 << 0.24 << QStringLiteral("5");
        QTest::newRow("fraction") << std::optional<QString>(QStringLiteral("2.5")) << 2.5 << 0.84 << QStringLiteral("2.5");
        QTest::newRow("step would be 0") << std::optional<QString>(QStringLiteral("6")) << 5.0 << 0.24 << QStringLiteral("6");
        QTest::newRow("step would be negative") << std::optional<QString>(QStringLiteral("60")) << 5.0 << 0.24 << QStringLiteral("60");
        QTest::newRow("not a number") << std::optional<QString>(QStringLiteral("fast")) << 0.0 << 1.44 << QStringLiteral("fast");
    }
    void storedSpeedAndStep()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(double, speed);
        QFETCH(double, step);
        QFETCH(QString, storedAfter);
        Singleton &session = Singleton::shared();
        session.setPlayerSpeed(0);   // nothing held: the next read goes to the setting
        if (stored)
            QVERIFY(Helper::saveSettingValue(*stored, SettingsKeys::kPlayerSpeed));
        else
            QVERIFY(SettingsStore::instance().remove(SettingsKeys::kPlayerSpeed));
        // The speed is read first, so the step and the stored text are checked after that read.
        QCOMPARE(session.playerSpeed(), speed);
        QVERIFY(qAbs(session.getReplayTimerInterval() - step) < 1e-9);
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPlayerSpeed), storedAfter);
    }

    // A held speed of 0 is not kept: each read goes to the setting again, so a value saved after
    // the first read shows at the next one.
    void zeroSpeedIsReadAgainEachTime()
    {
        Singleton &session = Singleton::shared();
        session.setPlayerSpeed(0);
        QCOMPARE(session.playerSpeed(), 0.0);
        QVERIFY(Helper::saveSettingValue(QStringLiteral("2"), SettingsKeys::kPlayerSpeed));
        QCOMPARE(session.playerSpeed(), 2.0);
    }

    void writtenSpeed_data()
    {
        // Setting a speed stores its text; 6 is clamped to 5 before storing, so its step is 0.24.
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("step");
        QTest::newRow("4") << 4.0 << QStringLiteral("4") << 0.48;
        QTest::newRow("2.5") << 2.5 << QStringLiteral("2.5") << 0.84;
        QTest::newRow("1") << 1.0 << QStringLiteral("1") << 1.2;
        QTest::newRow("6 is clamped") << 6.0 << QStringLiteral("5") << 0.24;
    }
    void writtenSpeed()
    {
        QFETCH(double, speed);
        QFETCH(QString, stored);
        QFETCH(double, step);
        Singleton &session = Singleton::shared();
        session.setPlayerSpeed(speed);
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPlayerSpeed), stored);
        QVERIFY(qAbs(session.getReplayTimerInterval() - step) < 1e-9);
    }

    void trackTableIsShared()
    {
        Singleton &session = Singleton::shared();
        session.setAllPath({});
        // allPath hands back the table itself, so the insert made through it shows in the next
        // call; setAllPath({}) empties it before and after for other tests.
        session.allPath().insert(QStringLiteral("s1"), MapPath::initWithCoordinate(22.5, 114.0));
        QCOMPARE(session.allPath().size(), 1);
        QCOMPARE(session.allPath().value(QStringLiteral("s1"))->pointCount(), std::uint64_t(1));
        session.setAllPath({});
        QVERIFY(session.allPath().isEmpty());
    }

    void oneVoicePlaysAtATime()
    {
        Singleton &session = Singleton::shared();
        // The factory fails on empty data and sets the error text, so the failed-create case can
        // be driven from here.
        session.setPlayerFactory([](const QByteArray &data, QString *error) -> std::unique_ptr<VoicePlayer> {
            if (data.isEmpty()) {
                *error = QStringLiteral("no sound data");
                return nullptr;
            }
            return std::make_unique<FakeVoicePlayer>(data);
        });
        QPointer<VoicePlayer> first = session.createPlayer("voice 1");
        QVERIFY(first);
        QCOMPARE(session.player(), first.data());
        QVERIFY(first->play());

        QString error;
        // A create that fails returns null and passes the factory's error text through.
        QVERIFY(!session.createPlayer(QByteArray(), &error));
        QCOMPARE(error, QStringLiteral("no sound data"));
        QCOMPARE(session.player(), first.data());   // a voice that cannot play leaves the one playing

        // A new player stops the one playing and takes its place. QTRY_VERIFY keeps the event loop
        // running, so the old player may be deleted some time after being replaced rather than at
        // once.
        QPointer<VoicePlayer> second = session.createPlayer("voice 2");
        QVERIFY(!first->isPlaying());
        QCOMPARE(session.player(), second.data());
        QCOMPARE(static_cast<FakeVoicePlayer *>(second.data())->data, QByteArray("voice 2"));
        QTRY_VERIFY(first.isNull());

        // Clearing the player deletes the current one, and clearing the factory keeps this fake
        // from reaching later tests.
        session.setPlayer(nullptr);
        QVERIFY(!session.player());
        QTRY_VERIFY(second.isNull());
        session.setPlayerFactory(nullptr);
    }

    // The session plays nothing itself: players come from the factory the application hands in, or from one
    // set in its place until that is cleared.
    void playerFactories()
    {
        Singleton &session = Singleton::shared();
        // With no default factory and none set in its place, create fails with "no voice player".
        session.setDefaultPlayerFactory({});
        QString error;
        QVERIFY(!session.createPlayer("voice", &error));
        QCOMPARE(error, QStringLiteral("no voice player"));

        QStringList made;
        // Each factory made here records its name when it builds a player, so made shows which
        // factory served each create.
        const auto factory = [&made](const QString &name) {
            return [&made, name](const QByteArray &data, QString *) -> std::unique_ptr<VoicePlayer> {
                made << name;
                return std::make_unique<FakeVoicePlayer>(data);
            };
        };
        session.setDefaultPlayerFactory(factory(QStringLiteral("default")));
        QVERIFY(session.createPlayer("voice 1"));
        session.setPlayerFactory(factory(QStringLiteral("in its place")));
        QVERIFY(session.createPlayer("voice 2"));
        session.setPlayerFactory(nullptr);
        QVERIFY(session.createPlayer("voice 3"));
        QCOMPARE(made, (QStringList{QStringLiteral("default"), QStringLiteral("in its place"), QStringLiteral("default")}));
        QCOMPARE(static_cast<FakeVoicePlayer *>(session.player())->data, QByteArray("voice 3"));

        session.setPlayer(nullptr);
        session.setDefaultPlayerFactory({});
    }

    void messageNames_data()
    {
        // Acceptable names must be written, found and read back; every other name must be refused
        // by all four calls.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("message id") << QStringLiteral("5f1c2a9e-77.png") << true;
        QTest::newRow("dot file") << QStringLiteral(".hidden") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot") << QStringLiteral(".") << false;
        QTest::newRow("dot dot") << QStringLiteral("..") << false;
        QTest::newRow("parent path") << QStringLiteral("../settings.ini") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("backslash") << QStringLiteral("..\\x") << false;
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b") << false;
    }
    void messageNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, acceptable);
        QCOMPARE(MessageFolder::isAcceptableName(name), acceptable);
        QCOMPARE(m_folder.writeMessageFileName(name, "bytes"), acceptable);
        QCOMPARE(m_folder.fileExist(name), acceptable);
        QCOMPARE(m_folder.readMessageFile(name).has_value(), acceptable);
        // The parent-path row aims at settings.ini beside the message folder, and no row may ever
        // create that file.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("settings.ini"))));
    }

    void writeReplacesAtomically()
    {
        QVERIFY(m_folder.writeMessageFileName(QStringLiteral("m"), "old"));
        QVERIFY(m_folder.writeMessageFileName(QStringLiteral("m"), "new bytes"));
        QCOMPARE(m_folder.readMessageFile(QStringLiteral("m")), QByteArray("new bytes"));
        // Hidden entries are listed too, so after two writes a leftover temporary file would show
        // up beside m.
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("m")});

        // A link of that name is replaced, never written through.
        const QString outside = m_dir->filePath(QStringLiteral("outside.txt"));
        QVERIFY(writeFile(outside, "keep"));
        // The link points at a file outside the folder; existence and read checks must not follow
        // it.
        QVERIFY(QFile::link(outside, QDir(m_folder.path()).filePath(QStringLiteral("link"))));
        QVERIFY(!m_folder.fileExist(QStringLiteral("link")));
        QVERIFY(!m_folder.readMessageFile(QStringLiteral("link")));
        // Writing replaces the link with a file of its own, and the outside file keeps "keep".
        QVERIFY(m_folder.writeMessageFileName(QStringLiteral("link"), "mine"));
        QCOMPARE(m_folder.readMessageFile(QStringLiteral("link")), QByteArray("mine"));
        QFile kept(outside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
    }

    void writeFailsWithoutTheFolder()
    {
        // The folder is never created: writing fails, the size is 0, and clearing still reports
        // success.
        MessageFolder missing(m_dir->filePath(QStringLiteral("never-created")));
        QVERIFY(!missing.writeMessageFileName(QStringLiteral("m"), "x"));
        QCOMPARE(missing.messageBufferSizeAtPath(), 0.0f);
        QVERIFY(missing.clearMessageFile());
    }

    void clearRemovesLinksAsLinks()
    {
        const QString outsideFolder = m_dir->filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outsideFolder));
        QVERIFY(writeFile(QDir(outsideFolder).filePath(QStringLiteral("precious")), "data"));
        const QDir folder(m_folder.path());
        QVERIFY(QFile::link(outsideFolder, folder.filePath(QStringLiteral("dir-link"))));
        QVERIFY(QFile::link(QDir(outsideFolder).filePath(QStringLiteral("precious")), folder.filePath(QStringLiteral("file-link"))));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone")), folder.filePath(QStringLiteral("dangling"))));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("sub/deeper"))));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("sub/deeper/f")), "123"));
        QVERIFY(QFile::link(outsideFolder, folder.filePath(QStringLiteral("sub/inner-link"))));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("top")), "4567"));

        // Sizes count the regular files below the folder, not what links point at.
        QCOMPARE(m_folder.messageBufferSizeAtPath(), 7.0f);
        QCOMPARE(MessageFolder::fileSizeAtPath(folder.filePath(QStringLiteral("top"))), quint64(4));
        // A path that does not exist has size 0.
        QCOMPARE(MessageFolder::fileSizeAtPath(folder.filePath(QStringLiteral("nothing"))), quint64(0));

        // Clearing empties the folder but keeps the folder itself, and the linked file outside it
        // survives.
        QVERIFY(m_folder.clearMessageFile());
        QVERIFY(folder.exists());
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(QFileInfo::exists(QDir(outsideFolder).filePath(QStringLiteral("precious"))));
        QVERIFY(m_folder.clearMessageFile());   // an empty folder clears too
    }
};

VG_TEST(SingletonTest)
#include "SingletonTest.moc"
