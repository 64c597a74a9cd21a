/*
 * Tests the Feedback outbox and dialog. keep writes one JSON record per message into an outbox
 * directory readable only by its owner, and outbox reads the records back in the order they were
 * kept. The dialog checks its text with canSend and keeps the message on send. On success it emits
 * kept, closes as accepted and leaves a notice over its parent window. Blank text and an outbox
 * path that cannot be written are both refused.
 */
#include "Feedback.h"
#include "NoticeOverlay.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

class FeedbackTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Both a directory and a plain file at the outbox path are removed, so a blocking file
        // left by an aborted failed-write test cannot spoil the next test.
        QDir(Feedback::outboxDir()).removeRecursively();
        QFile::remove(Feedback::outboxDir());
    }

    void keptOwnerOnly()
    {
        // Quotes, a line break and non-ASCII characters must come back from the JSON record
        // unchanged.
        const QString text = QStringLiteral("Map \"freezes\"\nsecond line, 中文");
        QVERIFY(Feedback::keep(QStringLiteral("0123abcd"), text, QStringLiteral("me@example.org")));

        const QList<QJsonObject> outbox = Feedback::outbox();
        QCOMPARE(outbox.size(), 1);
        QCOMPARE(outbox.first().value(QStringLiteral("text")).toString(), text);
        QCOMPARE(outbox.first().value(QStringLiteral("contact")).toString(), QStringLiteral("me@example.org"));
        QCOMPARE(outbox.first().value(QStringLiteral("appKey")).toString(), QStringLiteral("0123abcd"));
        // The time is stored as an ISO 8601 string with milliseconds.
        QVERIFY(QDateTime::fromString(outbox.first().value(QStringLiteral("time")).toString(), Qt::ISODateWithMs).isValid());

        const QFileInfo folder(Feedback::outboxDir());
        // 0x0077 selects every group and other permission bit; none may be set, on the folder or
        // on the file below.
        QCOMPARE(folder.permissions() & 0x0077, QFile::Permissions());
        const QFileInfoList files = QDir(Feedback::outboxDir()).entryInfoList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().permissions() & 0x0077, QFile::Permissions());
    }

    void keptInOrder()
    {
        // An empty app key and an empty contact are accepted; only the text has to be non-blank.
        for (int i = 0; i < 5; ++i)
            QVERIFY(Feedback::keep({}, QString::number(i), {}));
        const QList<QJsonObject> outbox = Feedback::outbox();
        QCOMPARE(outbox.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(outbox.at(i).value(QStringLiteral("text")).toString(), QString::number(i));
    }

    void blankIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // Whitespace and line breaks alone count as blank. keep refuses such text, canSend is
        // false and nothing reaches the outbox.
        QTest::newRow("blanks and breaks") << QStringLiteral("  \n\t ");
    }
    void blankIsRefused()
    {
        QFETCH(QString, text);
        QVERIFY(!Feedback::keep({}, text, {}));
        Feedback dialog({});
        dialog.setText(text);
        QVERIFY(!dialog.canSend());
        QVERIFY(Feedback::outbox().isEmpty());
    }

    void dialogSendsAndCloses()
    {
        QWidget window;
        window.resize(320, 568);
        window.show();
        // Created on the heap with the window as parent, so the notice and the dialog both hang
        // off this window.
        auto *shown = new Feedback(QStringLiteral("key"), &window);
        Feedback &dialog = *shown;
        dialog.open();
        QSignalSpy kept(&dialog, &Feedback::kept);
        dialog.setText(QStringLiteral("Works well"));
        // The contact is stored trimmed, as " 555 " becomes "555".
        dialog.setContact(QStringLiteral(" 555 "));
        dialog.send();
        QCOMPARE(kept.size(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Feedback::outbox().size(), 1);
        QCOMPARE(Feedback::outbox().first().value(QStringLiteral("contact")).toString(), QStringLiteral("555"));
        // The user is told it was saved, over the window the dialog came from.
        const QList<NoticeOverlay *> notices = window.findChildren<NoticeOverlay *>();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first()->text(), Texts::text(QStringLiteral("feedback_kept")));
        QVERIFY(!notices.first()->text().isEmpty());
        QVERIFY(notices.first()->hasPicture());
        // The notice removes itself, and must be gone within five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(window.findChildren<NoticeOverlay *>().isEmpty(), 5000);
    }

    // A message that could not be kept is not reported as sent and stays on screen.
    void failedWriteKeepsTheDialogOpen()
    {
        // A plain file is created where the outbox directory should be, so the directory cannot be
        // made and keeping the message fails.
        QVERIFY(QDir().mkpath(QFileInfo(Feedback::outboxDir()).absolutePath()));
        QFile blocker(Feedback::outboxDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QWidget window;
        window.show();
        Feedback dialog({}, &window);
        dialog.open();
        QSignalSpy kept(&dialog, &Feedback::kept);
        dialog.setText(QStringLiteral("lost?"));
        dialog.send();
        QCOMPARE(kept.size(), 0);
        QVERIFY(dialog.isVisible());
        QVERIFY(window.findChildren<NoticeOverlay *>().isEmpty());
        // The blocking file is removed here as well as in init.
        QFile::remove(Feedback::outboxDir());
    }
};

VG_TEST(FeedbackTest)
#include "FeedbackTest.moc"
