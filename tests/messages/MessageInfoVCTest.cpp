/*
 * Drives the conversation screen MessageInfoVC end to end with fake pickers, a fake recorder and
 * the fixture's simulated server, then checks what it stores, lists and uploads.
 * ConversationFixture builds the screen for the demo user talking to the dealer and puts it on a
 * ScreenHost; show() then waits for the screen's first load. After that, stored() and uploads()
 * read back the database rows and the requests recorded for the upload path. Uploads are compared
 * byte for byte with expectedBody(), which rebuilds the multipart body from part(). Factories a
 * test installs are cleared when its fixture ends.
 */
#include "MessagesFixture.h"

#include "ConversationModel.h"
#include "FakeImagePicker.h"
#include "FakeVoiceRecorder.h"
#include "FaultRows.h"
#include "MessageInfoVC.h"
#include "MessageUpload.h"
#include "OnScreenKeyboard.h"
#include "ScreenHost.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QBuffer>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace MessagesTest;

namespace {

const QString kUser = QStringLiteral("demo");
const QString kPeer = QStringLiteral("dealer");
// Path of the upload handler; the tests filter the recorded requests by it.
const QString kUpload = QStringLiteral("server/PushMessage.ashx");

// Builds one form field under the fixed boundary a7ck39gko. The first part opens with -- and each
// later part with CRLF first, so parts join with no blank line between them. For example,
// part("To", "dealer", true) is --a7ck39gko, the Content-Disposition line, an empty line, then
// dealer.
QByteArray part(const char *name, const QByteArray &value, bool first = false)
{
    return QByteArray(first ? "--" : "\r\n--") + "a7ck39gko\r\nContent-Disposition: form-data; name=\"" + name
           + "\"\r\n\r\n" + value;
}

QByteArray expectedBody(int type, const QByteArray &context, const std::optional<QByteArray> &file)
{
    // Fields go in the order To, From, MsgType, Context. A file adds a File part named temp.png
    // and typed image/png; the voice test expects that same header for its bytes. The closing
    // boundary with -- and CRLF ends the body.
    QByteArray body = part("To", "dealer", true) + part("From", "demo") + part("MsgType", QByteArray::number(type))
                      + part("Context", context);
    if (file) {
        body += "\r\n--a7ck39gko\r\nContent-Disposition: form-data; name=\"File\";filename=\"temp.png\"\r\n"
                "Content-Type: image/png\r\n\r\n"
                + *file;
    }
    return body + "\r\n--a7ck39gko--\r\n";
}

// The conversation of the demo user with the dealer, pushed on the application's navigation controller.
struct ConversationFixture : MessagesFixture
{
    ConversationFixture()
    {
        // A peer row of type 3 from the dealer selects the other side before the screen is shown.
        conversation = new MessageInfoVC;
        UserMessageList row;
        row.from = kPeer;
        row.msgType = 3;
        conversation->setCurrentRelativeUser(row);
        host.setRoot(conversation);
    }

    ~ConversationFixture()
    {
        // Empty factories undo whatever the test installed, so a later test never reaches a fake
        // scripted for this one.
        VoiceRecorder::setFactory({});
        ImagePicker::setFactory({});
    }

    void show()
    {
        host.show();
        // The screen reads the conversation only after it is shown. Waiting for the first load
        // keeps tests from looking at an empty model too early.
        QTRY_VERIFY(conversation->loadCount() > 0);
    }

    QList<UserMessageQuery> stored() { return DBManager::selectUserMessageQueryByUserName(kUser, kPeer); }
    QList<RecordedRequest> uploads() { return requestsTo(kUpload); }

    void useRecorder(FakeVoiceRecorder::Script script)
    {
        // Every recorder the screen asks for is built from the same script and kept in recorders,
        // so tests can count how many were made and how often each started. Each entry reads null
        // once its recorder is deleted.
        VoiceRecorder::setFactory([this, script] {
            auto recorder = std::make_unique<FakeVoiceRecorder>(script);
            recorders.append(recorder.get());
            return recorder;
        });
    }

