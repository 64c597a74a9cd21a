/*
 * Tests the product-manual list and its manual viewer. They cover the static tables that map a
 * manual type to its page file and text keys, and check that tapping each row pushes a viewer that
 * loads its bundled page. They also cover the page-offset arithmetic, how swipes, nextPage and
 * prePage use it, and that a link to the service root goes to the desktop's URL handler. Each test
 * builds its own ManualFixture, which opens the list in a ScreenHost inside a
 * DeviceScreensSession. Its static helpers run JavaScript in the loaded page, wait for a pageMoved
 * signal, or synthesize a horizontal drag on the web engine's widget.
 */
#include "DeviceScreensSession.h"
#include "GroupedTableView.h"
#include "ProductManualVC.h"
#include "ProductUseVC.h"
#include "ScreenHost.h"
#include "TableRowView.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "WebView.h"

#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include <memory>
#include <optional>

namespace {

// Upper bound for a manual page to report documentLoaded in open(): 30 seconds.
constexpr int kLoadTimeoutMs = 30000;

// Receives the addresses handed to the system's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every address handed to handle, in arrival order; the link test expects exactly one entry.
    QList<QUrl> urls;
public Q_SLOTS:
    // Found by name through QDesktopServices::setUrlHandler, so it must stay a slot taking a const
    // QUrl reference.
    void handle(const QUrl &url) { urls << url; }
};

// The product-manual list in the window; open() shows one manual and waits until it has loaded.
struct ManualFixture
{
    // The list is held through a QPointer, which turns null if the object is destroyed, rather
    // than as an owning pointer.
    ManualFixture()
    {
        manuals = new ProductManualVC;
        host.open(manuals);
    }

    // Taps the row in section 0 and takes the top of the navigation stack. Returns null if the tap
    // pushed no ProductUseVC, if documentLoaded did not arrive in time, or if its first argument
    // was false.
    ProductUseVC *open(int row)
    {
        manuals->tableView()->row(0, row)->tap();
        auto *manual = qobject_cast<ProductUseVC *>(host.nav->topViewController());
        if (!manual)
            return nullptr;
        QSignalSpy loaded(manual, &ProductUseVC::documentLoaded);
        // The first argument of the first documentLoaded emission is the load's success flag.
        if (!loaded.wait(kLoadTimeoutMs) || !loaded.constFirst().constFirst().toBool())
            return nullptr;
        return manual;
    }

    // Runs the script asynchronously and waits up to 10 seconds for the callback. On timeout it
    // returns the string "<no answer>", so the caller's comparison fails instead of hanging.
    static QVariant run(ProductUseVC *manual, const QString &script)
    {
        // Shared with the callback, which may come after a timed-out wait.
        auto answer = std::make_shared<std::optional<QVariant>>();
        manual->web()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
        // has_value tells "no callback yet" apart from a callback that delivered a null or invalid
        // QVariant.
        if (!QTest::qWaitFor([answer] { return answer->has_value(); }, 10000))
            return QStringLiteral("<no answer>");
        return **answer;
    }

    // Waits for the next page move and gives the offset it ended at (-1: none).
    static int moved(ProductUseVC *manual, const std::function<void()> &move)
    {
        // The spy is attached before move() runs, so an emission made during the call is still
        // recorded.
        QSignalSpy spy(manual, &ProductUseVC::pageMoved);
        move();
        if (!spy.wait(5000))
            return -1;
        // Reads the first argument of the latest emission, which is the offset the page ended at.
        return spy.constLast().constFirst().toInt();
    }

    // Presses and releases dx apart, centred on x = 160, with a 3 pixel vertical drift. For dx =
    // 120 the press is at (100, 200) and the release at (220, 203).
    static void swipe(ProductUseVC *manual, int dx)
    {
        QWidget *view = manual->web()->engineView();
        // Input goes to the focus proxy when the engine view has one, otherwise to the view
        // itself.
        QWidget *target = view->focusProxy() ? view->focusProxy() : view;
        const QPoint start(160 - dx / 2, 200);
        QTest::mousePress(target, Qt::LeftButton, {}, start);
        QTest::mouseRelease(target, Qt::LeftButton, {}, start + QPoint(dx, 3));
    }

    DeviceScreensSession session;
    ScreenHost host;
    QPointer<ProductManualVC> manuals;
};

} // namespace

class ManualsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Types 0 to 3 each name a page file and a key; -1 and 4 fall outside the table and must give
    // empty strings for both.
    void theManualTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("titleKey");
        QTest::newRow("platform") << 0 << QStringLiteral("platform.html") << QStringLiteral("query_platform");
        QTest::newRow("client one") << 1 << QStringLiteral("ios_client.html") << QStringLiteral("ios_client");
        QTest::newRow("client two") << 2 << QStringLiteral("android_client.html") << QStringLiteral("android_client");
        QTest::newRow("product use") << 3 << QStringLiteral("index.html") << QStringLiteral("product_use");
        QTest::newRow("below the table") << -1 << QString() << QString();
        QTest::newRow("above the table") << 4 << QString() << QString();
    }

    void theManualTable()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QString, titleKey);
        QCOMPARE(ProductUseVC::manualFile(type), file);
        QCOMPARE(ProductUseVC::titleKey(type), titleKey);
        // Every type uses the same key for its row text as for its title.
        QCOMPARE(ProductUseVC::rowTextKey(type), titleKey);
        // Only the valid types have a resource under :/manuals/ and a non-empty translation to
        // check.
        if (!file.isEmpty()) {
            QVERIFY(QFile::exists(QStringLiteral(":/manuals/") + file));
            QVERIFY(!Texts::text(titleKey).isEmpty());
        }
    }

    void eachRowShowsItsManual_data()
    {
        QTest::addColumn<int>("row");
        // One row per manual, kManualCount in all, so the test follows the table's size.
        for (int row = 0; row < ProductUseVC::kManualCount; ++row)
            QTest::addRow("row %d", row) << row;
    }

    void eachRowShowsItsManual()
    {
        QFETCH(int, row);
        ManualFixture f;
        QCOMPARE(f.manuals->title(), Texts::text(QStringLiteral("product_manual")));
        QCOMPARE(f.manuals->tableView()->numberOfRows(0), ProductUseVC::kManualCount);
        TableRowView *cell = f.manuals->tableView()->row(0, row);
        QCOMPARE(cell->text(), Texts::text(ProductUseVC::rowTextKey(row)));
        QCOMPARE(cell->accessoryType(), TableRowView::DisclosureIndicator);
        QVERIFY(cell->hasImage());

        ProductUseVC *manual = f.open(row);
        QVERIFY(manual);
        QCOMPARE(manual->productManualType(), row);
        QCOMPARE(manual->title(), Texts::text(ProductUseVC::titleKey(row)));
        // The viewer loads the page from the qrc resource built from manualFile, not from the
        // network.
        QCOMPARE(manual->web()->url(), QUrl(QStringLiteral("qrc:/manuals/") + ProductUseVC::manualFile(row)));
        // A non-empty document title shows that the page was actually parsed, not just navigated
        // to.
        QVERIFY(!ManualFixture::run(manual, QStringLiteral("document.title")).toString().isEmpty());
        // The style sheet beside the pages loads too.
        QCOMPARE(ManualFixture::run(manual, QStringLiteral("document.styleSheets.length")).toInt(), 1);
    }

    // Page height 500. The next-page rows expect y + h capped at contentHeight - h and never below
    // 0, so 1200 in 2000 gives 1500 and a 300 tall page stays at 0. The back rows expect y - h
    // floored at 0, so 1200 gives 700 and 300 gives 0.
    void pageOffsets_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("contentHeight");
        QTest::addColumn<int>("offset");
        // Must match the h in pageOffsets, which the expected offsets were worked out with.
        const int h = 500;
        QTest::newRow("next from the top") << true << 0 << 2000 << h;
        QTest::newRow("next near the end stops at the end") << true << 1200 << 2000 << 1500;
        QTest::newRow("next at the end stays") << true << 1500 << 2000 << 1500;
        QTest::newRow("next on a short page stays at the top") << true << 0 << 300 << 0;
        QTest::newRow("back one page") << false << 1200 << 2000 << 700;
        QTest::newRow("back near the top stops at the top") << false << 300 << 2000 << 0;
        QTest::newRow("back at the top stays") << false << 0 << 2000 << 0;
    }

    void pageOffsets()
    {
        QFETCH(bool, next);
        QFETCH(int, y);
        QFETCH(int, contentHeight);
        QFETCH(int, offset);
        const int h = 500;
        // prePageOffset takes no content height, since going back only needs the floor at 0.
        QCOMPARE(next ? ProductUseVC::nextPageOffset(y, contentHeight, h) : ProductUseVC::prePageOffset(y, h), offset);
    }

    // Uses the index manual (type 3), which must be more than two viewports tall for the sequence
    // of expected offsets to hold.
    void swipesPageThroughAManual()
    {
        ManualFixture f;
        ProductUseVC *manual = f.open(3);
        QVERIFY(manual);
        const int h = ManualFixture::run(manual, QStringLiteral("window.innerHeight")).toInt();
        const int H = ManualFixture::run(manual, QStringLiteral("document.documentElement.scrollHeight")).toInt();
        QVERIFY2(h > 0 && H > 2 * h, qPrintable(QStringLiteral("%1 / %2").arg(H).arg(h)));

        // A rightward drag of 120 pixels from the top moves one page forward, to h.
        QCOMPARE(ManualFixture::moved(manual, [&] { ManualFixture::swipe(manual, 120); }), h);
        // The second step lands at 2h, or at the last full page if the content ends sooner.
        QCOMPARE(ManualFixture::moved(manual, [&] { manual->nextPage(); }), qMin(2 * h, H - h));
        int y = qMin(2 * h, H - h);
        // Keeps paging forward until the offset reaches the last full page, H - h.
        while (y < H - h)
            y = ManualFixture::moved(manual, [&] { manual->nextPage(); });
        QCOMPARE(y, H - h);
        // At the end a swipe to the right stays there.
        QCOMPARE(ManualFixture::moved(manual, [&] { ManualFixture::swipe(manual, 120); }), H - h);

        // A leftward drag from the end moves back one page, to H - 2h.
        QCOMPARE(ManualFixture::moved(manual, [&] { ManualFixture::swipe(manual, -120); }), H - 2 * h);
        // prePage goes back a further page, floored at the top.
        QCOMPARE(ManualFixture::moved(manual, [&] { manual->prePage(); }), qMax(H - 3 * h, 0));

        // Animated, the move ends at the same place.
        Screen::setAnimationsEnabled(true);
        // Starting from H - 3h, nextPage should land at H - 2h even when the scroll is animated,
        // because pageMoved reports where the move ended.
        const int animated = ManualFixture::moved(manual, [&] { manual->nextPage(); });
        // Switched back off before the remaining moves.
        Screen::setAnimationsEnabled(false);
        QCOMPARE(animated, H - 2 * h);
        // y still holds H - h from the forward loop, so this pages back until the top.
        while (y > 0)
            y = ManualFixture::moved(manual, [&] { manual->prePage(); });
        // At the top a swipe to the left stays there.
        QCOMPARE(ManualFixture::moved(manual, [&] { ManualFixture::swipe(manual, -120); }), 0);
        QCOMPARE(f.host.nav->topViewController(), manual);   // swipes here page, they do not pop
    }

    // Installs the catcher as the handler for http and waits until the platform manual's
    // service-root link carries the simulator's root address. Clicking the link must pass that
    // address to the handler. The viewer must stay on platform.html, and the simulator must record
    // no request.
    void aLinkToTheServiceGoesToTheSystemBrowser()
    {
        ManualFixture f;
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "handle");
        ProductUseVC *manual = f.open(0);
        QVERIFY(manual);
        const QUrl root = f.session.sim().root();
        // QTRY because the link's href is filled in after the page has loaded.
        QTRY_COMPARE(ManualFixture::run(manual, QStringLiteral("document.querySelector('a.service-root').href")).toString(),
                     root.toString());

        ManualFixture::run(manual, QStringLiteral("document.querySelector('a.service-root').click(); true"));
        QTRY_COMPARE(catcher.urls, QList<QUrl>{root});
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(manual->web()->url(), QUrl(QStringLiteral("qrc:/manuals/platform.html")));
        QVERIFY(f.session.sim().requests().isEmpty());
    }

    // Only the exact root counts, with or without the final slash; a deeper path, another port or
    // a qrc address does not.
    void onlyTheServiceRootCounts_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("isRoot");
        QTest::newRow("the root") << QStringLiteral("http://127.0.0.1:8080/") << true;
        QTest::newRow("without the final slash") << QStringLiteral("http://127.0.0.1:8080") << true;
        QTest::newRow("a page of the service") << QStringLiteral("http://127.0.0.1:8080/Server/x.aspx") << false;
        QTest::newRow("another port") << QStringLiteral("http://127.0.0.1:8081/") << false;
        QTest::newRow("a manual") << QStringLiteral("qrc:/manuals/index.html") << false;
    }

    void onlyTheServiceRootCounts()
    {
        QFETCH(QString, url);
        QFETCH(bool, isRoot);
        QCOMPARE(ProductUseVC::isServiceRoot(QUrl(url), QStringLiteral("http://127.0.0.1:8080/")), isRoot);
    }
};

VG_TEST(ManualsTest)
#include "ManualsTest.moc"
