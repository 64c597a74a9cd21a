/*
 * Tests a cache that holds secret values in memory and forwards reads and writes to a pluggable
 * store. In the fake store, answers can be held back, released one or all at a time, or made to
 * fail. That lets each test check write ordering, that no cache call runs the event loop, and that
 * a load reports once per set of keys. It also checks that failed reads and writes are tried again
 * and that late answers after the cache or a caller's context is gone have no effect. One test
 * checks what the file store leaves on disk, and a log capture checks what a failed write prints.
 */
#include "FakeSecretStore.h"
#include "FileSecretStore.h"
#include "SecretCache.h"
#include "TestRegistry.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

const QString kKey = QStringLiteral("kPassword");
const QString kOther = QStringLiteral("kCookie");

// A cache over a fake store the test keeps a hand on.
struct FakeCache
{
    // The cache below takes ownership of this store, so the raw pointer is only valid while cache
    // lives. Members initialise in declaration order, so the store exists before the cache
    // receives it.
    FakeSecretStore *store = new FakeSecretStore;
    SecretCache cache{std::unique_ptr<SecretStore>(store)};
};

// Every log line while it lives, every category switched on.
struct LogCapture
{
    // Static because the message handler is a capture-less lambda converted to a plain function
    // pointer, which can only reach static state.
    static inline QStringList lines;
    QtMessageHandler previous;

    LogCapture()
    {
        lines.clear();
        // Enables every level of every category under the vg prefix, so debug and info lines reach
        // the handler too, not only warnings.
        QLoggingCategory::setFilterRules(QStringLiteral("vg.*=true"));
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            lines.append(text);
        });
    }
    ~LogCapture()
    {
        // On scope exit, restores the previous handler and clears the filter rules, so later tests
        // log as they did before.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QString all() const { return lines.join(QLatin1Char('\n')); }
};

} // namespace

class SecretCacheTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The store answers later: the value is in memory at once, and of three quick changes the last one stands
    // in the store, never overtaken by an earlier one.
    void quickChangesLandInOrder()
    {
        FakeCache fake;
        // While answers are held, each call the fake receives waits until answerNext or answerAll
        // releases it.
        fake.store->setHoldAnswers(true);
        QSignalSpy settled(&fake.cache, &SecretCache::writesSettled);
        fake.cache.write(kKey, QStringLiteral("one"));
        fake.cache.write(kOther, QStringLiteral("cookie"));
        fake.cache.write(kKey, QStringLiteral("two"));
        fake.cache.write(kKey, QStringLiteral("three"));
        QCOMPARE(fake.cache.value(kKey), QStringLiteral("three"));
        // Only the first write has reached the store. The landed list then starts with one, ends
        // with three and lacks two, because the later values wait in the cache and two is replaced
        // before it is sent.
        QCOMPARE(fake.store->heldCalls(), 1);   // one write on its way at a time

        fake.store->answerAll();
        QCOMPARE(fake.store->value(kKey), QStringLiteral("three"));
        QCOMPARE(fake.store->value(kOther), QStringLiteral("cookie"));
        const QList<FakeSecretStore::Change> landed = fake.store->landed();
        QCOMPARE(landed.first(), FakeSecretStore::Change(kKey, QStringLiteral("one")));
        QCOMPARE(landed.last(), FakeSecretStore::Change(kKey, QStringLiteral("three")));
        QVERIFY(!landed.contains(FakeSecretStore::Change(kKey, QStringLiteral("two"))));
        QCOMPARE(fake.cache.pendingWrites(), 0);
        // writesSettled fires once, when nothing is left pending, not once per write that lands.
        QCOMPARE(settled.size(), 1);
    }

    void quickChangesEndWithTheLastOnDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("secrets.json"));
        {
            // Leaving the scope destroys the cache. The file afterwards holds only the last value
            // of kKey, and removing kOther, which was never stored, leaves no entry for it.
            SecretCache cache(std::make_unique<FileSecretStore>(path));
            for (const char *value : {"one", "two", "three"})
                cache.write(kKey, QString::fromLatin1(value));
            cache.write(kOther, std::nullopt);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object(), (QJsonObject{{kKey, QStringLiteral("three")}}));
    }

    // Nothing queued on the event loop runs inside a call: the store's answers arrive on later turns.
    void noCallRunsTheEventLoop_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("load") << "load";
        QTest::newRow("read") << "read";
        QTest::newRow("write") << "write";
        QTest::newRow("remove") << "remove";
    }
    void noCallRunsTheEventLoop()
    {
        QFETCH(QString, call);
        FakeCache fake;
        fake.store->setHoldAnswers(true);
        fake.store->setValue(kKey, QStringLiteral("stored"));
        QObject context;
        bool queuedRan = false;
        // Queued for a later loop turn; if any cache call below ran the loop, queuedRan would
        // already be true at the check after it.
        QMetaObject::invokeMethod(&context, [&] { queuedRan = true; }, Qt::QueuedConnection);
        // A store that answers on a later turn of the loop, as a keychain does.
        QTimer::singleShot(0, &context, [&] {
            // Holding is turned off before the release, so any call the store receives from now on
            // answers at once.
            fake.store->setHoldAnswers(false);
            fake.store->answerAll();
        });

        bool loaded = false;
        if (call == QLatin1String("load"))
            fake.cache.load({kKey, kOther}, &context, [&](bool) { loaded = true; });
        else if (call == QLatin1String("read"))
            QCOMPARE(fake.cache.value(kKey), std::nullopt);
        else if (call == QLatin1String("write"))
            fake.cache.write(kKey, QStringLiteral("new"));
        else
            fake.cache.write(kKey, std::nullopt);
        // Neither the queued lambda nor the load callback may have run yet: each of the four calls
        // must return without turning the loop.
        QVERIFY(!queuedRan);
        QVERIFY(!loaded);

        // The QTRY waits turn the loop, which fires the timer that releases the held answers.
        QTRY_VERIFY(queuedRan);
        QTRY_COMPARE(fake.store->heldCalls(), 0);
        if (call == QLatin1String("load"))
            QVERIFY(loaded);
        // A write or removal outranks the stored value in both the cache and the store, while load
        // and read leave "stored".
        const std::optional<QString> expected = call == QLatin1String("write")    ? QStringLiteral("new")
                                                : call == QLatin1String("remove") ? std::optional<QString>()
                                                                                  : QStringLiteral("stored");
        QCOMPARE(fake.cache.value(kKey), expected);
        QCOMPARE(fake.store->value(kKey), expected);
    }

    // A load finishes when every key has answered; keys already in memory are not read again.
    void loadReadsEachKeyOnce()
    {
        FakeCache fake;
        fake.store->setValue(kKey, QStringLiteral("pw"));
        // The value is set before holding, so the held read will find it.
        fake.store->setHoldAnswers(true);
        QObject context;
        QList<bool> results;
        fake.cache.load({kKey, kOther}, &context, [&](bool complete) { results.append(complete); });
        QCOMPARE(fake.cache.state(kKey), SecretCache::State::Reading);
        // The first answer covers kKey only, so no result arrives yet. The second answers kOther
        // as absent, and the callback then gets true exactly once.
        QVERIFY(fake.store->answerNext());
        QVERIFY(results.isEmpty());
        QVERIFY(fake.store->answerNext());
        QCOMPARE(results, QList<bool>{true});
        QCOMPARE(fake.cache.state(kKey), SecretCache::State::Present);
        QCOMPARE(fake.cache.state(kOther), SecretCache::State::Absent);

        // Already in memory: answered before the call returns, without asking the store.
        fake.cache.load({kKey, kOther}, &context, [&](bool complete) { results.append(complete); });
        QCOMPARE(results, (QList<bool>{true, true}));
        QCOMPARE(fake.cache.value(kKey), QStringLiteral("pw"));
        // Two reads, one per key from the first load; the second load was served from the Present
        // and Absent entries in memory.
        QCOMPARE(fake.store->readCount(), 2);
    }

    void loadOfAGoneContextStaysSilent()
    {
        FakeCache fake;
        fake.store->setHoldAnswers(true);
        auto context = std::make_unique<QObject>();
        bool called = false;
        fake.cache.load({kKey}, context.get(), [&](bool) { called = true; });
        // The context dies before the answer. The answer still reaches the cache, so kKey ends
        // Absent because the store has no value, but the callback tied to the dead context is
        // dropped.
        context.reset();
        fake.store->answerAll();
        QVERIFY(!called);
        QCOMPARE(fake.cache.state(kKey), SecretCache::State::Absent);
    }

    // A failed read is not taken for "absent": the load says so, and the next use reads again.
    void failedReadIsReadAgain_data()
    {
        QTest::addColumn<bool>("byLoad");
        QTest::newRow("next load") << true;
        QTest::newRow("next read") << false;
    }
    void failedReadIsReadAgain()
    {
        QFETCH(bool, byLoad);
        FakeCache fake;
        fake.store->setValue(kKey, QStringLiteral("pw"));
        fake.store->setReadsFail(true);
        QObject context;
        QList<bool> results;
        // The warning must name the key, and QTest fails the test if an ignored message never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read.*kPassword")));
        fake.cache.load({kKey}, &context, [&](bool complete) { results.append(complete); });
        // Reads are not held here, so the callback has already run with false, and the key is
        // marked Failed rather than Absent.
        QCOMPARE(results, QList<bool>{false});
        QCOMPARE(fake.cache.state(kKey), SecretCache::State::Failed);

        fake.store->setReadsFail(false);
        if (byLoad) {
            fake.cache.load({kKey}, &context, [&](bool complete) { results.append(complete); });
            QCOMPARE(results, (QList<bool>{false, true}));
        }
        // In the "next read" row, value() itself starts the second read, which answers at once. In
        // the "next load" row the load did it, so both rows count two reads.
        QCOMPARE(fake.cache.value(kKey), QStringLiteral("pw"));
        QCOMPARE(fake.cache.state(kKey), SecretCache::State::Present);
        QCOMPARE(fake.store->readCount(), 2);
    }

    // A read that set out before a change answers with the old value: the change stands.
    void readOlderThanAChangeIsDropped()
    {
        FakeCache fake;
        fake.store->setValue(kKey, QStringLiteral("old"));
        fake.store->setHoldAnswers(true);
        // This value() call starts a read of "old" that stays held while the write below goes
        // ahead.
        QCOMPARE(fake.cache.value(kKey), std::nullopt);
        fake.cache.write(kKey, QStringLiteral("new"));
        QVERIFY(fake.store->answerNext());   // the read
        // The older read's answer arrives after the local change, so the cache keeps "new".
        QCOMPARE(fake.cache.value(kKey), QStringLiteral("new"));
        fake.store->answerAll();
        QCOMPARE(fake.store->value(kKey), QStringLiteral("new"));
    }

    // A failed write is logged without its value, kept, and sent again before the next change.
    void failedWriteIsSentAgain_data()
    {
        QTest::addColumn<QString>("nextKey");
        QTest::addColumn<QList<FakeSecretStore::Change>>("landed");
        // With another key, the kept failed write is sent first and then the new one. With the
        // same key, the kept value is replaced and only the newest lands.
        QTest::newRow("next change of another key")
            << kOther
            << QList<FakeSecretStore::Change>{{kKey, QStringLiteral("s3cret-1")}, {kOther, QStringLiteral("next")}};
        QTest::newRow("next change of the same key") << kKey
                                                      << QList<FakeSecretStore::Change>{{kKey, QStringLiteral("next")}};
    }
    void failedWriteIsSentAgain()
    {
        QFETCH(QString, nextKey);
        QFETCH(QList<FakeSecretStore::Change>, landed);
        FakeCache fake;
        QSignalSpy failed(&fake.cache, &SecretCache::writeFailed);
        fake.store->setWritesFail(true);
        {
            // The capture covers only the failing write, so the checks below see just its log
            // lines.
            LogCapture log;
            fake.cache.write(kKey, QStringLiteral("s3cret-1"));
            QVERIFY(log.all().contains(QLatin1String("could not be stored")));
            QVERIFY(log.all().contains(kKey));
            // The log must name the key and must not contain any part of the value.
            QVERIFY(!log.all().contains(QLatin1String("s3cret")));
        }
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), kKey);
        // The failed write stays pending, and memory keeps the value that could not be stored.
        QCOMPARE(fake.cache.pendingWrites(), 1);
        QCOMPARE(fake.cache.value(kKey), QStringLiteral("s3cret-1"));

        fake.store->setWritesFail(false);
        // With writes working again, this change first sends the kept write, as the expected
        // landed list for each row shows.
        fake.cache.write(nextKey, QStringLiteral("next"));
        QCOMPARE(fake.store->landed(), landed);
        QCOMPARE(fake.cache.pendingWrites(), 0);
    }

    void failedWriteIsSentAgainOnRequest()
    {
        FakeCache fake;
        fake.store->setWritesFail(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be stored")));
        // A removal that fails is kept pending just like a value.
        fake.cache.write(kKey, std::nullopt);
        fake.store->setWritesFail(false);
        QSignalSpy settled(&fake.cache, &SecretCache::writesSettled);
        // retryWrites sends kept writes without a new change, and writesSettled fires once when
        // they have landed.
        fake.cache.retryWrites();
        QCOMPARE(settled.size(), 1);
        QCOMPARE(fake.store->landed(), (QList<FakeSecretStore::Change>{{kKey, std::nullopt}}));
    }

    // Answers that come after the cache is gone touch nothing.
    void destroyedWithWorkOnItsWay()
    {
        auto *store = new FakeSecretStore;
        store->setHoldAnswers(true);
        auto cache = std::make_unique<SecretCache>(std::unique_ptr<SecretStore>(store));
        QObject context;
        // QFAIL inside the callback fails the test if this load ever finishes after the cache is
        // gone.
        cache->load({kKey}, &context, [](bool) { QFAIL("a load of a destroyed cache finished"); });
        cache->write(kKey, QStringLiteral("x"));
        // Destroying the cache with one write still held logs the number of changes still pending,
        // here 1, and the dollar sign anchors that count at the end of the line.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("secret changes lost with the store: 1$")));
        cache.reset();
    }
};

VG_TEST(SecretCacheTest)
#include "SecretCacheTest.moc"
