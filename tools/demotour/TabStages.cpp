// The tour's first pictures after the login: each tab of the main interface once its first answers are in.

#include "TourStages.h"

#include "Scrollboard.h"
#include "TabBarController.h"
#include "TourScreens.h"
#include "TourUi.h"

#include <QAbstractItemView>

namespace {

const char *const kPictures[] = {"main-1-home.png", "main-2-devices.png", "main-3-monitoring.png", "main-4-messages.png"};

// The first tab's wait takes in the login's answer and the main interface's arrival.
constexpr int kFirstTabAtMostMs = 30000;
constexpr int kTabAtMostMs = 20000;

// The tab's first answers are in, a tab with a list shows its rows, and one with a banner its pictures, which
// come after the answer that names them and outside the activity indicator.
bool tabReady(const QWidget *tab)
{
    const auto *list = TourUi::find<QAbstractItemView>(tab, QStringLiteral("tableView"));
    const auto *banner = tab ? tab->findChild<Scrollboard *>() : nullptr;
    return tab && TourUi::networkIdle() && (!list || TourUi::rowCount(list) > 0)
           && (!banner || banner->pendingDownloads() == 0);
}

} // namespace

namespace TourStages {

QList<TourStage> tabs(TourScreens &screens)
{
    const auto ready = [&screens] {
        TabBarController *tabBar = screens.tabs();
        return tabBar && tabReady(tabBar->selectedViewController());
    };
    // The login, tapped before, brings the main interface with its first tab.
    QList<TourStage> stages{{QString::fromLatin1(kPictures[0]), [] { return true; }, ready, kFirstTabAtMostMs}};
    for (int index = 1; index < int(std::size(kPictures)); ++index) {
        stages.append({QString::fromLatin1(kPictures[index]),
                       [&screens, index] {
                           TabBarController *tabBar = screens.tabs();
                           if (!tabBar || index >= tabBar->viewControllers().size())
                               return false;
                           tabBar->setSelectedIndex(index);
                           return true;
                       },
                       ready, kTabAtMostMs});
    }
    return stages;
}

} // namespace TourStages
