#include "PrivateWebView.h"

#include <QLoggingCategory>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>

Q_LOGGING_CATEGORY(lcWebEngine, "vg.web", QtInfoMsg)

namespace {

class PrivateWebPage : public QWebEnginePage
{
public:
    PrivateWebPage(QWebEngineProfile *profile, QObject *parent)
        : QWebEnginePage(profile, parent)
    {
    }

    PrivateWebView::NavigationFilter filter;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && filter && !filter(url))
            return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    // The default handler logs the source address, which may carry credentials in its query.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &, int lineNumber,
                                  const QString &) override
    {
        qCDebug(lcWebEngine) << "page console message, level" << int(level) << "line" << lineNumber;
    }
};

} // namespace

PrivateWebView::PrivateWebView(QWidget *parent)
    : QWebEngineView(parent)
    // A profile without a storage name is off the record: it keeps everything in memory.
    , m_profile(new QWebEngineProfile)
{
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    setPage(new PrivateWebPage(m_profile, this));
    // Children go in the order they came: the page before the profile it needs.
    m_profile->setParent(this);
}

PrivateWebView::~PrivateWebView()
{
    *m_answering = false;
}

void PrivateWebView::load(const QUrl &url)
{
    QWebEngineView::load(url);
}

QUrl PrivateWebView::url() const
{
    return QWebEngineView::url();
}

void PrivateWebView::runJavaScript(const QString &script, ScriptResult done)
{
    if (!done) {
        page()->runJavaScript(script);
        return;
    }
    // A script still running when the page goes is answered while the page is destroyed, that is while
    // this view and the screen that owns it are: the caller gets no answer then.
    page()->runJavaScript(script, [answering = m_answering, done = std::move(done)](const QVariant &result) {
        if (*answering)
            done(result);
    });
}

void PrivateWebView::setNavigationFilter(NavigationFilter filter)
{
    static_cast<PrivateWebPage *>(page())->filter = std::move(filter);
}

void PrivateWebView::forgetHistory()
{
    page()->history()->clear();
    m_profile->clearAllVisitedLinks();
}

// The module's entry point, looked up by WebEngineModule.
extern "C" Q_DECL_EXPORT WebViewBackend *vgCreateWebView(QWidget *parent)
{
    return new PrivateWebView(parent);
}
