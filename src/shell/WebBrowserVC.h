#pragma once

#include "Screen.h"

#include <QUrl>

class WebView;
class QProgressBar;
class QPushButton;

// The in-app browser of one address (the service's report page, whose address carries the user's
// credentials): a private web view that keeps no cache and forgets each page from its history once
// loaded, an optional progress line and a share item. The address is never logged and never handed to
// another program; sharing hands on the page without its credentials.
class WebBrowserVC : public Screen
{
    Q_OBJECT
public:
    explicit WebBrowserVC(const QUrl &address, QWidget *parent = nullptr);

    QUrl address() const { return m_address; }

    void setShowsProgress(bool shows);
    bool showsProgress() const { return m_showsProgress; }
    void setSharingEnabled(bool enabled);
    bool sharingEnabled() const { return m_sharingEnabled; }

    // What sharing hands on: the address without user information and without any query member but
    // "language".
    static QString shareText(const QUrl &address);
    // Puts shareText of the address on the clipboard and says so.
    void share();

    WebView *webView() const { return m_webView; }
    QPushButton *shareItem() const { return m_shareItem; }

Q_SIGNALS:
    void loadFinished(bool ok);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QUrl m_address;
    WebView *m_webView;
    QProgressBar *m_progress;
    QPushButton *m_shareItem = nullptr;
    bool m_showsProgress = true;
    bool m_sharingEnabled = false;
};
