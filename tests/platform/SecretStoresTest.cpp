/*
 * Tests the concrete secret stores directly: a JSON file store, a store that chooses between a
 * preferred store and a fallback by probing, and a keychain store. The helpers readNow and
 * writeNow return whatever the store's callback set before the call returned. They therefore suit
 * stores that answer inside the call, such as the file store; for any other store they give a
 * default ReadResult or false. The tests cover corrupt and unopenable files, round trips of values
 * and removals, the fallback's choice and queueing, and the keychain answering on a later loop
 * turn.
 */
#include "FakeSecretStore.h"
#include "FallbackSecretStore.h"
#include "FileSecretStore.h"
#include "KeychainSecretStore.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Status = SecretStore::Status;

SecretStore::ReadResult readNow(SecretStore &store, const QString &key)
{
    std::optional<SecretStore::ReadResult> answer;
    store.read(key, [&](const SecretStore::ReadResult &result) { answer = result; });
    // If the callback has not run yet, answer is still empty and a default ReadResult is returned.
    return answer.value_or(SecretStore::ReadResult{});
}

bool writeNow(SecretStore &store, const QString &key, const std::optional<QString> &value)
{
    bool ok = false;
    store.write(key, value, [&](bool result) { ok = result; });
    return ok;
}

QByteArray content(const QString &path)
{
    QFile file(path);
    // A missing or unopenable file reads as empty bytes, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class SecretStoresTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A file that is not a JSON object is kept aside, owner-only, instead of being read as empty and then
    // overwritten by the next change.
    void corruptFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("corrupt");
        // The rows are truncated JSON, valid JSON that is an array, and zero bytes, and all three
        // are treated as unreadable.
        QTest::newRow("not JSON") << QByteArray("{\"kPassword\":\"pw\"");
        QTest::newRow("JSON array") << QByteArray("[\"kPassword\",\"pw\"]");
        QTest::newRow("empty") << QByteArray();
    }
    void corruptFileIsMovedAside()
    {
        QFETCH(QByteArray, corrupt);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("secrets.json"));
        QVERIFY(writeFile(path, corrupt));
        FileSecretStore store(path);

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("unreadable; moved aside to .*secrets\\.json\\.corrupt")));
        // Reading the bad file answers Absent, moves the file to path plus ".corrupt", and leaves
        // nothing at the original path.
        QCOMPARE(readNow(store, QStringLiteral("kPassword")).status, Status::Absent);
        QCOMPARE(store.corruptPath(), path + QStringLiteral(".corrupt"));
        QCOMPARE(content(store.corruptPath()), corrupt);
        // QFileInfo also reports User bits for the current user, so those are masked out; what
        // remains must be exactly owner read and write, with no group or other bits.
        QCOMPARE(QFileInfo(store.corruptPath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(!QFile::exists(path));

        // The next write starts a fresh file that holds only the new key, and the moved-aside copy
        // stays as it was.
        QVERIFY(writeNow(store, QStringLiteral("kCookie"), QStringLiteral("c")));
        QCOMPARE(QJsonDocument::fromJson(content(path)).object(),
                 (QJsonObject{{QStringLiteral("kCookie"), QStringLiteral("c")}}));
        QCOMPARE(content(store.corruptPath()), corrupt);
    }

    // A file that cannot be read fails the call, is never written over, and is read again on the next call.
    void unreadableFileFailsUntilItCanBeRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("secrets.json"));
        QVERIFY(QDir().mkdir(path));   // open fails even for root
        FileSecretStore store(path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("secrets file could not be opened")));
        // While the path is a directory, a read answers Failed rather than Absent and a write is
        // refused. Nothing is moved aside, so the path stays a directory.
        QCOMPARE(readNow(store, QStringLiteral("kPassword")).status, Status::Failed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("secrets file could not be opened")));
        QVERIFY(!writeNow(store, QStringLiteral("kPassword"), QStringLiteral("pw")));
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!QFile::exists(store.corruptPath()));

        // Once a real file replaces the directory, the same store object reads it, so the earlier
        // failure is not remembered.
        QVERIFY(QDir().rmdir(path));
        QVERIFY(writeFile(path, R"({"kPassword":"pw"})"));
        const SecretStore::ReadResult result = readNow(store, QStringLiteral("kPassword"));
        QCOMPARE(result.status, Status::Found);
        QCOMPARE(result.value, QStringLiteral("pw"));
    }

    void fileKeepsTextsAndRemovals()
    {
        QTemporaryDir dir;
        // The sub directory does not exist yet; the writes below succeed and the file reopens, so
        // the store creates missing parent directories.
        const QString path = dir.filePath(QStringLiteral("sub/secrets.json"));
        {
            FileSecretStore store(path);
            // A quote and a newline survive the round trip, and an empty string reads back as
            // Found rather than Absent. A removed key reads Absent, and removing a key that was
            // never written still reports success.
            QVERIFY(writeNow(store, QStringLiteral("kPassword"), QStringLiteral("p\"w\n")));
            QVERIFY(writeNow(store, QStringLiteral("kPassword2"), QString()));
            QVERIFY(writeNow(store, QStringLiteral("kCookie"), QStringLiteral("c")));
            QVERIFY(writeNow(store, QStringLiteral("kCookie"), std::nullopt));
            QVERIFY(writeNow(store, QStringLiteral("never written"), std::nullopt));
        }
        FileSecretStore reopened(path);
        QCOMPARE(readNow(reopened, QStringLiteral("kPassword")).value, QStringLiteral("p\"w\n"));
        const SecretStore::ReadResult empty = readNow(reopened, QStringLiteral("kPassword2"));
        QCOMPARE(empty.status, Status::Found);
        QCOMPARE(empty.value, QString());
        QCOMPARE(readNow(reopened, QStringLiteral("kCookie")).status, Status::Absent);
    }

    // The preferred store serves when its probe finds or misses; a failing probe hands every call to the
    // fallback. Calls made while the probe runs wait for it, in order.
    void fallbackChoosesByTheProbe_data()
    {
        QTest::addColumn<bool>("preferredAnswers");
        QTest::newRow("preferred answers") << true;
        QTest::newRow("preferred fails") << false;
    }
    void fallbackChoosesByTheProbe()
    {
        QFETCH(bool, preferredAnswers);
        auto *preferred = new FakeSecretStore;
        auto *fallback = new FakeSecretStore;
        // Held answers keep the probe open, so the three calls below must wait for it.
        preferred->setHoldAnswers(true);
        // In the "preferred fails" row every read of the preferred store fails, the probe
        // included.
        preferred->setReadsFail(!preferredAnswers);
        fallback->setValue(QStringLiteral("kCookie"), QStringLiteral("from the file"));
        FallbackSecretStore store{std::unique_ptr<SecretStore>(preferred), std::unique_ptr<SecretStore>(fallback)};

        QList<Status> reads;
        QList<bool> writes;
        store.write(QStringLiteral("kPassword"), QStringLiteral("one"), [&](bool ok) { writes.append(ok); });
        store.read(QStringLiteral("kCookie"), [&](const SecretStore::ReadResult &r) { reads.append(r.status); });
        store.write(QStringLiteral("kPassword"), QStringLiteral("two"), [&](bool ok) { writes.append(ok); });
        // No store is chosen until the probe answers, and the single read the preferred store has
        // received shows that none of the three calls was passed on.
        QCOMPARE(store.chosen(), nullptr);
        QCOMPARE(preferred->readCount(), 1);   // the probe only

        preferred->setHoldAnswers(false);
        // The probe's answer releases the queue. Both writes succeed and "two" ends as the value,
        // so the calls ran in the order they were made.
        QVERIFY(preferred->answerNext());
        SecretStore *const expected = preferredAnswers ? static_cast<SecretStore *>(preferred) : fallback;
        QCOMPARE(store.chosen(), expected);
        QCOMPARE(writes, (QList<bool>{true, true}));
        // The read goes to the chosen store: the preferred store has no kCookie and answers
        // Absent, while the fallback holds it and answers Found.
        QCOMPARE(reads, QList<Status>{preferredAnswers ? Status::Absent : Status::Found});
        FakeSecretStore *const chosen = preferredAnswers ? preferred : fallback;
        FakeSecretStore *const other = preferredAnswers ? fallback : preferred;
        QCOMPARE(chosen->value(QStringLiteral("kPassword")), QStringLiteral("two"));
        // The store that was not chosen received no writes.
        QVERIFY(other->landed().isEmpty());
    }

    // The keychain answers on a later turn of the event loop (here with an error: tests have no session bus),
    // never by running the loop inside the call.
    void keychainNeverRunsTheLoopInsideACall_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("read") << false;
        QTest::newRow("write") << true;
    }
    void keychainNeverRunsTheLoopInsideACall()
    {
        QFETCH(bool, write);
        KeychainSecretStore keychain(QStringLiteral("vehicleguard-test"), std::chrono::milliseconds(2000));
        QObject context;
        bool queuedRan = false;
        // Queued for a later turn, this marks whether the loop ran before the call below returned.
        QMetaObject::invokeMethod(&context, [&] { queuedRan = true; }, Qt::QueuedConnection);
        int answers = 0;
        bool ok = true;
        if (write) {
            keychain.write(QStringLiteral("kPassword"), QStringLiteral("pw"), [&](bool result) {
                ++answers;
                ok = result;
            });
        } else {
            keychain.read(QStringLiteral("kPassword"), [&](const SecretStore::ReadResult &result) {
                ++answers;
                // Any status other than Failed counts as ok; the test expects a failure here.
                ok = result.status != Status::Failed;
            });
        }
        QVERIFY(!queuedRan);
        QCOMPARE(answers, 0);
        // QTRY_COMPARE turns the event loop until the answer arrives.
        QTRY_COMPARE(answers, 1);
        QVERIFY(!ok);
    }
};

VG_TEST(SecretStoresTest)
#include "SecretStoresTest.moc"
