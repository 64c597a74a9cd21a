#pragma once

#include "WebViewBackend.h"

#include <QWidget>

// A web view on a private profile of its own (nothing it loads reaches the disk, pages open no windows),
// made by the web engine module when the view is created (see WebEngineModule). Without the module it
// stays empty and every load fails.
class WebView : public QWidget
{
    Q_OBJECT
public:
    using NavigationFilter = WebViewBackend::NavigationFilter;

    explicit WebView(QWidget *parent = nullptr);

    bool isAvailable() const { return m_backend; }
    void load(const QUrl &url);
    QUrl url() const;
    void setNavigationFilter(NavigationFilter filter);
    void forgetHistory();
    void runJavaScript(const QString &script, WebViewBackend::ScriptResult done = {});

    // The engine's own view (a QWebEngineView); tests reach the page through it. None without the module.
    QWidget *engineView() const { return m_backend ? m_backend->widget() : nullptr; }

Q_SIGNALS:
    void loadStarted();
    void loadProgress(int percent);
    void titleChanged(const QString &title);
    void loadFinished(bool ok);

private:
    WebViewBackend *m_backend;   // its widget is a child of this view
};
