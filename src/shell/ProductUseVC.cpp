/*
 * Shows one packaged HTML manual in a web view and pages through it with swipes. The manual type
 * picks the file and the title from a fixed table, and the page is loaded each time the screen
 * appears. A page move reads the scroll offset, content height and view height by script, computes
 * the target, and animates the window's scroll through a QVariantAnimation. Navigation to the
 * service root is refused and handed to the system browser. After a successful load, service-root
 * links are pointed at that root.
 */
#include "ProductUseVC.h"

#include "AccountScreensLogging.h"
#include "WebView.h"
#include "ServiceClient.h"
#include "SwipeRecognizer.h"
#include "Texts.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct Manual
{
    const char *file;
    const char *titleKey;
    const char *rowTextKey;
};

const Manual kManuals[ProductUseVC::kManualCount] = {
    {"platform.html", "query_platform", "query_platform"},
    {"ios_client.html", "ios_client", "ios_client"},
    {"android_client.html", "android_client", "android_client"},
    {"index.html", "product_use", "product_use"},
};

const Manual *manual(int type)
{
    // Any type outside 0 to kManualCount - 1 gives null, which the public lookups turn into an
    // empty string.
    return type >= 0 && type < ProductUseVC::kManualCount ? &kManuals[type] : nullptr;
}

const QString kManualFolder = QStringLiteral(":/manuals/");

// A text as a JavaScript string literal.
QString scriptString(const QString &text)
{
    // The text is JSON-encoded inside a one-element array and the brackets are cut off, leaving a
    // quoted, escaped literal: a"b becomes ["a\"b"] and then "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

ProductUseVC::ProductUseVC(QWidget *parent)
    : Screen(parent)
    , m_web(new WebView(this))
{
    m_web->setObjectName(QStringLiteral("web"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_web);

    m_pageAnimation.setDuration(kPageAnimationMs);
    m_pageAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    // Each animated value scrolls the page itself by script, not the widget.
    connect(&m_pageAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_web->runJavaScript(QStringLiteral("window.scrollTo(window.scrollX, %1)").arg(value.toInt()));
    });
    // The final scroll goes through scrollTo, so pageMoved reports the offset the page actually
    // reached.
    connect(&m_pageAnimation, &QVariantAnimation::finished, this,
            [this] { scrollTo(m_pageAnimation.endValue().toInt()); });

    m_web->setNavigationFilter([this](const QUrl &url) { return startLoad(url); });
    // The service links are rewritten only on a successful load; documentLoaded is emitted either
    // way.
    connect(m_web, &WebView::loadFinished, this, [this](bool ok) {
        if (ok)
            linkServiceRoot();
        Q_EMIT documentLoaded(ok);
    });
}

QString ProductUseVC::manualFile(int type)
{
    const Manual *entry = manual(type);
    return entry ? QString::fromLatin1(entry->file) : QString();
}

QString ProductUseVC::titleKey(int type)
{
    const Manual *entry = manual(type);
    return entry ? QString::fromLatin1(entry->titleKey) : QString();
}

QString ProductUseVC::rowTextKey(int type)
{
    const Manual *entry = manual(type);
    return entry ? QString::fromLatin1(entry->rowTextKey) : QString();
}

int ProductUseVC::nextPageOffset(int y, int contentHeight, int viewHeight)
{
    // Content shorter than the view has no page below: stay at the top.
    return qMax(0, qMin(y + viewHeight, contentHeight - viewHeight));
}

int ProductUseVC::prePageOffset(int y, int viewHeight)
{
    return qMax(y - viewHeight, 0);
}

bool ProductUseVC::isServiceRoot(const QUrl &url, const QString &serviceRoot)
{
    const auto plain = [](QUrl address) {
        if (address.path().isEmpty())
            address.setPath(QStringLiteral("/"));
        return address.adjusted(QUrl::StripTrailingSlash | QUrl::NormalizePathSegments);
    };
    const QUrl root(serviceRoot);
    return root.isValid() && !root.isEmpty() && plain(url) == plain(root);
}

void ProductUseVC::viewDidLoad()
{
    m_swipe = new SwipeRecognizer(m_web);
    // A right swipe pages down the document; any other direction pages up.
    connect(m_swipe, &SwipeRecognizer::swiped, this, [this](SwipeRecognizer::Direction direction) {
        if (direction == SwipeRecognizer::Right)
            nextPage();
        else
            prePage();
    });
}

void ProductUseVC::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    // Title and file come from the type set before the push. An out-of-range type gives an empty
    // file, and nothing is loaded.
    setTitle(Texts::text(titleKey(m_productManualType)));
    const QString file = manualFile(m_productManualType);
    if (!file.isEmpty())
        loadDocument(file, m_web);
}

