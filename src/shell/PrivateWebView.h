#pragma once

#include <QUrl>
#include <QWebEngineView>

#include <functional>

class QWebEngineProfile;

// A web view on a private profile of its own: nothing it loads reaches the disk (no HTTP cache, no
// persistent cookies, no stored history or visited links), pages open no windows, and page console
// messages are logged without their text or source address. The profile lives and dies with the view.
class PrivateWebView : public QWebEngineView
{
    Q_OBJECT
public:
    // Asked before the main frame goes to an address; false refuses the navigation.
    using NavigationFilter = std::function<bool(const QUrl &url)>;

    explicit PrivateWebView(QWidget *parent = nullptr);
    ~PrivateWebView() override;

    void setNavigationFilter(NavigationFilter filter);
    QWebEngineProfile *privateProfile() const { return m_profile; }

    // Forgets the pages visited so far: the back and forward list and the visited links.
    void forgetHistory();

private:
    QWebEngineProfile *m_profile;
};
