/*
 * Times the message screen against large stores: opening a 10,000-message conversation held among
 * 1,000,000 rows, a burst of 200 notifications, and repainting picture rows whose thumbnails are
 * cached. Each benchmark points DBManager at a file in its own temporary directory, fills it and
 * builds a Conversation on it. At the end it clears that database setting again. main sends the
 * config, data and cache directories into a temporary home and selects the offscreen platform
 * unless another is given, all before QApplication is created, then saves the login name and runs
 * the benchmarks.
 */
#include "ConversationModel.h"
#include "DBManager.h"
#include "HelperSettings.h"
#include "MessageInbox.h"
#include "MessageInfoVC.h"
#include "MessagePictures.h"
#include "MessageStoreFill.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "RootWindow.h"
#include "SettingsKeys.h"
#include "Singleton.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kUser = QStringLiteral("demo");
const QString kPeer = QStringLiteral("service");

// The conversation screen with the peer, shown in a window as the app shows it (offscreen).
struct Conversation
{
    Conversation(const QString &peer)
    {
        // The screen is given a row whose sender is the peer, then wrapped in a
        // NavigationController that becomes the window's root.
        screen = new MessageInfoVC;
        UserMessageList row;
        row.from = peer;
        screen->setCurrentRelativeUser(row);
        window.setRootViewController(new NavigationController(screen));
        window.makeKeyAndVisible();
        // Lets the window show and lay itself out before anything is measured.
        QApplication::processEvents();
    }

    // What the user waits for: the store read, the rows laid out and the list painted once.
    void openAndPaint(QImage &target)
    {
        screen->loadConversation();
        QListView *list = screen->tableView();
        QPainter painter(&target);
        list->viewport()->render(&painter);
    }

    RootWindow window;
    MessageInfoVC *screen = nullptr;
};

