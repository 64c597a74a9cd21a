// The tour's web pages: the service's report page from the more-functions screen, and a product manual.

#include "TourStages.h"

#include "ScreenTable.h"
#include "TourScreens.h"
#include "TourUi.h"
#include "WebView.h"

#include <memory>

namespace {

// Sets loaded once the page of the view named name on screen has loaded.
void watchLoad(QWidget *screen, const QString &name, QObject *context, const std::shared_ptr<bool> &loaded)
{
    if (auto *view = TourUi::find<WebView>(screen, name))
        QObject::connect(view, &WebView::loadFinished, context, [loaded](bool ok) { *loaded = ok; });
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
             screens.push(ScreenName::kMoreAppVC);
             TourUi::tap(TourUi::find(screens.top(ScreenName::kMoreAppVC), QStringLiteral("web_report")));
             watchLoad(screens.top(QStringLiteral("WebBrowserVC")), QStringLiteral("webView"), context, reportLoaded);
         },
         [reportLoaded] { return *reportLoaded; }, 30000},
        {QStringLiteral("manual.png"),
         [&screens, context, manualLoaded] {
             screens.push(ScreenName::kProductUseVC, {{ScreenArg::kProductManualType, 3}});
             watchLoad(screens.top(ScreenName::kProductUseVC), QStringLiteral("web"), context, manualLoaded);
         },
         [manualLoaded] { return *manualLoaded; }, 30000},
    };
}

} // namespace TourStages
