/*
 * Checks AlertBox, a dialog with a title, a message, an optional cancel button and further
 * buttons. present opens a box without blocking and reports the clicked index to a callback. The
 * constructor with open() is used to check button order, the cancel index, Escape handling,
 * plain-text labels and the height given to a long message.
 */
#include "AlertBox.h"
#include "TestRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class AlertBoxTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The call returns with the box open: no nested event loop runs.
    void presentReturnsAtOnceAndCleansUp()
    {
        // A shown window is there for present to parent the box to, and the test expects it to be
        // this window.
        QWidget window;
        window.resize(320, 568);
        window.show();
        int clicked = -1;
        QPointer<AlertBox> box = AlertBox::present(QStringLiteral("prompt"), QStringLiteral("failure"), QStringLiteral("ok"),
                                                   {}, [&clicked](int index) { clicked = index; });
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->parentWidget(), &window);
        QCOMPARE(clicked, -1);

        // The box built here has only its "ok" button, so findChild finds exactly that one.
        box->findChild<QPushButton *>()->click();
        QCOMPARE(clicked, 0);
        // After the click the box deletes itself later rather than at once, so the test polls
        // until the QPointer clears.
        QTRY_VERIFY(box.isNull());
    }

    // When a cancel button is given it comes first at index 0, and the others follow in order. An
    // empty cancel string adds no button and gives cancelButtonIndex -1.
    void buttons_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("cancelIndex");
        QTest::newRow("cancel and others") << QStringLiteral("Cancel") << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                           << QStringList{QStringLiteral("Cancel"), QStringLiteral("A"), QStringLiteral("B")} << 0;
        QTest::newRow("cancel only") << QStringLiteral("OK") << QStringList{} << QStringList{QStringLiteral("OK")} << 0;
        QTest::newRow("no cancel") << QString() << QStringList{QStringLiteral("Done")} << QStringList{QStringLiteral("Done")} << -1;
    }
    void buttons()
    {
        QFETCH(QString, cancel);
        QFETCH(QStringList, others);
        QFETCH(QStringList, texts);
        QFETCH(int, cancelIndex);
        AlertBox box(QStringLiteral("t"), QStringLiteral("m"), cancel, others);
        QCOMPARE(box.buttonTexts(), texts);
        QCOMPARE(box.cancelButtonIndex(), cancelIndex);

        box.open();
        QSignalSpy clicked(&box, &AlertBox::buttonClicked);
        // Clicks the last button. In the "cancel only" row that is the cancel button itself, at
        // index 0.
        box.clickButton(texts.size() - 1);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toInt(), texts.size() - 1);
        // Any button click closes the box, cancel or not.
        QVERIFY(!box.isVisible());
    }

    // Escape is the cancel button; a box without one waits for a button.
    void escape()
    {
        AlertBox withCancel(QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("Cancel"), {QStringLiteral("Go")});
        withCancel.open();
        QSignalSpy cancelled(&withCancel, &AlertBox::buttonClicked);
        QTest::keyClick(&withCancel, Qt::Key_Escape);
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(cancelled.first().first().toInt(), 0);
        QVERIFY(!withCancel.isVisible());

        AlertBox withoutCancel(QStringLiteral("t"), QStringLiteral("m"), QString(), {QStringLiteral("Done")});
        withoutCancel.open();
        QSignalSpy clicked(&withoutCancel, &AlertBox::buttonClicked);
        QTest::keyClick(&withoutCancel, Qt::Key_Escape);
        QCOMPARE(clicked.size(), 0);
        QVERIFY(withoutCancel.isVisible());
    }

    // Texts may come from the service: markup is shown as it stands.
    void textsArePlain()
    {
        // If the labels rendered rich text, this string would show bold text and an image. Each
        // label must report PlainText, so the markup is shown as characters.
        const QString markup = QStringLiteral("<b>Car</b> <img src=x>");
        AlertBox box(markup, markup, QStringLiteral("OK"));
        QCOMPARE(box.title(), markup);
        QCOMPARE(box.message(), markup);
        const QList<QLabel *> labels = box.findChildren<QLabel *>();
        for (const QLabel *label : labels)
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // A message of several lines is shown whole, not cut to the height of one line.
    void aLongMessageGetsAllItsLines()
    {
        // The message is long enough to wrap across several lines at the box's width.
        const QString message = QStringLiteral("Report a camera with a limit of 60 km/h at longitude 114.051425, "
                                               "latitude 22.539500 on 2026-12-14 at 14:13?");
        AlertBox box(QStringLiteral("Prompt"), message, QStringLiteral("Done"), {QStringLiteral("Cancel")});
        box.show();
        QLabel *shown = nullptr;
        for (QLabel *label : box.findChildren<QLabel *>()) {
            if (label->text() == message)
                shown = label;
        }
        QVERIFY(shown);
        // The label must be at least as tall as heightForWidth asks at its current width, so no
        // line is cut off. The next check proves the text really needs more than two lines.
        QVERIFY(shown->height() >= shown->heightForWidth(shown->width()));
        QVERIFY(shown->heightForWidth(shown->width()) > 2 * shown->fontMetrics().height());
    }
};

VG_TEST(AlertBoxTest)
#include "AlertBoxTest.moc"
