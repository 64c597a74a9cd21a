/*
 * Tests how the conversation screens get and show message files: picture thumbnails through
 * MessagePictures and MessageFileFetcher, voices fetched on a tap and played through
 * VoicePlayback, and the painting and tap areas of MessageCell. A file is read from the local
 * folder through Singleton::shared() when it is there; otherwise it is fetched with a POST under
 * MessageFiles/ that carries the session cookie, and only a usable answer is written to the
 * folder. serverFile has the simulator serve a message with a file, and ConversationOnScreen
 * stores messages before opening a MessageInfoVC for the peer. VoiceConversation adds one voice
 * and a tap that waits for the voice's fetch to end.
 */
#include "MessagesFixture.h"

#include "ConversationModel.h"
#include "FakeVoicePlayer.h"
#include "FaultRows.h"
#include "MessageCell.h"
#include "MessageFileFetcher.h"
#include "MessageFileRules.h"
#include "MessageInfoVC.h"
#include "MessagePictures.h"
#include "ScreenHost.h"
#include "TestRegistry.h"
#include "VoicePlayback.h"

#include <QBuffer>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using namespace MessagesTest;

namespace {

const QString kUser = QStringLiteral("demo");
const QString kPeer = QStringLiteral("dealer");
// Path prefix of file addresses; the tests count the simulator's requests under it.
const QString kFiles = QStringLiteral("MessageFiles/");

// Encodes a solid picture of the given size as PNG, so tests can check thumbnail sizes and the
// stored bytes.
QByteArray pngOf(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// A voice file as a recorder writes it: binary from its header on.
const QByteArray kVoice = QByteArrayLiteral("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00");

// The conversation with the peer on screen, as the message tab opens it, after stored reached the store.
struct ConversationOnScreen
{
    explicit ConversationOnScreen(const QList<UserMessageQuery> &stored = {})
    {
        // Messages are stored before the screen is made, so it finds them when it opens.
        for (const UserMessageQuery &message : stored)
            QVERIFY(MessageInbox::storeMessage(message));
        conversation = new MessageInfoVC;
        UserMessageList row;
        row.from = kPeer;
        // Only the peer is set: it is what selects the conversation.
        conversation->setCurrentRelativeUser(row);
        host.open(conversation);
    }

    ScreenHost host;
    MessageInfoVC *conversation = nullptr;
};

// The peer's voice of address url alone in the conversation; tap() plays it as a finger on its bubble does.
struct VoiceConversation : ConversationOnScreen
{
    explicit VoiceConversation(const QString &url)
        : ConversationOnScreen(
              {MessagesFixture::message(QStringLiteral("v"), kPeer, kUser, 5, QDateTime::currentDateTime(), {}, url)})
    {
        // QTRY because the model fills only after the screen has opened.
        QTRY_COMPARE(conversation->model()->rowCount(), 1);
    }

    // The tap, and the voice's fetch to its end.
    void tap(const QString &name)
    {
        // Acts as a tap on row 0's content; the fetch must be under way at once, and the wait
        // allows it 5 s to end.
        conversation->doContentBtn(0);
        QVERIFY(MessageFileFetcher::shared().isFetching(name));
        QTRY_VERIFY_WITH_TIMEOUT(!MessageFileFetcher::shared().isFetching(name), 5000);
    }
};

} // namespace

class MessageCellTest : public QObject
{
    Q_OBJECT

