/*
 * Hosts one address in a web view under a thin progress line, with a share item that copies a form
 * of the address without its credentials. The web view's signals drive the screen. A load start
 * resets the line and shows it if progress is on, and progress fills it. Each finished load hides
 * the line, drops the page from the view's history and re-emits loadFinished. A title that looks
 * like the address never becomes the screen title. viewDidLoad must run first, because it creates
 * the share item and starts the load.
 */
#include "WebBrowserVC.h"

#include "HelperViews.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Texts.h"
#include "WebView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// A page without a title of its own is titled with its address, credentials included: never shown.
bool looksLikeAddress(const QString &title, const QUrl &url)
{
    const QString path = url.path();
    // Any '?' in the title also counts, so a title echoing a query is rejected whatever its path.
    return title.contains(path.size() > 1 ? path : url.host()) || title.contains(QLatin1Char('?'));
}

} // namespace

WebBrowserVC::WebBrowserVC(const QUrl &address, QWidget *parent)
    : Screen(parent)
    , m_address(address)
    , m_webView(new WebView(this))
    , m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("WebBrowserVC"));
    m_webView->setObjectName(QStringLiteral("webView"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    m_progress->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_progress);
    layout->addWidget(m_webView, 1);

    connect(m_webView, &WebView::loadStarted, this, [this] {
        m_progress->setValue(0);
        // Hidden while progress is off, but the value is still reset and filled.
        m_progress->setVisible(m_showsProgress);
    });
    connect(m_webView, &WebView::loadProgress, m_progress, &QProgressBar::setValue);
    connect(m_webView, &WebView::titleChanged, this, [this](const QString &title) {
        if (!looksLikeAddress(title, m_webView->url()))
            setTitle(title);
    });
    connect(m_webView, &WebView::loadFinished, this, [this](bool ok) {
        m_progress->hide();
        // Runs for failed loads too, since ok is not checked before the history is dropped.
        m_webView->forgetHistory();
        Q_EMIT loadFinished(ok);
    });
}

void WebBrowserVC::setShowsProgress(bool shows)
{
    m_showsProgress = shows;
    // Turning progress off hides a line already shown; turning it on waits for the next load
    // start.
    if (!shows)
        m_progress->hide();
}

void WebBrowserVC::setSharingEnabled(bool enabled)
{
    m_sharingEnabled = enabled;
    // Before viewDidLoad there is no item yet; the stored flag is applied when the item is
    // created.
    if (m_shareItem)
        m_shareItem->setVisible(enabled);
}

QString WebBrowserVC::shareText(const QUrl &address)
{
    QUrl shared = address.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QUrlQuery query(address);
    if (query.hasQueryItem(QStringLiteral("language"))) {
        QUrlQuery kept;
        kept.addQueryItem(QStringLiteral("language"),
                          query.queryItemValue(QStringLiteral("language"), QUrl::FullyEncoded));
        shared.setQuery(kept);
    }
    return shared.toString(QUrl::FullyEncoded);
}

void WebBrowserVC::share()
{
    QGuiApplication::clipboard()->setText(shareText(m_address));
    Helper::showNotify(true, Texts::text(QStringLiteral("link_copied")), this);
}

void WebBrowserVC::viewDidLoad()
{
    m_shareItem = new QPushButton(Texts::text(QStringLiteral("share")), this);
    m_shareItem->setObjectName(QStringLiteral("shareItem"));
    m_shareItem->setFlat(true);
    m_shareItem->setFocusPolicy(Qt::NoFocus);
    m_shareItem->setStyleSheet(QStringLiteral("QPushButton { border: none; color: rgb(0,122,255); padding: 0 8px; }"));
    m_shareItem->setVisible(m_sharingEnabled);
    connect(m_shareItem, &QPushButton::clicked, this, &WebBrowserVC::share);
    navigationItem()->setRightBarButtonItem(m_shareItem);

    m_webView->load(m_address);
}

void WebBrowserVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}
