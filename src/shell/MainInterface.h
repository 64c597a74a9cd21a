#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class NavViewController;

// The four-tab main interface that a successful login presents: a tab bar controller inside the
// app's navigation controller. The tab screens come from ScreenFactory under their class names.
namespace MainInterface {

struct Tab
{
    QString screen;           // ScreenName
    int tag = 0;
    QString titleKey;         // string-table key of the tab title
    QString selectedPicture;
    QString normalPicture;
    QVariantMap args;         // ScreenArg keys
};

// The tabs in tab order; the home tab's layout depends on the main screen's height.
QList<Tab> tabs();

// A new navigation controller holding the new tab bar controller, styled, on tab 1; the caller presents it.
NavViewController *create();

} // namespace MainInterface