    // A file the simulator serves for the demo user: its name and address.
    static std::pair<QString, QString> serverFile(MessagesFixture &f, int type, const QByteArray &bytes)
    {
        MessageOperations::Message m;
        m.from = kPeer;
        m.msgType = type;
        m.file = bytes;
        // Type 4 is a picture and gets a png name; any other type gets a wav name.
        m.fileSuffix = type == 4 ? QStringLiteral("png") : QStringLiteral("wav");
        // The file's name is the id queueMessage returns plus the suffix, and its address comes
        // from the fixture.
        const QString name = MessageOperations::queueMessage(f.sim(), kUser, m) + u'.' + m.fileSuffix;
        return {name, f.fileUrl(name)};
    }

private Q_SLOTS:
    void storedPictureIsReadWithoutRequest()
    {
        MessagesFixture f;
        const QByteArray png = pngOf(30, 60);
        // The picture is in the folder beforehand, so no fetch is needed.
        QVERIFY(Singleton::shared().writeMessageFileName(QStringLiteral("stored.png"), png));
        MessageFileFetcher fetcher;
        MessagePictures pictures(fetcher);
        pictures.setPixelRatio(2);
        QSignalSpy ready(&pictures, &MessagePictures::thumbnailReady);
        // The first call returns no picture: the thumbnail is made off the call and announced by
        // thumbnailReady.
        QVERIFY(!pictures.thumbnail(QStringLiteral("stored.png"), f.fileUrl(QStringLiteral("stored.png"))));
        QVERIFY(ready.wait());
        // Once made, the thumbnail comes back even with an empty address.
        const std::optional<QImage> thumbnail = pictures.thumbnail(QStringLiteral("stored.png"), QString());
        QVERIFY(thumbnail);
        // Upright, not turned: the longer side 40 points at the pixel ratio.
        QCOMPARE(thumbnail->deviceIndependentSize(), QSizeF(20, 40));
        QCOMPARE(thumbnail->size(), QSize(40, 80));
        QVERIFY(f.requestsTo(kFiles).isEmpty());
    }

    void missingPictureIsFetchedOnceWithTheCookieAndKept()
    {
        MessagesFixture f;
        const QByteArray png = pngOf(80, 40);
        const auto [name, url] = serverFile(f, 4, png);
        MessageFileFetcher fetcher;
        MessagePictures pictures(fetcher);
        pictures.setPixelRatio(1);
        QSignalSpy ready(&pictures, &MessagePictures::thumbnailReady);
        QVERIFY(!pictures.thumbnail(name, url));
        // A second call while the name is in flight starts no second fetch.
        QVERIFY(!pictures.thumbnail(name, url));   // one fetch per name in flight
        QVERIFY(ready.wait());
        const QList<RecordedRequest> fetches = f.requestsTo(kFiles);
        QCOMPARE(fetches.size(), 1);
        QCOMPARE(fetches.first().method, QByteArray("POST"));
        QCOMPARE(QString::fromUtf8(fetches.first().header("Cookie")), f.session.cookie());
        QCOMPARE(Singleton::shared().readMessageFile(name), std::optional<QByteArray>(png));
        // 80 by 40 at ratio 1 gives 40 by 20 pixels.
        QCOMPARE(pictures.thumbnail(name, url)->size(), QSize(40, 20));
    }

    void unusableFileIsNotKept_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("picture: HTML page with 200") << 4 << SimFault::html();
        QTest::newRow("picture: empty 200") << 4 << SimFault::empty();
        // 21 << 20 bytes is 21 MB, over the 20 MB the row name gives.
        QTest::newRow("picture: over 20 MB") << 4 << SimFault::oversize(21LL << 20);
        QTest::newRow("picture: status 500") << 4 << SimFault::status(500);
        QTest::newRow("picture: dropped") << 4 << SimFault::drop();
        QTest::newRow("voice: HTML page with 200") << 5 << SimFault::html();
        QTest::newRow("voice: empty 200") << 5 << SimFault::empty();
        QTest::newRow("voice: text page") << 5 << SimFault::nonJson();
        QTest::newRow("voice: over 20 MB") << 5 << SimFault::oversize(21LL << 20);
        QTest::newRow("voice: no answer") << 5 << SimFault::noAnswer();
    }

