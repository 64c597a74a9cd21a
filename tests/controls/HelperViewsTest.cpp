/*
 * Tests the Helper functions that build or show small views: the waiting HUD, timed notices with
 * completion callbacks, the selected-cell background, the navigation bar shadow, the title label,
 * the back button, colour parsing from text, loading pictures from the disk cache, the feedback
 * dialog and coverage of the text tables. init shortens notice timing and shows a 320 × 568 window
 * that serves as the parent. cleanup destroys that window and restores the default timing, so no
 * notice or timing setting carries over into the next test.
 */
#include "Feedback.h"
#include "HelperViews.h"
#include "Images.h"
#include "NoticeOverlay.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "WaitingOverlay.h"

#include <QBuffer>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QtNetwork/QNetworkDiskCache>

using namespace std::chrono_literals;

namespace {

// Writes bytes under an address into a QNetworkDiskCache rooted at Helper::pictureCacheDir(), so
// downloadImageFromCache can find them without any network. If prepare returns null, QVERIFY
// records the failure and returns from this helper.
void storeInPictureCache(const QString &address, const QByteArray &bytes)
{
    QNetworkDiskCache cache;
    cache.setCacheDirectory(Helper::pictureCacheDir());
    QNetworkCacheMetaData meta;
    meta.setUrl(QUrl(address));
    meta.setSaveToDisk(true);
    QIODevice *device = cache.prepare(meta);
    QVERIFY(device);
    device->write(bytes);
    // insert commits the written bytes as the cache entry for the address in the metadata.
    cache.insert(device);
}

// Encodes a solid blue pixmap as PNG bytes: a real picture whose size the test can check after it
// is decoded.
QByteArray png(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class HelperViewsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Short notice timing keeps the QTRY waits in the notify tests brief; cleanup passes {} to
        // go back to the default.
        Helper::setNoticeTiming({20ms, 5ms});
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 568);
        m_window->show();
    }
    void cleanup()
    {
        // Destroying the window also destroys every notice and HUD parented to it.
        m_window.reset();
        Helper::setNoticeTiming({});
    }

    void showHUD_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("label only") << QString();
        QTest::newRow("with detail") << QStringLiteral("Swipe right to go back");
    }
    void showHUD()
    {
        QFETCH(QString, subtitle);
        // The HUD is created without a parent; showHUD is expected to reparent it into the window
        // (checked below), and the window then owns it.
        auto *hud = new WaitingOverlay;
        // The row with an empty subtitle uses the overload without a subtitle, so both overloads
        // are covered; that overload must leave the details text empty.
        if (subtitle.isEmpty())
            Helper::showHUD(QStringLiteral("Logging in"), m_window.get(), hud);
        else
            Helper::showHUD(QStringLiteral("Logging in"), subtitle, m_window.get(), hud);
        QCOMPARE(hud->parentWidget(), m_window.get());
        QCOMPARE(hud->labelText(), QStringLiteral("Logging in"));
        QCOMPARE(hud->detailsText(), subtitle);
        QCOMPARE(hud->opacity(), 0.64);
        QVERIFY(hud->isSquare());
        QVERIFY(hud->isShowing());
        QVERIFY(hud->isVisible());
    }

    // The notice is gone from the view before the completion runs, and only after its presentation.
    void notifyRunsCompletionAfterPresentation_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("tick") << true;
        QTest::newRow("cross") << false;
    }
    void notifyRunsCompletionAfterPresentation()
    {
        QFETCH(bool, success);
        int runs = 0;
        int noticesAtCompletion = -1;
        // The completion captures by reference and records how many notices are still children of
        // the window at the moment it runs.
        Helper::showNotify(success, QStringLiteral("bad"), m_window.get(), [&] {
            ++runs;
            noticesAtCompletion = int(m_window->findChildren<NoticeOverlay *>().size());
        });
        const QList<NoticeOverlay *> notices = m_window->findChildren<NoticeOverlay *>();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first()->text(), QStringLiteral("bad"));
        QVERIFY(notices.first()->hasPicture());
        QCOMPARE(notices.first()->opacity(), 0.95);
        QVERIFY(notices.first()->isPresenting());
        // The completion must not run inside showNotify; it runs later from the event loop.
        QCOMPARE(runs, 0);

        QTRY_COMPARE(runs, 1);
        // Zero notices at completion means the notice had already removed itself before the
        // callback ran.
        QCOMPARE(noticesAtCompletion, 0);
    }

    void notifyWithoutCompletionRemovesItself()
    {
        Helper::showNotify(false, QStringLiteral("x"), m_window.get());
        QPointer<NoticeOverlay> notice = m_window->findChild<NoticeOverlay *>();
        QVERIFY(notice);
        // The QPointer becomes null when the notice is deleted, so this polls until the notice
        // removes itself.
        QTRY_VERIFY(notice.isNull());
    }

    // Without a view the caller's flow still goes on, but never inside the call.
    void notifyWithoutView()
    {
        int runs = 0;
        Helper::showNotify(true, QStringLiteral("x"), nullptr, [&runs] { ++runs; });
        // With no view, the completion is still deferred instead of being called at once.
        QCOMPARE(runs, 0);
        QTRY_COMPARE(runs, 1);
    }

    // A completion that would touch a screen that is gone does not run.
    void notifyViewGone()
    {
        bool ran = false;
        auto view = std::make_unique<QWidget>();
        Helper::showNotify(false, QStringLiteral("x"), view.get(), [&ran] { ran = true; });
        // The view is destroyed while its notice is still pending.
        view.reset();
        // A notice of the same timing shown later is done after the first would have been.
        bool laterDone = false;
        // This notice uses the same timing and starts later, so once its completion has run, the
        // first notice's time has passed too; `ran` still being false shows that the first
        // completion was dropped.
        Helper::showNotify(false, QStringLiteral("y"), m_window.get(), [&laterDone] { laterDone = true; });
        QTRY_VERIFY(laterDone);
        QVERIFY(!ran);
    }

    void cellSelectedView_data()
    {
        QTest::addColumn<bool>("isBlack");
        QTest::newRow("pattern") << true;
        QTest::newRow("green") << false;
    }
    void cellSelectedView()
    {
        QFETCH(bool, isBlack);
        const QRect frame(0, 0, 320, 44);
        // The caller owns the returned view; the unique_ptr deletes it.
        std::unique_ptr<QWidget> view(Helper::getCellSelectedView(frame, isBlack));
        QCOMPARE(view->geometry(), frame);
        QVERIFY(view->autoFillBackground());
        const QBrush brush = view->palette().brush(QPalette::Window);
        // The black variant is painted with a texture brush; the other variant is a solid 12, 174,
        // 0 fill.
        if (isBlack) {
            QVERIFY(!brush.texture().isNull());
        } else {
            QCOMPARE(brush.color(), QColor(12, 174, 0));
        }
    }

    void navigationBarShadow()
    {
        QWidget bar;
        Helper::shadowNavBar(&bar);
        auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(bar.graphicsEffect());
        QVERIFY(shadow);
        QCOMPARE(shadow->offset(), QPointF(0, 3.5));
        // The alpha is compared with a tolerance because a colour stores it in 8 bits: 0.29 × 255
        // gives 74, which reads back as about 0.2902.
        QVERIFY(qAbs(shadow->color().alphaF() - 0.29) < 0.01);
    }

    void titleView_data()
    {
        QTest::addColumn<bool>("isFirstVC");
        QTest::addColumn<QRect>("frame");
        // A title on the first screen gets a wider label, 180 against 100, both placed at y 4.
        QTest::newRow("first screen") << true << QRect(0, 4, 180, 44);
        QTest::newRow("pushed screen") << false << QRect(0, 4, 100, 44);
    }
    void titleView()
    {
        QFETCH(bool, isFirstVC);
        QFETCH(QRect, frame);
        // The markup in the name must appear literally, because the label is expected to use plain
        // text (checked below).
        const QString name = QStringLiteral("<i>Car</i> 1");
        std::unique_ptr<QLabel> label(Helper::getTitleView(name, isFirstVC));
        QCOMPARE(label->geometry(), frame);
        QCOMPARE(label->text(), name);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->font().pixelSize(), 20);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
    }

    void backButton()
    {
        std::unique_ptr<QPushButton> button(Helper::getMetroBackItemView());
        QCOMPARE(button->geometry(), QRect(0, 8, 52, 30));
        QCOMPARE(button->text(), QStringLiteral("  返回"));
        QCOMPARE(button->font().pixelSize(), 15);
        // Both images must resolve to non-empty paths; otherwise the contains check below would
        // pass trivially, since any string contains an empty one.
        QVERIFY(!Images::path(QStringLiteral("settings_back_btn")).isEmpty());
        QVERIFY(!Images::path(QStringLiteral("settings_back_btn_pressed")).isEmpty());
        QVERIFY(button->styleSheet().contains(Images::path(QStringLiteral("settings_back_btn_pressed"))));
    }

    void colorByString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QColor>>("color");
        // Per these rows, three comma-separated parts are trimmed and clamped to 0–255, and a
        // fourth part is ignored. Parts that are not numbers read as 0. Fewer than three parts, or
        // empty text, gives no colour.
        QTest::newRow("pure red") << QStringLiteral("255,0,0") << std::optional<QColor>(QColor(255, 0, 0));
        QTest::newRow("green of the rows") << QStringLiteral("12,174,0") << std::optional<QColor>(QColor(12, 174, 0));
        QTest::newRow("blanks around") << QStringLiteral(" 38, 194 ,254") << std::optional<QColor>(QColor(38, 194, 254));
        QTest::newRow("fourth part ignored") << QStringLiteral("1,2,3,4") << std::optional<QColor>(QColor(1, 2, 3));
        QTest::newRow("out of range clamped") << QStringLiteral("300,-5,0") << std::optional<QColor>(QColor(255, 0, 0));
        QTest::newRow("not numbers") << QStringLiteral("a,b,c") << std::optional<QColor>(QColor(0, 0, 0));
        QTest::newRow("two parts") << QStringLiteral("255,0") << std::optional<QColor>();
        QTest::newRow("empty") << QString() << std::optional<QColor>();
    }
    void colorByString()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QColor>, color);
        const std::optional<QColor> parsed = Helper::getColorByString(text);
        QCOMPARE(parsed.has_value(), color.has_value());
        if (color) {
            // Comparing rgba also checks that the parsed colour has full alpha.
            QCOMPARE(parsed->rgba(), color->rgba());
        }
    }

    void pictureFromCache()
    {
        QLabel view;
        const QPixmap before(5, 5);
        view.setPixmap(before);
        // Neither address has a cache entry, so both lookups are expected to fail.
        QVERIFY(!Helper::downloadImageFromCache(QStringLiteral("http://127.0.0.1:1/never.png"), &view, 1024));
        QVERIFY(!Helper::downloadImageFromCache(QString(), &view, 1024));
        // Failed lookups must leave the existing pixmap on the label.
        QCOMPARE(view.pixmap().size(), QSize(5, 5));

        storeInPictureCache(QStringLiteral("http://127.0.0.1:1/banner.png"), png(QSize(32, 16)));
        QVERIFY(Helper::downloadImageFromCache(QStringLiteral("http://127.0.0.1:1/banner.png"), &view, 1024));
        // A successful load replaces the pixmap with the decoded 32 × 16 picture.
        QCOMPARE(view.pixmap().size(), QSize(32, 16));

        storeInPictureCache(QStringLiteral("http://127.0.0.1:1/broken.png"), QByteArrayLiteral("<html>not a picture"));
        // Bytes that are cached but cannot be decoded give false and keep the earlier picture.
        QVERIFY(!Helper::downloadImageFromCache(QStringLiteral("http://127.0.0.1:1/broken.png"), &view, 1024));
        QCOMPARE(view.pixmap().size(), QSize(32, 16));
    }

    void feedbackOverTheScreen()
    {
        auto *screen = new QWidget(m_window.get());
        // The feedback view is expected to sit on the screen's parent window rather than on the
        // screen widget itself.
        QPointer<Feedback> feedback = Helper::showFeedback(screen);
        QVERIFY(feedback);
        QVERIFY(feedback->isVisible());
        QCOMPARE(feedback->parentWidget(), m_window.get());
        feedback->reject();
        // After reject, the feedback view is expected to delete itself, which clears the QPointer.
        QTRY_VERIFY(feedback.isNull());
    }

    void textsInEveryLanguage_data()
    {
        QTest::addColumn<QString>("key");
        // Each key becomes its own data row named after the key, so a failure names the missing
        // text.
        for (const char *key : {"bad_netword", "error_tip", "ok", "PullToLoadMore", "LoadingText", "AllLoaded",
                                "feedback_title", "feedback_hint", "feedback_contact_hint", "feedback_send",
                                "feedback_cancel", "feedback_not_kept"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void textsInEveryLanguage()
    {
        QFETCH(QString, key);
        const QStringList languages = Texts::shippedLanguages();
        // Every shipped language must have non-empty text for the key; the language name is passed
        // as the failure message.
        for (const QString &language : languages)
            QVERIFY2(!Texts::table(language).value(key).isEmpty(), qPrintable(language));
    }

private:
    std::unique_ptr<QWidget> m_window;
};

VG_TEST(HelperViewsTest)
#include "HelperViewsTest.moc"
