/*
 * Tests the search prompt alert through a fixture that shows it over a 320x568 window and records
 * three things: every text accepted, the number of cancellations, and whether the prompt was
 * visible during each callback. Cases cover the texts the prompt shows and accepting any non-empty
 * text by button or Return. They also cover shaking on an empty search, cancelling exactly once,
 * Escape, dismissal indexes that are ignored, and a prompt with no callbacks. The prompt is held
 * by a QPointer so tests can wait for it to be destroyed after it closes.
 */
#include "SearchPromptAlert.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// A prompt shown over a window, recording its callbacks: what the field held and whether the prompt was
// still on screen when each ran.
struct PromptFixture
{
    PromptFixture()
    {
        window.resize(320, 568);
        window.show();
        prompt = new SearchPromptAlert(QStringLiteral("Search by name"), QString(), &window);
        // If the QPointer has already been cleared, the callback records "<gone>" instead of the
        // field text. Each callback also logs visibility; the tests expect false, so the prompt
        // must already be hidden when a callback runs.
        prompt->setOnCorrectPassword([this] {
            accepted << (prompt ? prompt->passwordField()->text() : QStringLiteral("<gone>"));
            shownDuringCallback << (prompt && prompt->isVisible());
        });
        prompt->setOnDismissalWithoutPassword([this] {
            ++cancelled;
            shownDuringCallback << (prompt && prompt->isVisible());
        });
        prompt->show();
    }

    QWidget window;
    // QPointer clears itself when the prompt is deleted, so isNull() tells tests the prompt has
    // been destroyed.
    QPointer<SearchPromptAlert> prompt;
    QStringList accepted;
    int cancelled = 0;
    QList<bool> shownDuringCallback;
};

} // namespace

class SearchPromptAlertTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsItsTexts()
    {
        PromptFixture f;
        QCOMPARE(f.prompt->title(), QStringLiteral("Search by name"));
        // The prompt was built with an empty QString message, and it is expected to show the text
        // "---blank---".
        QCOMPARE(f.prompt->message(), QStringLiteral("---blank---"));
        QCOMPARE(f.prompt->cancelButton()->text(), Texts::text(QStringLiteral("cancel")));
        QCOMPARE(f.prompt->searchButton()->text(), Texts::text(QStringLiteral("search")));
        QCOMPARE(f.prompt->passwordField()->placeholderText(), Texts::text(QStringLiteral("search")));
        QVERIFY(f.prompt->isVisible());
        // The prompt is expected to cover the whole window.
        QCOMPARE(f.prompt->geometry(), f.window.rect());
        // QTRY polls the event loop, because focus may reach the field only after events are
        // processed.
        QTRY_COMPARE(f.window.focusWidget(), f.prompt->passwordField());
    }

    void searchAcceptsAnyCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byReturnKey");
        // Blanks count as text, so only an empty field is refused; markup is passed back unchanged
        // as plain characters.
        QTest::newRow("one blank") << QStringLiteral(" ") << false;
        QTest::newRow("two blanks by return") << QStringLiteral("  ") << true;
        QTest::newRow("a name") << QStringLiteral("car 7") << false;
        QTest::newRow("markup stays text") << QStringLiteral("<b>x</b>") << true;
    }
    void searchAcceptsAnyCharacter()
    {
        QFETCH(QString, text);
        QFETCH(bool, byReturnKey);
        PromptFixture f;
        f.prompt->passwordField()->setText(text);
        if (byReturnKey)
            QTest::keyClick(f.prompt->passwordField(), Qt::Key_Return);
        else
            QTest::mouseClick(f.prompt->searchButton(), Qt::LeftButton);

        QCOMPARE(f.accepted, QStringList{text});
        QCOMPARE(f.cancelled, 0);
        // A single false entry means exactly one callback ran, after the prompt was hidden.
        QCOMPARE(f.shownDuringCallback, QList<bool>{false});
        // The prompt is destroyed only after the event loop runs, so QTRY polls until the pointer
        // clears.
        QTRY_VERIFY(f.prompt.isNull());
    }

    void emptySearchShakesAndStaysOpen()
    {
        PromptFixture f;
        QTest::mouseClick(f.prompt->searchButton(), Qt::LeftButton);
        QVERIFY(f.prompt->isShaking());
        QVERIFY(f.prompt->isVisible());
        // With an empty field, Return is not handled as a search either.
        QVERIFY(!f.prompt->textFieldShouldReturn());
        QVERIFY(f.accepted.isEmpty() && f.cancelled == 0);
        // The shake stops by itself; waiting for that keeps the next click from landing during the
        // animation.
        QTRY_VERIFY(!f.prompt->isShaking());

        // A text typed afterwards is accepted.
        QTest::keyClicks(f.prompt->passwordField(), QStringLiteral("abc"));
        QTest::mouseClick(f.prompt->searchButton(), Qt::LeftButton);
        QCOMPARE(f.accepted, QStringList{QStringLiteral("abc")});
    }

    void cancelAfterShakeRunsOnce()
    {
        PromptFixture f;
        // A search with an empty field only shakes. After the cancel button fires once, a second
        // cancel and an accepted-index dismissal must not fire any callback.
        f.prompt->clickButton(SearchPromptAlert::kSearchIndex);
        QTest::mouseClick(f.prompt->cancelButton(), Qt::LeftButton);
        f.prompt->clickButton(SearchPromptAlert::kCancelIndex);
        f.prompt->dismissWithClickedButtonIndex(SearchPromptAlert::kAcceptedIndex, true);
        QCOMPARE(f.cancelled, 1);
        QVERIFY(f.accepted.isEmpty());
        QCOMPARE(f.shownDuringCallback, QList<bool>{false});
    }

    void escapeCancels()
    {
        PromptFixture f;
        QTest::keyClick(f.prompt->passwordField(), Qt::Key_Escape);
        QCOMPARE(f.cancelled, 1);
    }

    void otherCloseIndexesAreIgnored()
    {
        PromptFixture f;
        // Neither the search index nor index 3 closes the prompt or runs a callback.
        f.prompt->dismissWithClickedButtonIndex(SearchPromptAlert::kSearchIndex, true);
        f.prompt->dismissWithClickedButtonIndex(3, true);
        QVERIFY(f.prompt->isVisible());
        QVERIFY(f.accepted.isEmpty() && f.cancelled == 0);
    }

    void missingCallbacksAreSkipped()
    {
        QWidget window;
        window.resize(320, 568);
        // The constructor also takes a number, which hashTechnique() reports back. No callbacks
        // are set, so accepting must proceed without them and still destroy the prompt.
        QPointer<SearchPromptAlert> prompt = new SearchPromptAlert(QStringLiteral("t"), QString(), 2, &window);
        QCOMPARE(prompt->hashTechnique(), 2);
        prompt->show();
        prompt->passwordField()->setText(QStringLiteral("x"));
        prompt->clickButton(SearchPromptAlert::kSearchIndex);
        QTRY_VERIFY(prompt.isNull());
    }
};

VG_TEST(SearchPromptAlertTest)
#include "SearchPromptAlertTest.moc"