    void unusableFileIsNotKept()
    {
        QFETCH(int, type);
        QFETCH(SimFault, fault);
        MessagesFixture f;
        // The short deadline makes "no answer" end within the test's waits.
        ServiceClient::sharedClient().setTransferTimeouts(kFaultDeadlineMs, ServiceClient::kTraceTransferTimeoutMs);
        const auto [name, url] = serverFile(f, type, type == 4 ? pngOf(10, 10) : kVoice);
        f.sim().scriptFault(kFiles, fault);
        if (type == 4) {
            MessageFileFetcher fetcher;
            MessagePictures pictures(fetcher);
            QSignalSpy failed(&pictures, &MessagePictures::thumbnailFailed);
            QVERIFY(!pictures.thumbnail(name, url));
            QVERIFY(failed.wait(5000));
            // The failure is remembered by name, so the next call does not fetch again.
            QVERIFY(pictures.hasFailed(name));
            QVERIFY(!f.requestsTo(kFiles).isEmpty());
            QVERIFY(!pictures.thumbnail(name, url));   // not tried again until the conversation reloads
            QVERIFY(!fetcher.isFetching(name));
        } else {
            // The conversation decides what a fetched voice is worth: a tap on the bubble fetches it.
            VoiceConversation voice(url);
            voice.tap(name);
            QCOMPARE(f.requestsTo(kFiles).size(), 1);
            // The voice came back unusable, so no player was made.
            QVERIFY(!Singleton::shared().player());
        }
        // Whatever the fault, nothing is written to the folder.
        QVERIFY(!f.hasFile(name));
    }

    void usableVoiceIsKeptAndPlayed()
    {
        MessagesFixture f;
        const auto [name, url] = serverFile(f, 5, kVoice);
        VoiceConversation voice(url);
        voice.tap(name);
        // The fetched voice is kept byte for byte and played from those bytes.
        QCOMPARE(Singleton::shared().readMessageFile(name), std::optional<QByteArray>(kVoice));
        auto *player = qobject_cast<FakeVoicePlayer *>(Singleton::shared().player());
        QVERIFY(player);
        QCOMPARE(player->data, kVoice);
        QVERIFY(player->isPlaying());
        // Played again from the folder: no second request.
        player->finish();
        voice.conversation->doContentBtn(0);
        QVERIFY(!MessageFileFetcher::shared().isFetching(name));
        QCOMPARE(f.requestsTo(kFiles).size(), 1);
    }

    void addressesThatAreNotFetched_data()
    {
        QTest::addColumn<QString>("url");
        // An own picture is known by its id and an own voice by a local file address: neither is
        // fetched; the last two rows give no name or a refused one.
        QTest::newRow("own picture: its id") << QStringLiteral("3F2A9C1E-0000-4000-8000-000000000001");
        QTest::newRow("own voice: a file address") << QStringLiteral("file:///tmp/voice-1");
        QTest::newRow("refused name") << QStringLiteral("MessageFiles/..");
        QTest::newRow("no name") << QStringLiteral("MessageFiles/");
    }

    void addressesThatAreNotFetched()
    {
        QFETCH(QString, url);
        MessagesFixture f;
        // Rows under MessageFiles/ become addresses on the simulator; the others are used as they
        // stand.
        const QString address = url.startsWith(kFiles) ? f.fileUrl(url.mid(kFiles.size())) : url;
        UserMessageQuery m = MessagesFixture::message(QStringLiteral("x"), kUser, kPeer, 4, QDateTime::currentDateTime(), {}, address);
        MessageFileFetcher fetcher;
        MessagePictures pictures(fetcher);
        QSignalSpy failed(&pictures, &MessagePictures::thumbnailFailed);
        // When the rules give no name nothing is asked; when they do, the thumbnail fails without
        // a request.
        if (const std::optional<QString> name = MessageFileRules::fileName(m)) {
            QVERIFY(!pictures.thumbnail(*name, address));
            QTRY_COMPARE(failed.size(), 1);
        }
        QCOMPARE(f.requestsTo(kFiles).size(), 0);
        // Nothing is written to the folder in any row.
        QVERIFY(QDir(f.folder).isEmpty());
    }

