#pragma once

#include "Screen.h"

#include <QUrl>
#include <QVariantAnimation>

#include <functional>

class WebView;
class SwipeRecognizer;

// One product manual, an HTML page of the package, in a web view that pages down on a swipe to the
// right and up on a swipe to the left. A link to the service's own address opens in the system's
// browser instead.
class ProductUseVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kManualCount = 4;
    static constexpr int kPageAnimationMs = 600;
    // Links with this class go to the service's address (set when the page has loaded).
    static inline const QString kServiceRootLinkClass = QStringLiteral("service-root");

    explicit ProductUseVC(QWidget *parent = nullptr);

    // By manual type 0 to 3; empty for any other.
    static QString manualFile(int type);
    static QString titleKey(int type);
    static QString rowTextKey(int type);

    // Where a page move goes: one view height down, never past the end; one view height up, never
    // above the top. y is the vertical offset, contentHeight and viewHeight in the same units.
    static int nextPageOffset(int y, int contentHeight, int viewHeight);
    static int prePageOffset(int y, int viewHeight);

    // The address is the service's own (a final slash aside).
    static bool isServiceRoot(const QUrl &url, const QString &serviceRoot);

    void setProductManualType(int type) { m_productManualType = type; }
    int productManualType() const { return m_productManualType; }

    void nextPage();
    void prePage();
    // Loads the package's manual of that file name into the view; nothing when the package has none.
    void loadDocument(const QString &fileName, WebView *view);

    WebView *web() const { return m_web; }

Q_SIGNALS:
    void documentLoaded(bool ok);
    // A page move ended at this vertical offset.
    void pageMoved(int offset);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    // Runs move(y, contentHeight, viewHeight) on the page's present metrics and scrolls to its result.
    void movePage(std::function<int(int y, int contentHeight, int viewHeight)> move);
    void scrollTo(int offset);
    void linkServiceRoot();
    bool startLoad(const QUrl &url);

    WebView *m_web;
    SwipeRecognizer *m_swipe = nullptr;
    QVariantAnimation m_pageAnimation;
    int m_productManualType = 0;
};
