// The tour's web pages: the service's report page from the more-functions screen, and a product manual.

#include "TourStages.h"

#include "ScreenTable.h"
#include "TourPicture.h"
#include "TourScreens.h"
#include "TourUi.h"
#include "WebView.h"

#include <memory>

namespace {

const QString kBrowser = QStringLiteral("WebBrowserVC");
const QString kBrowserView = QStringLiteral("webView");
const QString kManualView = QStringLiteral("web");

// Sets loaded once the page of the view named name on screen has loaded; false when there is no such view.
bool watchLoad(QWidget *screen, const QString &name, QObject *context, const std::shared_ptr<bool> &loaded)
{
    auto *view = TourUi::find<WebView>(screen, name);
    if (view)
        QObject::connect(view, &WebView::loadFinished, context, [loaded](bool ok) { *loaded = ok; });
    return view;
}

// The page has loaded and the engine has painted it: a load ends before its first frame reaches the view,
// long before under the sanitizers.
bool shows(QWidget *screen, const QString &name, bool loaded)
{
    return loaded && TourPicture::isPainted(TourUi::find(screen, name));
}

} // namespace

namespace TourStages {

QList<TourStage> webPages(TourScreens &screens, QObject *context)
{
    auto reportLoaded = std::make_shared<bool>(false);
    auto manualLoaded = std::make_shared<bool>(false);
    return {
        {QStringLiteral("report-page.png"),
         [&screens, context, reportLoaded] {
             return screens.push(ScreenName::kMoreAppVC)
                    && TourUi::tap(TourUi::find(screens.top(ScreenName::kMoreAppVC), QStringLiteral("web_report")))
                    && watchLoad(screens.top(kBrowser), kBrowserView, context, reportLoaded);
         },
         [&screens, reportLoaded] { return shows(screens.top(kBrowser), kBrowserView, *reportLoaded); }, 30000},
        {QStringLiteral("manual.png"),
         [&screens, context, manualLoaded] {
             return screens.push(ScreenName::kProductUseVC, {{ScreenArg::kProductManualType, 3}})
                    && watchLoad(screens.top(ScreenName::kProductUseVC), kManualView, context, manualLoaded);
         },
         [&screens, manualLoaded] { return shows(screens.top(ScreenName::kProductUseVC), kManualView, *manualLoaded); }, 30000},
    };
}

} // namespace TourStages
