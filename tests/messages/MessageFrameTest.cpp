/*
 * Checks the geometry MessageFrame computes for one chat row, and the time strings MessageTimeText
 * gives, against numbers worked out by hand. Each layout case builds a message with message(),
 * lays it out with frameOf() in a 320-wide row at the fixed moment kNow, then compares the icon,
 * bubble and time rectangles and the row height. Text bubbles are compared with measured(), which
 * asks QPainter for the wrapped size under the bubble's wrap rule. Each time-text row pins a time
 * zone, a language and a default locale, and a scope guard puts them back.
 */
#include "LocalTimeZone.h"
#include "MessageFrame.h"
#include "MessageTimeText.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>
#include <QTextOption>

namespace {

const QString kUser = QStringLiteral("demo");
// Every layout case is laid out at this moment, so nothing depends on the clock. A message from
// message() is 60 seconds older, which is why its time reads 15:29.
const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 30, 0));

// The message comes from the dealer, or from kUser when own is set, so the frame can tell its side
// from the sender. A null text leaves context unset, while an empty but non-null text is stored as
// empty.
std::shared_ptr<const UserMessageQuery> message(int type, bool own, const QString &text = {})
{
    auto m = std::make_shared<UserMessageQuery>();
    m->id_ = QStringLiteral("id");
    m->from = own ? kUser : QStringLiteral("dealer");
    m->to = own ? QStringLiteral("dealer") : kUser;
    m->msgType = type;
    m->createTime = kNow.addSecs(-60);
    if (!text.isNull())
        m->context = text;
    return m;
}

// The text's size as Qt's painter measures it with the bubble's wrap rule: between words, and inside a word
// that does not fit a line. An empty text takes a line.
QSizeF measured(const QString &text)
{
    // An empty text would measure zero high, so one line of the text font's height is returned
    // instead, as the bubble is expected to keep one line.
    if (text.isEmpty())
        return QSizeF(0, QFontMetricsF(MessageFrame::textFont()).height());
    QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    painter.setFont(MessageFrame::textFont());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // 180 is the widest a bubble's text may run; the huge height lets the text wrap freely, so
    // only the width limits it.
    return painter.boundingRect(QRectF(0, 0, 180, 1e9), text, option).size();
}

MessageFrame frameOf(std::shared_ptr<const UserMessageQuery> m, bool showTime)
{
    MessageFrame frame;
    frame.setShowTime(showTime);
    // The row is 320 wide, and every expected rectangle below is derived from that width.
    frame.setMessage(std::move(m), {kUser, kNow, 320});
    return frame;
}

} // namespace

class MessageFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExample_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QRectF>("icon");
        QTest::addColumn<QRectF>("content");
        QTest::addColumn<double>("height");
        // Peer row: a 10 margin puts the 40-wide icon at x 10, and a 10 gap puts the bubble at 60.
        // The height is 10 above, the 45-high voice bubble and 10 below, so 65.
        QTest::newRow("peer's voice") << 5 << false << QRectF(10, 10, 40, 40) << QRectF(60, 10, 80, 45) << 65.0;
        // Own row mirrors it: the icon sits at 320 − 10 − 40 = 270 and the bubble ends 10 before
        // it at 260, so an 80-wide bubble starts at 180. The 65-high picture bubble gives 10 + 65
        // + 10 = 85.
        QTest::newRow("own picture") << 4 << true << QRectF(270, 10, 40, 40) << QRectF(180, 10, 80, 65) << 85.0;
        QTest::newRow("unknown type: an empty bubble of a picture's size")
            << 9 << false << QRectF(10, 10, 40, 40) << QRectF(60, 10, 80, 65) << 85.0;
    }

    void workedExample()
    {
        QFETCH(int, type);
        QFETCH(bool, own);
        const MessageFrame frame = frameOf(message(type, own), false);
        // Without a time line the time rectangle is null and the row starts 10 from the top.
        QCOMPARE(frame.timeF(), QRectF());
        QFETCH(QRectF, icon);
        QFETCH(QRectF, content);
        QFETCH(double, height);
        QCOMPARE(frame.iconF(), icon);
        QCOMPARE(frame.contentF(), content);
        QCOMPARE(frame.cellHeight(), height);
        QCOMPARE(frame.isOwn(), own);
    }

    void timeLinePushesTheRowDown()
    {
        const MessageFrame frame = frameOf(message(5, false), true);
        const QSizeF text = QFontMetricsF(MessageFrame::timeFont()).size(Qt::TextSingleLine, frame.timeText());
        QCOMPARE(frame.timeText(), QStringLiteral("15:29"));
        // The box is centred on the text's own width, then padded 15 across and 10 down, 10 from
        // the top. For example a 30-wide text starts at (320 − 30) / 2 = 145.
        QCOMPARE(frame.timeF(), QRectF((320 - text.width()) / 2, 10, text.width() + 15, text.height() + 10));
        // The icon and the bubble start 10 below the time box, and the row still ends 10 below the
        // bubble.
        QCOMPARE(frame.iconF().y(), frame.timeF().bottom() + 10);
        QCOMPARE(frame.contentF().y(), frame.iconF().y());
        QCOMPARE(frame.cellHeight(), frame.contentF().bottom() + 10);
    }

    void textBubbleIsMeasured_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("own");
        QTest::newRow("one short word, peer") << QStringLiteral("Hi") << false;
        QTest::newRow("long text wraps at 180, own")
            << QStringLiteral("The car is due for its yearly check, please call us to book a time that suits you.")
            << true;
        QTest::newRow("empty text") << QStringLiteral("") << true;
        // A word wider than a line breaks inside it, and the bubble stays within the row on either side.
        const QString word(60, QLatin1Char('w'));
        QTest::newRow("a 60-letter word, peer") << word << false;
        QTest::newRow("a 60-letter word, own") << word << true;
    }

    void textBubbleIsMeasured()
    {
        QFETCH(QString, text);
        QFETCH(bool, own);
        const MessageFrame frame = frameOf(message(3, own, text), false);
        const QSizeF size = measured(text);
        // Because the wrap may break inside a word, even the 60-letter word stays within 180.
        QVERIFY(size.width() <= 180);
        // The bubble pads the measured text by 40 across and 25 down; for example, a 100 × 20 text
        // gives a 140 × 45 bubble.
        QCOMPARE(frame.contentF().width(), size.width() + 40);
        QCOMPARE(frame.contentF().height(), size.height() + 25);
        // An own bubble ends 10 before the icon at 270, so its x is 260 minus its width, which is
        // 120 in that example. A peer bubble starts at 60 whatever its width.
        const double expectedX = own ? 320 - 10 - 40 - 10 - frame.contentF().width() : 60;
        QCOMPARE(frame.contentF().x(), expectedX);
        QVERIFY(frame.contentF().left() >= 0);
        QVERIFY(frame.contentF().right() <= 320);
    }

    // Both interfaces, each from its own table; the digits stay Western whatever the default locale. Ages are
    // whole 24-hour periods, so across the night clocks went forward (New York, 10 March 2024) a message a day
    // old was written an hour earlier on the clock.
    void timeTexts_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("bubble");
        struct Row
        {
            const char *zone;
            const char *name;
            qint64 age;
            const char *enTab, *enBubble, *zhTab, *zhBubble;
        };
        // 86399 seconds old is still today, while 86400 is Yesterday. From 48 hours on, a date is
        // shown: with the year in the tab, and with the time in the bubble.
        const QList<Row> rows{
            {"UTC", "0 s", 0, "15:30", "15:30", "15:30", "15:30"},
            {"UTC", "86399 s", 86399, "15:30", "15:30", "15:30", "15:30"},
            {"UTC", "86400 s", 86400, "Yesterday", "Yesterday 15:30", "昨天", "昨天 15:30"},
            {"UTC", "30 h", 30 * 3600, "Yesterday", "Yesterday 09:30", "昨天", "昨天 09:30"},
            {"UTC", "48 h", 48 * 3600, "03/08/2024", "03/08 15:30", "03月08日", "03月08日15:30"},
            {"UTC", "3 days", 3 * 86400, "03/07/2024", "03/07 15:30", "03月07日", "03月07日15:30"},
            {"UTC", "an hour ahead: today", -3600, "16:30", "16:30", "16:30", "16:30"},
            {"UTC", "two days ahead: a date", -2 * 86400, "03/12/2024", "03/12 15:30", "03月12日", "03月12日15:30"},
            {"America/New_York", "86399 s across the change", 86399, "14:30", "14:30", "14:30", "14:30"},
            {"America/New_York", "86400 s across the change", 86400, "Yesterday", "Yesterday 14:30", "昨天", "昨天 14:30"},
            {"America/New_York", "48 h across the change", 48 * 3600, "03/08/2024", "03/08 14:30", "03月08日", "03月08日14:30"},
        };
        for (const Row &row : rows) {
            // Each row becomes two test rows, English and zh-Hans, named by language, zone and
            // age.
            QTest::addRow("en, %s, %s", row.zone, row.name) << QByteArray(row.zone) << QStringLiteral("en") << row.age
                                                             << QString::fromUtf8(row.enTab) << QString::fromUtf8(row.enBubble);
            QTest::addRow("zh_CN, %s, %s", row.zone, row.name)
                << QByteArray(row.zone) << QStringLiteral("zh-Hans") << row.age << QString::fromUtf8(row.zhTab)
                << QString::fromUtf8(row.zhBubble);
        }
    }

    void timeTexts()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, language);
        QFETCH(qint64, age);
        QFETCH(QString, tab);
        QFETCH(QString, bubble);
        // The zone is pinned for this row only. The language and the default locale are saved
        // before anything changes, so the guard can restore them even when a comparison fails.
        const LocalTimeZone pinned(zone.constData());
        const QString before = Texts::language();
        const QLocale defaultLocale;
        const auto restore = qScopeGuard([&] {
            // Texts::language reports Chinese as zh_CN while useLanguages is given zh-Hans, so the
            // name is mapped back; any other language is restored as en.
            Texts::useLanguages({before == QLatin1String("zh_CN") ? QStringLiteral("zh-Hans") : QStringLiteral("en")});
            QLocale::setDefault(defaultLocale);
        });
        Texts::useLanguages({language});
        // An Arabic default locale would print other digits if the texts followed it, and the
        // expected strings use Western digits.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const QDateTime now(QDate(2024, 3, 10), QTime(15, 30));
        // A positive age lies in the past and a negative one in the future; for example, −3600
        // gives 16:30 the same day, still shown as a bare time.
        const QDateTime time = now.addSecs(-age);
        QCOMPARE(MessageTimeText::tabText(time, now), tab);
        QCOMPARE(MessageTimeText::bubbleText(time, now), bubble);
    }

    void noTimeGivesNoText()
    {
        // With no time there is nothing to show, so both texts come back empty.
        QCOMPARE(MessageTimeText::tabText(std::nullopt, kNow), QString());
        QCOMPARE(MessageTimeText::bubbleText(std::nullopt, kNow), QString());
    }
};

// The moc include that follows supplies the meta-object code for this Q_OBJECT class, which is
// declared in the .cpp.
VG_TEST(MessageFrameTest)
#include "MessageFrameTest.moc"
