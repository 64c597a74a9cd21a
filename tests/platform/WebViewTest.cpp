#include "TestRegistry.h"
#include "WebEngineModule.h"
#include "WebView.h"

#include <QSignalSpy>
#include <QTest>

// The platform tests do not load the web engine: here its module is missing, as on a machine where it
// could not be installed.
class WebViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qputenv("VG_WEBENGINE_MODULE", "/nonexistent/libvgwebengine.so"); }
    void cleanupTestCase() { qunsetenv("VG_WEBENGINE_MODULE"); }

    void moduleIsLookedForWhereSaid()
    {
        QCOMPARE(WebEngineModule::path(), QStringLiteral("/nonexistent/libvgwebengine.so"));
        qunsetenv("VG_WEBENGINE_MODULE");
        QVERIFY(WebEngineModule::path().endsWith(QLatin1String("/libvgwebengine.so")));
        qputenv("VG_WEBENGINE_MODULE", "/nonexistent/libvgwebengine.so");
    }

    // A view without its engine stays empty and says every load failed, instead of never answering.
    void withoutTheModuleEveryLoadFails()
    {
        QVERIFY(!WebEngineModule::load());
        QVERIFY(!WebEngineModule::isLoaded());
        WebView view;
        QVERIFY(!view.isAvailable());
        QVERIFY(!view.engineView());
        QSignalSpy finished(&view, &WebView::loadFinished);
        view.load(QUrl(QStringLiteral("qrc:/manuals/platform.html")));
        QVERIFY(finished.wait(1000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(view.url().isEmpty());
        bool ran = false;
        view.runJavaScript(QStringLiteral("1"), [&ran](const QVariant &) { ran = true; });
        view.forgetHistory();
        QVERIFY(!ran);
    }
};

VG_TEST(WebViewTest)
#include "WebViewTest.moc"
