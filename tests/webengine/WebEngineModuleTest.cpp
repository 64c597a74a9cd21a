#include "TestRegistry.h"
#include "WebEngineModule.h"
#include "WebView.h"

#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTest>

// The web engine module as the app loads it, with the engine running.
class WebEngineModuleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Until the module loads, nothing of the engine is set up, not even the OpenGL context it shares with
    // the widgets: on X11 that set-up takes longer than showing the first window.
    void theSharedContextComesWithTheModule()
    {
        QVERIFY(!WebEngineModule::isLoaded());
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        QVERIFY(!QOpenGLContext::globalShareContext());
        QVERIFY(WebEngineModule::load());
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        QVERIFY(QOpenGLContext::globalShareContext());
    }

    void aPageLoadsAndAnswersScripts()
    {
        WebView view;
        QVERIFY(view.isAvailable());
        QSignalSpy loaded(&view, &WebView::loadFinished);
        view.load(QUrl(QStringLiteral("data:text/html,<p id=x>forty-two</p>")));
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.first().first().toBool(), true);
        QVariant answer;
        view.runJavaScript(QStringLiteral("document.getElementById('x').textContent"),
                           [&answer](const QVariant &result) { answer = result; });
        QTRY_COMPARE(answer, QVariant(QStringLiteral("forty-two")));
    }

    // A screen that asked its page something and is closed before the answer is not called back from
    // inside its own destruction.
    void noAnswerReachesAViewBeingDestroyed()
    {
        auto *view = new WebView;
        QSignalSpy loaded(view, &WebView::loadFinished);
        view->load(QUrl(QStringLiteral("data:text/html,<p>page</p>")));
        QVERIFY(loaded.wait(30000));
        int answers = 0;
        view->runJavaScript(QStringLiteral("1 + 1"), [&answers](const QVariant &) { ++answers; });
        delete view;
        QCoreApplication::processEvents();
        QCOMPARE(answers, 0);
    }
};

VG_TEST(WebEngineModuleTest)
#include "WebEngineModuleTest.moc"
