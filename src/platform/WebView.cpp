/*
 * Wraps whatever backend the web engine module makes, places its widget in a margin-less layout
 * and relays its four load signals under this view's own names. When no backend was made, the
 * layout stays empty and each call does nothing or reports failure.
 */
#include "WebView.h"

#include "WebEngineModule.h"

#include <QTimer>
#include <QVBoxLayout>

WebView::WebView(QWidget *parent)
    : QWidget(parent)
    , m_backend(WebEngineModule::createView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_backend)
        return;
    QWidget *view = m_backend->widget();
    layout->addWidget(view);
    // Focus given to this view passes on to the engine's widget.
    setFocusProxy(view);
    // By name: this side has no symbol of the engine.
    connect(view, SIGNAL(loadStarted()), this, SIGNAL(loadStarted()));
    connect(view, SIGNAL(loadProgress(int)), this, SIGNAL(loadProgress(int)));
    connect(view, SIGNAL(titleChanged(QString)), this, SIGNAL(titleChanged(QString)));
    connect(view, SIGNAL(loadFinished(bool)), this, SIGNAL(loadFinished(bool)));
}

void WebView::load(const QUrl &url)
{
    if (m_backend) {
        m_backend->load(url);
        return;
    }
    // Emitted from a zero-delay timer, so slots connected after load() returns still get
    // loadFinished(false), as they would after a real load.
    QTimer::singleShot(0, this, [this] { Q_EMIT loadFinished(false); });
}

QUrl WebView::url() const
{
    return m_backend ? m_backend->url() : QUrl();
}

void WebView::setNavigationFilter(NavigationFilter filter)
{
    if (m_backend)
        m_backend->setNavigationFilter(std::move(filter));
}

void WebView::forgetHistory()
{
    if (m_backend)
        m_backend->forgetHistory();
}

void WebView::runJavaScript(const QString &script, WebViewBackend::ScriptResult done)
{
    if (m_backend)
        m_backend->runJavaScript(script, std::move(done));
}
