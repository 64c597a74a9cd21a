/*
 * Checks NoticeOverlay: present places it on a view, centred, and emits presented once the timed
 * display ends. A null picture still keeps the text, and deleting the view takes the overlay with
 * it before it reports anything.
 */
#include "NoticeOverlay.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class NoticeOverlayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void presentsCentredThenReports()
    {
        QWidget view;
        view.resize(320, 568);
        view.show();
        QPixmap picture(37, 37);
        picture.fill(Qt::white);
        auto *notice = new NoticeOverlay(picture, QStringLiteral("Saved"));
        notice->setOpacity(0.95);
        QSignalSpy presented(notice, &NoticeOverlay::presented);
        QElapsedTimer clock;
        clock.start();
        // With 40 ms and 10 ms, presented must not arrive before 60 ms have passed, and the
        // overlay reports that it is presenting until then.
        notice->present(&view, 40ms, 10ms);

        QCOMPARE(notice->parentWidget(), &view);
        QVERIFY(notice->isVisible());
        QVERIFY(notice->isPresenting());
        QCOMPARE(notice->geometry().center(), view.rect().center());
        QVERIFY(presented.isEmpty());

        QVERIFY(presented.wait());
        QVERIFY(clock.elapsed() >= 60);
        QVERIFY(!notice->isPresenting());
    }

    void missingPictureKeepsTheText()
    {
        // A null pixmap means no picture; the text is kept as given, markup included.
        NoticeOverlay notice(QPixmap(), QStringLiteral("<b>no</b>"));
        QVERIFY(!notice.hasPicture());
        QCOMPARE(notice.text(), QStringLiteral("<b>no</b>"));
    }

    void goneWithItsView()
    {
        auto view = std::make_unique<QWidget>();
        QPointer<NoticeOverlay> notice = new NoticeOverlay(QPixmap(), QStringLiteral("x"));
        QSignalSpy presented(notice.data(), &NoticeOverlay::presented);
        notice->present(view.get(), 10ms, 5ms);
        // present makes the view the overlay's parent, so deleting the view deletes the overlay,
        // and presented is never emitted.
        view.reset();
        QVERIFY(notice.isNull());
        QCOMPARE(presented.size(), 0);
    }
};

VG_TEST(NoticeOverlayTest)
#include "NoticeOverlayTest.moc"