    void voicesPlayOneAtATimeWithFrames()
    {
        MessagesFixture f;
        // Both voices are already in the folder: v1 is the peer's, with a server address; v2 is
        // the user's own, with a file address into the folder.
        QVERIFY(Singleton::shared().writeMessageFileName(QStringLiteral("v1.wav"), "RIFF first voice"));
        QVERIFY(Singleton::shared().writeMessageFileName(QStringLiteral("v2.wav"), "RIFF second voice"));
        QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("v1"), kPeer, kUser, 5, kMorning, {},
                                                                   f.fileUrl(QStringLiteral("v1.wav")))));
        QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("v2"), kUser, kPeer, 5, kMorning.addSecs(10), {},
                                                                   QStringLiteral("file://") + f.folder + QStringLiteral("/v2.wav"))));
        ConversationOnScreen shown;
        MessageInfoVC *conversation = shown.conversation;
        QTRY_COMPARE(conversation->model()->rowCount(), 2);
        VoicePlayback &playback = conversation->playback();
        // Stopped so the frames move only when nextFrame is called.
        playback.frameTimer().stop();

        // A tap inside the peer's bubble plays it from the folder: no request.
        QListView *list = conversation->tableView();
        const QRect rowRect = list->visualRect(conversation->model()->index(0));
        // The bubble's rect is relative to its row, so the row's top-left turns it into a viewport
        // point.
        const QPoint inBubble = conversation->model()->frame(0).contentF().center().toPoint() + rowRect.topLeft();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, inBubble);
        auto *first = qobject_cast<FakeVoicePlayer *>(Singleton::shared().player());
        QVERIFY(first);
        QCOMPARE(first->data, QByteArray("RIFF first voice"));
        QVERIFY(f.requestsTo(kFiles).isEmpty());

        // The playing peer voice cycles sound1, sound2, sound3 and then sound1 again.
        QStringList frames{playback.iconName(QStringLiteral("v1"), false)};
        for (int i = 0; i < 3; ++i) {
            playback.nextFrame();
            frames.append(playback.iconName(QStringLiteral("v1"), false));
        }
        QCOMPARE(frames, (QStringList{QStringLiteral("sound1"), QStringLiteral("sound2"), QStringLiteral("sound3"),
                                      QStringLiteral("sound1")}));
        // An own voice at rest shows sound6 while the peer's voice plays.
        QCOMPARE(playback.iconName(QStringLiteral("v2"), true), QStringLiteral("sound6"));   // only the playing row moves

        // The own voice: the first stops and rests, the second animates from sound4.
        QPointer<FakeVoicePlayer> stopped = first;
        // Tapping the own voice stops the first: the peer's voice rests at sound3 and the own one
        // starts at sound4.
        conversation->doContentBtn(1);
        QVERIFY(!stopped || !stopped->isPlaying());
        QCOMPARE(playback.iconName(QStringLiteral("v1"), false), QStringLiteral("sound3"));
        QCOMPARE(playback.iconName(QStringLiteral("v2"), true), QStringLiteral("sound4"));
        auto *second = qobject_cast<FakeVoicePlayer *>(Singleton::shared().player());
        QCOMPARE(second->data, QByteArray("RIFF second voice"));
        second->finish();
        // With the play finished, a 1 ms timer returns the icon to sound6, and the timer stops by
        // itself.
        playback.frameTimer().start(1);
        QTRY_COMPARE(playback.iconName(QStringLiteral("v2"), true), QStringLiteral("sound6"));
        QVERIFY(!playback.frameTimer().isActive());
    }

    // Leaving a conversation while one of its pictures is on its way: the answer that comes after the screen
    // was deleted is dropped, so nothing decodes or keeps the picture for it.
    void leavingWhileAPictureIsOnItsWay()
    {
        MessagesFixture f;
        const auto [name, url] = serverFile(f, 4, pngOf(20, 30));
        QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("p"), kPeer, kUser, 4,
                                                                   QDateTime::currentDateTime(), {}, url)));
        // The file is held back for 300 ms so the screen can be left while it is on its way.
        f.sim().scriptFault(kFiles, SimFault::delay(300), 1);
        // A root screen below the conversation, so popping it leaves the host with a screen.
        ScreenHost host(new Screen);
        QPointer<MessageInfoVC> conversation = new MessageInfoVC;
        UserMessageList row;
        row.from = kPeer;
        conversation->setCurrentRelativeUser(row);
        host.push(conversation);
        QTRY_VERIFY(MessageFileFetcher::shared().isFetching(name));

        host.nav->popViewControllerAnimated(false);
        // The QPointer turns null once the screen is deleted.
        QTRY_VERIFY(!conversation);
        QTRY_VERIFY_WITH_TIMEOUT(!MessageFileFetcher::shared().isFetching(name), 5000);
        // Waits for work in the thread pool and for queued events, so any late decode or write
        // would already show.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // One request went out, and its answer was not written.
        QCOMPARE(f.requestsTo(kFiles).size(), 1);
        QVERIFY(!f.hasFile(name));
    }

    // A word longer than a line is painted as it was measured: broken inside, within the bubble.
    void longWordIsPaintedInsideItsBubble_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("peer") << false;
        QTest::newRow("own") << true;
    }

    void longWordIsPaintedInsideItsBubble()
    {
        QFETCH(bool, own);
        MessagesFixture f;
        MessageFileFetcher fetcher;
        MessagePictures pictures(fetcher);
        VoicePlayback playback;
        MessageCell cell(pictures, playback);
        ConversationModel model;
        // Sixty letters with no space form one word longer than a line; 320 matches the width of
        // the image painted below.
        model.setMessages({MessagesFixture::message(QStringLiteral("w"), own ? kUser : kPeer, own ? kPeer : kUser, 3,
                                                    QDateTime::currentDateTime(), QString(60, QLatin1Char('w')))},
                          568, {kUser, QDateTime::currentDateTime(), 320});
        const MessageFrame &frame = model.frame(0);
        // The image starts transparent, so any pixel with alpha above 0 was painted.
        QImage row(320, int(frame.cellHeight()), QImage::Format_ARGB32_Premultiplied);
        row.fill(Qt::transparent);
        {
            QPainter painter(&row);
            QStyleOptionViewItem option;
            option.rect = row.rect();
            cell.paint(&painter, option, model.index(0));
        }
        // Nothing outside the time line, the icon and the bubble; the text reaches the bubble's last line.
        const QRectF area = MessageCell::contentArea(frame);
        // A band 12 pixels high at the bottom of the content area: the bubble's last line of text.
        const QRectF lastLine(area.left(), area.bottom() - 12, area.width(), 12);
        int lastLinePixels = 0;
        for (int y = 0; y < row.height(); ++y) {
            for (int x = 0; x < row.width(); ++x) {
                const QPointF at(x + 0.5, y + 0.5);
                const QRgb pixel = row.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                const QPoint pixelAt(x, y);
                // Every painted pixel must lie in the bubble, the icon or the time line.
                QVERIFY2(frame.contentF().toAlignedRect().contains(pixelAt) || frame.iconF().toAlignedRect().contains(pixelAt)
                             || frame.timeF().toAlignedRect().contains(pixelAt),
                         qPrintable(QStringLiteral("painted at %1,%2").arg(x).arg(y)));
                // A dark pixel in the last line counts as text.
                if (lastLine.contains(at) && qGray(pixel) < 64)
                    ++lastLinePixels;
            }
        }
        // Text reached the last line, so the word was broken within the bubble and not cut off.
        QVERIFY(lastLinePixels > 0);
    }

    void tapOnTextOrOutsideTheBubbleDoesNothing()
    {
        MessagesFixture f;
        QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("t"), kPeer, kUser, 3, kMorning,
                                                                   QStringLiteral("hello"))));
        QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("v"), kPeer, kUser, 5, kMorning.addSecs(1),
                                                                   {}, f.fileUrl(QStringLiteral("v.wav")))));
        // The voice file is in the folder, so any tap on that bubble could play it at once; no
        // player therefore means no tap acted.
        QVERIFY(Singleton::shared().writeMessageFileName(QStringLiteral("v.wav"), "RIFF voice"));
        ConversationOnScreen shown;
        MessageInfoVC *conversation = shown.conversation;
        QTRY_COMPARE(conversation->model()->rowCount(), 2);
        // contentTapped is what a tap on a bubble gives.
        QSignalSpy tapped(conversation->cell(), &MessageCell::contentTapped);
        QListView *list = conversation->tableView();
        for (int r = 0; r < 2; ++r) {
            const QRect rowRect = list->visualRect(conversation->model()->index(r));
            // Beside the bubble: nothing.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(300, rowRect.center().y()));
        }
        const QRect textRow = list->visualRect(conversation->model()->index(0));
        // The centre of the text bubble: text content gives no contentTapped.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          conversation->model()->frame(0).contentF().center().toPoint() + textRow.topLeft());
        QCOMPARE(tapped.size(), 0);
        QVERIFY(!Singleton::shared().player());
    }
};

VG_TEST(MessageCellTest)
#include "MessageCellTest.moc"
