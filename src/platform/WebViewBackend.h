#pragma once

#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

// What WebView asks of the web engine module. The module's view implements it; its widget() emits
// loadStarted(), loadProgress(int), titleChanged(QString) and loadFinished(bool). Calls go through this
// table only, so the application needs no symbol of the engine until the module is loaded.
class WebViewBackend
{
public:
    // Asked before the main frame goes to an address; false refuses the navigation.
    using NavigationFilter = std::function<bool(const QUrl &url)>;
    using ScriptResult = std::function<void(const QVariant &result)>;

    virtual ~WebViewBackend() = default;

    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual void setNavigationFilter(NavigationFilter filter) = 0;
    // Forgets the pages visited so far: the back and forward list and the visited links.
    virtual void forgetHistory() = 0;
    // Runs script in the page; done (if any) gets its result later, on the main thread, unless the view is
    // destroyed first.
    virtual void runJavaScript(const QString &script, ScriptResult done) = 0;
};

// The module's one entry point, looked up by name.
using CreateWebViewFunction = WebViewBackend *(*)(QWidget *parent);
inline constexpr char kCreateWebViewSymbol[] = "vgCreateWebView";