void ProductUseVC::loadDocument(const QString &fileName, WebView *view)
{
    const QString path = kManualFolder + fileName;
    // The file must exist in the resources under :/manuals/; the view then loads it as
    // qrc:/manuals/ followed by the name.
    if (!view || !QFileInfo::exists(path)) {
        qCWarning(lcSettingScreens) << "no manual" << fileName;
        return;
    }
    qCDebug(lcSettingScreens) << "manual" << path;
    view->load(QUrl(QStringLiteral("qrc") + path));
}

bool ProductUseVC::startLoad(const QUrl &url)
{
    if (!isServiceRoot(url, ServiceClient::sharedClient().serviceRoot()))
        return true;
    // The service's own site belongs in the system's browser.
    QDesktopServices::openUrl(url);
    return false;
}

void ProductUseVC::linkServiceRoot()
{
    const QString root = ServiceClient::sharedClient().serviceRoot();
    if (root.isEmpty())
        return;
    // The root is inserted as an escaped JavaScript string, so quotes in it cannot end the
    // literal.
    m_web->runJavaScript(QStringLiteral("document.querySelectorAll('a.%1').forEach(function (a) { a.href = %2; });")
                                     .arg(kServiceRootLinkClass, scriptString(root)));
}

void ProductUseVC::nextPage()
{
    movePage([](int y, int contentHeight, int viewHeight) { return nextPageOffset(y, contentHeight, viewHeight); });
}

void ProductUseVC::prePage()
{
    movePage([](int y, int, int viewHeight) { return prePageOffset(y, viewHeight); });
}

void ProductUseVC::movePage(std::function<int(int y, int contentHeight, int viewHeight)> move)
{
    // The script result arrives later; the guard drops it if this screen has been deleted
    // meanwhile.
    const QPointer<ProductUseVC> self(this);
    m_web->runJavaScript(
        QStringLiteral("[Math.round(window.scrollY), document.documentElement.scrollHeight, window.innerHeight]"),
        [self, move = std::move(move)](const QVariant &result) {
            const QVariantList metrics = result.toList();
            if (!self || metrics.size() != 3)
                return;
            const int y = metrics.at(0).toInt();
            const int target = move(y, metrics.at(1).toInt(), metrics.at(2).toInt());
            self->m_pageAnimation.stop();
            // Without animations, or when the page is already at the target, it jumps at once;
            // pageMoved is still emitted through scrollTo.
            if (!Screen::animationsEnabled() || target == y) {
                self->scrollTo(target);
                return;
            }
            self->m_pageAnimation.setStartValue(y);
            self->m_pageAnimation.setEndValue(target);
            self->m_pageAnimation.start();
        });
}

void ProductUseVC::scrollTo(int offset)
{
    const QPointer<ProductUseVC> self(this);
    // The script returns the offset reached, which is smaller than the one asked for when the page
    // cannot scroll that far. pageMoved carries that value.
    m_web->runJavaScript(QStringLiteral("window.scrollTo(window.scrollX, %1); Math.round(window.scrollY)").arg(offset),
                                 [self](const QVariant &reached) {
                                     if (self)
                                         Q_EMIT self->pageMoved(reached.toInt());
                                 });
}