    ScreenHost host;
    // Reads null if the screen is deleted while the fixture still refers to it.
    QPointer<MessageInfoVC> conversation;
    QList<QPointer<FakeVoiceRecorder>> recorders;
};

} // namespace

class MessageInfoVCTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyConversation()
    {
        ConversationFixture f;
        f.show();
        QCOMPARE(f.conversation->model()->rowCount(), 0);
        QVERIFY(f.conversation->toolBarView()->isVisible());
        // The list fills the screen except the toolbar, so it is kToolBarHeight shorter than the
        // screen.
        QCOMPARE(f.conversation->tableView()->height(), f.conversation->height() - MessageInfoVC::kToolBarHeight);
    }

    void timeLinesWhereTheMinuteChanges()
    {
        ConversationFixture f;
        const QDateTime day = kMorning.addSecs(5);
        // Counting from kMorning + 5 s, the messages come 35 s and 55 s later, then a day and 60
        // s, then a day and 120 s later. Even indices come from the dealer and odd ones from the
        // user.
        const QList<QDateTime> times{day, day.addSecs(35), day.addSecs(55), day.addDays(1).addSecs(60), day.addDays(1).addSecs(120)};
        for (int i = 0; i < times.size(); ++i) {
            const bool fromPeer = i % 2 == 0;
            QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("m%1").arg(i), fromPeer ? kPeer : kUser,
                                                                       fromPeer ? kUser : kPeer, 3, times.at(i),
                                                                       QStringLiteral("text %1").arg(i))));
        }
        f.show();
        const ConversationModel &model = *f.conversation->model();
        QCOMPARE(model.rowCount(), 5);
        QList<bool> shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(model.frame(row).showTime());
        // 10:00, 10:00, 10:01, the next day's 10:01 (the same text), 10:02.
        QCOMPARE(shown, (QList<bool>{true, false, true, false, true}));
        // Row 1 was written by the user and row 0 by the dealer, as the even/odd rule above stores
        // them.
        QVERIFY(model.frame(1).isOwn());
        QVERIFY(!model.frame(0).isOwn());
    }

    void textUploadByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QStringLiteral("Friday at 10 suits me, thanks — 谢谢");
        // A null text still sends: its Context field is empty, and an empty message is stored and
        // listed.
        QTest::newRow("empty field") << QString();
    }

    void textUploadByteForByte()
    {
        QFETCH(QString, text);
        ConversationFixture f;
        f.show();
        const int waiting = MessageOperations::waitingCount(f.sim(), kPeer);
        QSignalSpy uploaded(f.conversation.data(), &MessageInfoVC::uploadFinished);
        f.conversation->messageField()->setText(text);
        // Return sends the field's text and empties the field at once, before the upload has
        // finished.
        QTest::keyClick(f.conversation->messageField(), Qt::Key_Return);
        QCOMPARE(f.conversation->messageField()->text(), QString());
        QVERIFY(uploaded.wait());
        // uploadFinished carries whether the upload succeeded; true here.
        QCOMPARE(uploaded.first().first().toBool(), true);

        const QList<RecordedRequest> uploads = f.uploads();
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().method, QByteArray("POST"));
        // The header's boundary must be the one expectedBody uses, and the cookie must be the
        // fixture session's.
        QCOMPARE(uploads.first().header("Content-Type"), QByteArray("multipart/form-data; boundary=a7ck39gko"));
        QCOMPARE(QString::fromUtf8(uploads.first().header("Cookie")), f.session.cookie());
        QCOMPARE(uploads.first().body, expectedBody(3, text.toUtf8(), std::nullopt));

        const QList<UserMessageQuery> stored = f.stored();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().msgType.toInt(), 3);
        QCOMPARE(stored.first().context.toString(), text);
        // The new message's id is 36 characters long and all upper case.
        QCOMPARE(stored.first().id_.toString().size(), 36);
        QCOMPARE(stored.first().id_.toString(), stored.first().id_.toString().toUpper());
        QCOMPARE(f.conversation->model()->rowCount(), 1);
        // A message just sent shows no time line, unlike the first row of a stored conversation in
        // the test above.
        QVERIFY(!f.conversation->model()->frame(0).showTime());
        QCOMPARE(MessageOperations::waitingCount(f.sim(), kPeer), waiting + 1);   // the dealer receives it
        // The conversation list now holds one row, whose from is the dealer.
        const QList<UserMessageList> rows = DBManager::selectUserMessageListByUserName(kUser);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().from.toString(), kPeer);
    }

    // The upload carries its own headers: the stored cookie and its content type, nothing of the shared
    // client's defaults, which it leaves as they were.
    void uploadSendsOnlyItsOwnHeaders()
    {
        ConversationFixture f;
        ServiceClient &client = ServiceClient::sharedClient();
        const QString stale = QStringLiteral("ASP.NET_SessionId=stale");
        // Stale cookies go on the shared client first. The upload must neither pick them up nor
        // remove them.
        client.setHeader("Cookie", stale);
        client.setHeader("Set-Cookie", stale);
        const std::optional<QString> accept = client.header("Accept");
        // Whatever the result, the session cookie is put back and Set-Cookie is removed
        // afterwards.
        const auto restore = qScopeGuard([&] {
            client.setHeader("Cookie", f.session.cookie());
            client.setHeader("Set-Cookie", std::nullopt);
        });
        f.show();
        QSignalSpy uploaded(f.conversation.data(), &MessageInfoVC::uploadFinished);
        f.conversation->addMessageWithContent(QStringLiteral("hello"), QDateTime::currentDateTime());
        QVERIFY(uploaded.wait());

        const RecordedRequest upload = f.uploads().first();
        // What the network layer adds by itself is not ours.
        const QSet<QByteArray> networkLayer{"host", "content-length", "connection", "accept-encoding",
                                            "accept-language", "user-agent"};
        QSet<QByteArray> ours;
        // Names are compared in lower case, since HTTP header names ignore case.
        for (const auto &[name, value] : upload.headers) {
            if (!networkLayer.contains(name.toLower()))
                ours.insert(name.toLower());
        }
        QCOMPARE(ours, (QSet<QByteArray>{"content-type", "cookie"}));
        QCOMPARE(QString::fromUtf8(upload.header("Cookie")), f.session.cookie());
        // The shared client still holds the stale values and its old Accept header, so sending
        // changed none of its defaults.
        QCOMPARE(client.header("Cookie"), std::optional<QString>(stale));
        QCOMPARE(client.header("Set-Cookie"), std::optional<QString>(stale));
        QCOMPARE(client.header("Accept"), accept);
    }

    void pictureUploadByteForByte()
    {
        ConversationFixture f;
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 40));
        // Every picker the screen makes returns this 30 × 20 image.
        ImagePicker::setFactory([picture] {
            return std::make_unique<FakeImagePicker>(PickedMedia{PickedMedia::kImage, picture});
        });
        f.show();
        const int waiting = MessageOperations::waitingCount(f.sim(), kPeer);
        QSignalSpy uploaded(f.conversation.data(), &MessageInfoVC::uploadFinished);
        const int loads = f.conversation->loadCount();
        f.conversation->pickImage();
        QVERIFY(uploaded.wait());
        QVERIFY(f.conversation->loadCount() > loads);   // closing the picker read the conversation again

        // The expected bytes are this image saved as PNG by QImage with default settings; the
        // upload must carry exactly them.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        QCOMPARE(f.uploads().size(), 1);
        // A picture's Context field carries the text (null), and its bytes go in the File part.
        QCOMPARE(f.uploads().first().body, expectedBody(4, "(null)", png));

        const QList<UserMessageQuery> stored = f.stored();
        QCOMPARE(stored.size(), 1);
        const QString id = stored.first().id_.toString();
        // The stored url equals the message id, and the picture file is kept under that id in the
        // message folder.
        QCOMPARE(stored.first().url.toString(), id);
        QCOMPARE(Singleton::shared().readMessageFile(id), std::optional<QByteArray>(png));
        QCOMPARE(MessageOperations::waitingCount(f.sim(), kPeer), waiting + 1);
    }

    void pictureThatCannotBeKeptIsNotSent()
    {
        ConversationFixture f;
        // A message folder below a plain file: nothing can be written there.
        QFile blocker(f.dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The message path lies below that plain file, so no folder can be made there and keeping
        // the picture fails.
        Singleton::shared().setMessagePath(f.dir.filePath(QStringLiteral("blocker/message")));
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ImagePicker::setFactory([picture] {
            return std::make_unique<FakeImagePicker>(PickedMedia{PickedMedia::kImage, picture});
        });
        // The first timing is raised to 60 s while the notice is looked for. Both timings go back
        // to 1 ms at the end for the tests that follow.
        Helper::setNoticeTiming({std::chrono::milliseconds(60000), std::chrono::milliseconds(1)});
        f.show();
        f.conversation->pickImage();
        QTRY_VERIFY(notices(f.conversation).contains(Texts::text(QStringLiteral("picture_not_saved"))));
        QVERIFY(f.stored().isEmpty());
        // One event pass lets a queued upload be recorded, so the empty list below is meaningful.
        QCoreApplication::processEvents();
        QVERIFY(f.uploads().isEmpty());
        Helper::setNoticeTiming({std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
    }

    void pickedMovieSendsNothing()
    {
        ConversationFixture f;
        // A movie pick comes back with no image.
        ImagePicker::setFactory([] { return std::make_unique<FakeImagePicker>(PickedMedia{PickedMedia::kMovie, {}}); });
        f.show();
        const int loads = f.conversation->loadCount();
        f.conversation->pickImage();
        // Closing the picker still reloads the conversation, but a movie is neither stored nor
        // sent.
        QTRY_VERIFY(f.conversation->loadCount() > loads);
        QVERIFY(f.stored().isEmpty());
        QVERIFY(f.uploads().isEmpty());
    }

    void voiceUploadByteForByte()
    {
        ConversationFixture f;
        // Any bytes serve as the recording; they must reach the server and the message folder
        // unchanged.
        const QByteArray voice = "RIFF\x24\x00\x00\x00WAVEfmt voice samples";
        // Script fields in order: whether recording starts, the recorded bytes, and whether a file
        // is written. The data rows of unusableRecordingIsDropped name them the same way.
        f.useRecorder({true, voice, true});
        f.show();
        const int waiting = MessageOperations::waitingCount(f.sim(), kPeer);
        QSignalSpy uploaded(f.conversation.data(), &MessageInfoVC::uploadFinished);
        // The voice button swaps the text field for the hold-to-speak button.
        f.conversation->voiceBtnClick();
        QVERIFY(f.conversation->speakBtn()->isVisible());
        QVERIFY(!f.conversation->messageField()->isVisible());
        // Pressing the speak button starts recording and releasing it ends and sends it.
        QTest::mousePress(f.conversation->speakBtn(), Qt::LeftButton);
        QVERIFY(f.conversation->isRecording());
        QTest::mouseRelease(f.conversation->speakBtn(), Qt::LeftButton);
        QVERIFY(!f.conversation->isRecording());
        QVERIFY(uploaded.wait());
        QCOMPARE(f.uploads().first().body, expectedBody(5, "(null)", voice));

        const QList<UserMessageQuery> stored = f.stored();
        QCOMPARE(stored.size(), 1);
        const QString fileName = QFileInfo(f.conversation->recordedFile()).fileName();
        QVERIFY(stored.first().url.toString().startsWith(QStringLiteral("file://")));
        QVERIFY(stored.first().url.toString().endsWith(QLatin1Char('/') + fileName));
        QVERIFY(stored.first().id_.toString() != fileName);
        QCOMPARE(Singleton::shared().readMessageFile(fileName), std::optional<QByteArray>(voice));
        QCOMPARE(MessageOperations::waitingCount(f.sim(), kPeer), waiting + 1);
    }

    void recordingEdgeCases()
    {
        ConversationFixture f;
        f.useRecorder({true, QByteArray("RIFF....WAVE"), true});
        f.show();
        f.conversation->endRecordSound();   // no recording: nothing
        QVERIFY(f.recorders.isEmpty());
        f.conversation->startRecordSound();
        // A second start while recording makes no new recorder and does not start the first one
        // again.
        f.conversation->startRecordSound();   // already recording: nothing
        QCOMPARE(f.recorders.size(), 1);
        QCOMPARE(f.recorders.first()->starts, 1);
        f.conversation->endRecordSound();
        // The second end comes while nothing records and does nothing. The one recording yields
        // exactly one upload and one stored message.
        f.conversation->endRecordSound();
        QTRY_COMPARE(f.uploads().size(), 1);
        QCOMPARE(f.stored().size(), 1);
    }

    void unusableRecordingIsDropped_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("writesFile");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("notice");
        // Only a recorder that fails to start shows a notice; an empty recording or a missing file
        // is dropped silently.
        QTest::newRow("recorder does not start") << false << true << QByteArray("RIFF") << true;
        QTest::newRow("empty recording") << true << true << QByteArray() << false;
        QTest::newRow("no file at the end") << true << false << QByteArray("RIFF") << false;
    }

    void unusableRecordingIsDropped()
    {
        QFETCH(bool, starts);
        QFETCH(bool, writesFile);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, notice);
        ConversationFixture f;
        f.useRecorder({starts, bytes, writesFile});
        f.show();
        f.conversation->startRecordSound();
        QCOMPARE(f.conversation->isRecording(), starts);
        QCOMPARE(notices(f.conversation).contains(Texts::text(QStringLiteral("record_failed"))), notice);
        f.conversation->endRecordSound();
        QVERIFY(f.stored().isEmpty());
        // No file is left in the folder, whether or not the recorder wrote one.
        QVERIFY(QDir(f.folder).isEmpty());
        // One event pass lets a queued upload surface before the request list is checked.
        QCoreApplication::processEvents();
        QVERIFY(f.uploads().isEmpty());
        QCOMPARE(f.conversation->model()->rowCount(), 0);
    }

    void boundaryCollisionGetsAFreshBoundary()
    {
        ConversationFixture f;
        f.show();
        const int waiting = MessageOperations::waitingCount(f.sim(), kPeer);
        QSignalSpy uploaded(f.conversation.data(), &MessageInfoVC::uploadFinished);
        // The text contains the default boundary with its leading dashes, which would end a part
        // early inside the body. The upload must pick another boundary.
        const QString text = QStringLiteral("see --a7ck39gko in here");
        f.conversation->addMessageWithContent(text, QDateTime::currentDateTime());
        QVERIFY(uploaded.wait());
        QCOMPARE(uploaded.first().first().toBool(), true);
        const RecordedRequest upload = f.uploads().first();
        const QByteArray contentType = upload.header("Content-Type");
        QVERIFY(contentType.startsWith("multipart/form-data; boundary="));
        // The boundary is everything after the first '=' in the header.
        const QByteArray boundary = contentType.mid(contentType.indexOf('=') + 1);
        QVERIFY(boundary != "a7ck39gko");
        // The new boundary appears nowhere in the text, and the body opens and closes with it the
        // way expectedBody does with the default.
        QVERIFY(!text.toUtf8().contains(boundary));
        QVERIFY(upload.body.startsWith("--" + boundary + "\r\n"));
        QVERIFY(upload.body.endsWith("\r\n--" + boundary + "--\r\n"));
        QCOMPARE(MessageOperations::waitingCount(f.sim(), kPeer), waiting + 1);   // the handler read the whole text
    }

    void failedUploadShowsNoticeAndKeepsTheMessage_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("status 500") << SimFault::status(500);
        QTest::newRow("dropped") << SimFault::drop();
        QTest::newRow("no answer: the deadline") << SimFault::noAnswer();
    }

    void failedUploadShowsNoticeAndKeepsTheMessage()
    {
        QFETCH(SimFault, fault);
        ConversationFixture f;
        // Transfers give up after kFaultDeadlineMs, so the no-answer row ends within the 5 s wait
        // below; the trace timeout keeps its usual value.
        ServiceClient::sharedClient().setTransferTimeouts(kFaultDeadlineMs, ServiceClient::kTraceTransferTimeoutMs);
        Helper::setNoticeTiming({std::chrono::milliseconds(60000), std::chrono::milliseconds(1)});
        // From now on the sim answers uploads to the handler with this row's fault.
        f.sim().scriptFault(kUpload, fault);
        f.show();
        QSignalSpy uploaded(f.conversation.data(), &MessageInfoVC::uploadFinished);
        f.conversation->addMessageWithContent(QStringLiteral("hello"), QDateTime::currentDateTime());
        QVERIFY(uploaded.wait(5000));
        // Each fault makes the upload report false and show the network notice. The message stays
        // stored and listed.
        QCOMPARE(uploaded.first().first().toBool(), false);
        QVERIFY(notices(f.conversation).contains(Texts::text(QStringLiteral("bad_netword"))));
        QCOMPARE(f.stored().size(), 1);
        QCOMPARE(f.conversation->model()->rowCount(), 1);
        QCOMPARE(ServiceClient::sharedClient().requestsInFlight(), 0);   // nothing retried
        Helper::setNoticeTiming({std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
    }

    // With an on-screen keyboard the screen rises by its height while the field is edited, also after the
    // picker was shown; return sends and keeps editing; the keyboard going, a drag or a scroll of the list
    // bring it back down. Without one (a desktop) nothing moves.
    void keyboardLiftsTheScreen()
    {
        ConversationFixture f;
        // This picker returns no result; closing it still makes the screen reload.
        ImagePicker::setFactory([] { return std::make_unique<FakeImagePicker>(std::nullopt); });
        const auto desktop = qScopeGuard([] { OnScreenKeyboard::shared().clearStandIn(); });
        // With no keyboard height set, focusing the field must leave the screen where it is.
        OnScreenKeyboard::shared().setStandIn(std::nullopt);
        f.show();
        MessageInfoVC *view = f.conversation;
        QLineEdit *field = view->messageField();
        const QPoint rest = view->pos();
        // With a 260-high keyboard, the screen is expected 260 higher.
        const QPoint lifted = rest - QPoint(0, 260);
        view->activateWindow();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(view->pos(), rest);
        field->clearFocus();

        const int loads = view->loadCount();
        view->pickImage();
        // Waiting for the reload shows that the picker has closed before the keyboard appears.
        QTRY_VERIFY(view->loadCount() > loads);
        OnScreenKeyboard::shared().setStandIn(260);
        field->setFocus();
        QTRY_COMPARE(view->pos(), lifted);

        field->setText(QStringLiteral("still typing"));
        // Return sends but keeps focus in the field, so the screen stays lifted.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(field->hasFocus());
        QCOMPARE(view->pos(), lifted);

        // Taking the keyboard height away lowers the screen while focus stays; giving it back
        // lifts the screen again.
        OnScreenKeyboard::shared().setStandIn(std::nullopt);
        QTRY_COMPARE(view->pos(), rest);
        OnScreenKeyboard::shared().setStandIn(260);
        QTRY_COMPARE(view->pos(), lifted);

        // A drag on the list ends editing.
        QWidget *list = view->tableView()->viewport();
        QTest::mousePress(list, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(list, QPoint(100, 140));
        QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(100, 140));
        QVERIFY(!field->hasFocus());
        QTRY_COMPARE(view->pos(), rest);

        // So does a scroll.
        field->setFocus();
        QTRY_COMPARE(view->pos(), lifted);
        // A 120-unit vertical wheel step on the list, sent straight to its viewport.
        QWheelEvent wheel(QPointF(100, 100), list->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list, &wheel);
        QVERIFY(!field->hasFocus());
        QTRY_COMPARE(view->pos(), rest);
    }

    void notificationsReloadOncePerTurn()
    {
        ConversationFixture f;
        f.show();
        const int loads = f.conversation->loadCount();
        // One pushed message is stored before the burst of notifications.
        QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("p1"), kPeer, kUser, 3,
                                                                   QDateTime::currentDateTime(), QStringLiteral("pushed"))));
        // Fifty notifications in a row must cause no reload right away and exactly one reload
        // later.
        for (int i = 0; i < 50; ++i)
            NotificationCenter::defaultCenter().post(QStringLiteral("ReceiveRemoteNotification"));
        // No reload happens inside post; the single reload comes on a later event turn.
        QCOMPARE(f.conversation->loadCount(), loads);
        QTRY_COMPARE(f.conversation->loadCount(), loads + 1);
        QCOMPARE(f.conversation->model()->rowCount(), 1);
    }

    void longConversationLaysOutFromTheBottom()
    {
        ConversationFixture f;
        {
            // The batch lives only for the loop, so it has ended before the screen reads the
            // messages.
            DBManager::Batch batch;
            for (int i = 0; i < 2000; ++i) {
                // Odd indices are the user's and even ones the dealer's, 30 seconds apart, so
                // message 1999 is the newest.
                QVERIFY(MessageInbox::storeMessage(MessagesFixture::message(QStringLiteral("m%1").arg(i), i % 2 ? kUser : kPeer,
                                                                           i % 2 ? kPeer : kUser, 3, kMorning.addSecs(i * 30),
                                                                           QStringLiteral("message %1").arg(i))));
            }
        }
        f.show();
        const ConversationModel &model = *f.conversation->model();
        QCOMPARE(model.messageCount(), 2000);
        // Only the newest messages are laid out at first: fewer than 100 rows, ending with message
        // 1999.
        QVERIFY(model.rowCount() < 100);
        QCOMPARE(model.frame(model.rowCount() - 1).message()->context.toString(), QStringLiteral("message 1999"));
        // Scrolling to the top lays out older rows above and keeps the rows in view where they were.
        QListView *list = f.conversation->tableView();
        const QString oldestLaidOut = model.frame(0).message()->context.toString();
        const int laidOut = model.rowCount();
        // Scrolling to the top lays out kRevealChunk older rows. The row that was oldest is then
        // found at the top of the view.
        list->verticalScrollBar()->setValue(0);
        QCOMPARE(model.rowCount(), laidOut + MessageInfoVC::kRevealChunk);
        QCOMPARE(list->indexAt(QPoint(10, 1)).data().toString(), oldestLaidOut);
        // Repeating until nothing is hidden lays out all 2000 rows, oldest first, and the first
        // row opens with a time line.
        while (model.hiddenCount() > 0)
            list->verticalScrollBar()->setValue(0);
        QCOMPARE(model.rowCount(), 2000);
        QCOMPARE(model.frame(0).message()->context.toString(), QStringLiteral("message 0"));
        QVERIFY(model.frame(0).showTime());
    }
};

// The moc include that follows supplies the meta-object code for this Q_OBJECT class, which is
// declared in the .cpp.
VG_TEST(MessageInfoVCTest)
#include "MessageInfoVCTest.moc"
