/*
 * Benchmarks the message store on SQLite files in temporary folders. One benchmark stores a fetch
 * of 1,000 messages, with and without a DBManager::Batch. The other reads one conversation from a
 * million-row table. Each benchmark points DBManager at its own file and sets an empty file name
 * at its end. main sets the config and data folders and the file secret store before the
 * QCoreApplication, and saves the user's name before any benchmark runs.
 */
#include "DBManager.h"
#include "HelperSettings.h"
#include "MessageStoreFill.h"
#include "LocalDates.h"
#include "SettingsKeys.h"
#include "SqliteDatabase.h"
#include "StoreSchema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

namespace {

const QString kUser = QStringLiteral("demo");
const QString kPeer = QStringLiteral("service");

// The id, context text and create time derive from the number; times step 7 s, so number 1000 is
// 7000 s after the start of 2024-01-01.
UserMessageQuery message(qint64 number, const QString &owner, const QString &from, const QString &to)
{
    UserMessageQuery m;
    m.id_ = QStringLiteral("msg-%1").arg(number);
    m.userName = owner;
    m.from = from;
    m.to = to;
    m.fromIconName = QStringLiteral("icon02.png");
    m.toIconName = QStringLiteral("icon02.png");
    m.msgType = 1;
    m.url = QStringLiteral("http://127.0.0.1/files/") + m.id_.toString();
    m.title = QStringLiteral("Alarm");
    m.context = QStringLiteral("Vibration alarm of device 8800112233 at Main Street %1").arg(number);
    m.desc = QStringLiteral("desc");
    m.contextData = QStringLiteral("{\"lat\":22.5,\"lng\":114.0}");
    m.createTime = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(number * 7);
    return m;
}

// A fetch of 1,000 waiting messages from 20 senders, stored as the message tab stores each one: the message,
// then its conversation row. Argument 1: inside one DBManager::Batch; 0: each call on its own.
void BM_StoreFetchOf1000Messages(benchmark::State &state)
{
    QTemporaryDir dir;
    DBManager::setDatabaseFile(dir.filePath(QStringLiteral("fetch.sqlite")));
    DBManager::createDataBase();
    const bool batched = state.range(0) != 0;
    // The counter keeps counting across iterations, so ids never repeat within a run, and next %
    // 20 spreads senders over peer0 to peer19.
    qint64 next = 0;
    std::vector<UserMessageQuery> fetch;
    for (auto _ : state) {
        // Building the messages is excluded from the timing.
        state.PauseTiming();   // reading the answer is not part of storing it
        fetch.clear();
        for (int i = 0; i < 1000; ++i, ++next)
            fetch.push_back(message(next, kUser, QStringLiteral("peer%1").arg(next % 20), kUser));
        state.ResumeTiming();

        // When batched, the Batch lives to the end of the iteration, so all 2,000 store calls fall
        // inside it and its end is timed too.
        std::optional<DBManager::Batch> batch;
        if (batched)
            batch.emplace();
        for (const UserMessageQuery &m : fetch) {
            // Each message is stored, then its conversation row. A failure flags the run, but the
            // remaining messages of the iteration are still stored.
            if (!DBManager::saveOrUpdataUserMessageQuery(m) || !DBManager::saveOrUpdataUserMessageList(m))
                state.SkipWithError("store failed");
        }
    }
    // The empty name is set before the temporary folder and its file are removed at the end of
    // scope.
    DBManager::setDatabaseFile(QString());
}
// Each variant runs for at least 2 s.
BENCHMARK(BM_StoreFetchOf1000Messages)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A conversation of 10,000 messages, both ways, in a table of 1,000,000 rows of many users and peers.
void BM_OpenConversationOf10000In1000000(benchmark::State &state)
{
    QTemporaryDir dir;
    DBManager::setDatabaseFile(dir.filePath(QStringLiteral("large.sqlite")));
    // The fill goes through the handle createDataBase returns, and the conversation of kUser with
    // kPeer is expected to hold 10,000 rows.
    MessageStoreFill::fillMessages(*DBManager::createDataBase(), 1'000'000, kUser, kPeer);
    DBManager::closeDataBase();   // opened again as at a launch
    for (auto _ : state) {
        const QList<UserMessageQuery> conversation = DBManager::selectUserMessageQueryByUserName(kUser, kPeer);
        // Any other count flags the run as failed.
        if (conversation.size() != 10'000)
            state.SkipWithError("wrong conversation size");
        benchmark::DoNotOptimize(conversation.constData());
    }
    DBManager::setDatabaseFile(QString());
}
BENCHMARK(BM_OpenConversationOf10000In1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // These variables are set before the application object and before any settings or store use;
    // the folder is removed when main returns.
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("VG_SECRET_STORE", "file");
    QCoreApplication app(argc, argv);
    // Saves kUser under SettingsKeys::kLoginName2 before any benchmark stores messages.
    Helper::saveSettingValue(kUser, SettingsKeys::kLoginName2);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