// A conversation of 10,000 text messages, both ways, in a store of 1,000,000 rows of many users and peers.
void BM_OpenConversationOf10000In1000000(benchmark::State &state)
{
    QTemporaryDir dir;
    DBManager::setDatabaseFile(dir.filePath(QStringLiteral("large.sqlite")));
    MessageStoreFill::fillMessages(*DBManager::createDataBase(), 1'000'000, kUser, kPeer);
    // The store is filled and closed before the screen exists, so the screen opens it itself.
    DBManager::closeDataBase();
    Conversation conversation(kPeer);
    QImage target(conversation.screen->tableView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // The argument picks what is timed: 1 the store read alone, 2 layout and paint alone, 0 the
    // whole open.
    const bool readOnly = state.range(0) == 1;
    const bool layOutOnly = state.range(0) == 2;
    // Read once, outside timing; the layout-only mode hands a copy of it to the model on every
    // iteration.
    const QList<UserMessageQuery> read = DBManager::selectUserMessageQueryByUserName(kUser, kPeer);
    QList<UserMessageQuery> held;
    for (auto _ : state) {
        if (layOutOnly) {
            // detach() forces the copy to own its data instead of sharing it with read. Timing is
            // paused so that copying 10,000 messages is not measured.
            state.PauseTiming();
            QList<UserMessageQuery> copy = read;
            copy.detach();
            state.ResumeTiming();
            ConversationModel &model = *conversation.screen->model();
            model.setMessages(std::move(copy), 3 * 568.0);
            conversation.screen->tableView()->scrollToBottom();
            QPainter painter(&target);
            conversation.screen->tableView()->viewport()->render(&painter);
        } else if (readOnly) {
            // Held until the next read, as the list holds the conversation it shows.
            QList<UserMessageQuery> messages = DBManager::selectUserMessageQueryByUserName(kUser, kPeer);
            benchmark::DoNotOptimize(messages.constData());
            // Moving into held frees the previous read here, inside the timed region.
            held = std::move(messages);
        } else {
            conversation.openAndPaint(target);
        }
    }
    // The read-only mode never fills the model, so the size check does not apply to it.
    if (conversation.screen->model()->messageCount() != 10'000 && !readOnly)
        state.SkipWithError("wrong conversation size");
    state.SetLabel(readOnly ? "store read alone" : layOutOnly ? "lay out and first paint alone" : "read, lay out, first paint");
    DBManager::setDatabaseFile(QString());
}
BENCHMARK(BM_OpenConversationOf10000In1000000)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 200 "ReceiveRemoteNotification" posted in one turn of the event loop (a fetch of 200 messages): the open
// conversation reads the store once.
void BM_NotificationBurstOn10000(benchmark::State &state)
{
    QTemporaryDir dir;
    DBManager::setDatabaseFile(dir.filePath(QStringLiteral("burst.sqlite")));
    MessageStoreFill::fillMessages(*DBManager::createDataBase(), 1'000'000, kUser, kPeer);
    Conversation conversation(kPeer);
    for (auto _ : state) {
        // Waits until the screen has loaded again after the 200 posts. processEvents drains the
        // posted notifications in between.
        const int loads = conversation.screen->loadCount();
        for (int i = 0; i < 200; ++i)
            NotificationCenter::defaultCenter().post(QStringLiteral("ReceiveRemoteNotification"));
        while (conversation.screen->loadCount() == loads)
            QApplication::processEvents();
    }
    DBManager::setDatabaseFile(QString());
}
BENCHMARK(BM_NotificationBurstOn10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

QByteArray photo(int seed)
{
    // The background hue depends on seed (seed * 37 mod 360) and the 40 rectangles are shifted by
    // seed * 13, so each seed yields a different picture, saved as JPEG at quality 85.
    QImage picture(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor::fromHsv(seed * 37 % 360, 120, 220));
    for (int i = 0; i < 40; ++i)
        painter.fillRect(QRect((i * 97 + seed * 13) % 1500, (i * 61) % 1100, 100, 90), QColor::fromHsv(i * 9 % 360, 200, 160));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 85);
    return jpeg;
}

// A screenful of picture rows (photos of 1600 x 1200) painted once their thumbnails are in the cache.
void BM_PaintPictureRowsFromCache(benchmark::State &state)
{
    QTemporaryDir dir;
    DBManager::setDatabaseFile(dir.filePath(QStringLiteral("pictures.sqlite")));
    Singleton::shared().setMessagePath(dir.filePath(QStringLiteral("message")));
    Singleton::shared().initOthers();
    const QString peer = QStringLiteral("dealer");
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    // Thirty picture messages 61 s apart, starting an hour ago. Odd i is sent by the user, even i
    // by the peer. Each file is written before its message is stored.
    for (int i = 0; i < 30; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        Singleton::shared().writeMessageFileName(name, photo(i));
        UserMessageQuery m;
        m.id_ = QStringLiteral("p%1").arg(i);
        m.userName = kUser;
        m.from = i % 2 ? kUser : peer;
        m.to = i % 2 ? peer : kUser;
        m.fromIconName = QStringLiteral("icon02.png");
        m.msgType = 4;
        m.url = QStringLiteral("http://127.0.0.1:1/MessageFiles/") + name;
        m.createTime = start.addSecs(i * 61);
        MessageInbox::storeMessage(m);
    }
    Conversation conversation(peer);
    conversation.screen->loadConversation();
    QListView *list = conversation.screen->tableView();
    QImage target(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    {
        // The first paint asks for the thumbnails; wait until the worker threads have made them.
        QPainter painter(&target);
        list->viewport()->render(&painter);
    }
    QElapsedTimer waited;
    waited.start();
    const ConversationModel &model = *conversation.screen->model();
    // Scans every row and asks the pictures object, by the file name (the URL's last path
    // segment), whether that thumbnail is still being made.
    const auto loading = [&] {
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString url = model.frame(row).message()->url.toString();
            if (conversation.screen->pictures().isLoading(url.section(QLatin1Char('/'), -1)))
                return true;
        }
        return false;
    };
    // Waits at most 20 s, so a thumbnail that never finishes cannot hang the run.
    while (loading() && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Rows shown: the row at the viewport's bottom edge minus the row at its top, plus one. For
    // example, rows 22 to 29 give 8.
    state.counters["rows"] = double(list->indexAt(QPoint(10, list->viewport()->height() - 1)).row()
                                    - list->indexAt(QPoint(10, 1)).row() + 1);
    for (auto _ : state) {
        QPainter painter(&target);
        list->viewport()->render(&painter);
    }
    DBManager::setDatabaseFile(QString());
}
BENCHMARK(BM_PaintPictureRowsFromCache)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // Set before QApplication exists, so settings, data and caches from these runs stay inside the
    // temporary home.
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("VG_SECRET_STORE", "file");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Saves kUser under SettingsKeys::kLoginName2 before any benchmark runs.
    Helper::saveSettingValue(kUser, SettingsKeys::kLoginName2);

    // Called after QApplication, which takes the Qt options it knows out of argc and argv first.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
