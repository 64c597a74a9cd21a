// The demo run's web pages: the service's report page from the more-functions screen, and a product manual.

#include "DemoRun.h"

#include "MoreAppVC.h"
#include "ProductUseVC.h"
#include "ScreenTable.h"
#include "WebBrowserVC.h"

#include <cstdio>
#include <memory>

namespace {

// A page that did not load is said on the log, as the picture alone would not tell.
std::function<void()> sayWhenNotLoaded(std::shared_ptr<bool> loaded, const char *page)
{
    return [loaded, page] {
        if (!*loaded)
            std::fprintf(stderr, "vehicleguard: the %s did not load\n", page);
    };
}

} // namespace

QList<DemoRun::Stage> DemoRun::webPageStages()
{
    const auto push = [this](const QString &name, const QVariantMap &args) { pushScreen(name, args); };
    // Set once the stage's page has loaded.
    auto reportLoaded = std::make_shared<bool>(false);
    auto manualLoaded = std::make_shared<bool>(false);
    return {
        {QStringLiteral("report-page.png"),
         [this, push, reportLoaded] {
             push(ScreenName::kMoreAppVC, {});
             MoreAppVC *more = topScreen<MoreAppVC>();
             if (!more)
                 return;
             more->didSelectRow(2);
             if (WebBrowserVC *browser = more->webBrowser())
                 connect(browser, &WebBrowserVC::loadFinished, this, [reportLoaded](bool ok) { *reportLoaded = ok; });
         },
         [reportLoaded] { return *reportLoaded; }, 30000, {}, sayWhenNotLoaded(reportLoaded, "report page")},
        {QStringLiteral("manual.png"),
         [this, push, manualLoaded] {
             push(ScreenName::kProductUseVC, {{ScreenArg::kProductManualType, 3}});
             if (ProductUseVC *manual = topScreen<ProductUseVC>())
                 connect(manual, &ProductUseVC::documentLoaded, this, [manualLoaded](bool ok) { *manualLoaded = ok; });
         },
         [manualLoaded] { return *manualLoaded; }, 30000, {}, sayWhenNotLoaded(manualLoaded, "manual")},
    };
}
