#pragma once

#include "WebViewBackend.h"

#include <QUrl>
#include <QWebEngineView>

#include <memory>

class QWebEngineProfile;

// A web view on a private profile of its own: nothing it loads reaches the disk (no HTTP cache, no
// persistent cookies, no stored history or visited links), pages open no windows, and page console
// messages are logged without their text or source address. The profile lives and dies with the view.
// The application reaches it through WebView and WebViewBackend only.
class PrivateWebView : public QWebEngineView, public WebViewBackend
{
    Q_OBJECT
public:
    explicit PrivateWebView(QWidget *parent = nullptr);
    ~PrivateWebView() override;

    QWebEngineProfile *privateProfile() const { return m_profile; }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override;
    QUrl url() const override;
    void setNavigationFilter(NavigationFilter filter) override;
    void forgetHistory() override;
    void runJavaScript(const QString &script, ScriptResult done) override;

private:
    QWebEngineProfile *m_profile;
    // False once the view is being destroyed: the engine then answers every pending script with an empty
    // result, from inside the destruction of its owner (see runJavaScript).
    std::shared_ptr<bool> m_answering = std::make_shared<bool>(true);
};
