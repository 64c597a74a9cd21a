#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class NavViewController;

// The four-tab main interface that a successful login presents: a tab bar controller inside the
// app's navigation controller. The tab screens come from ScreenFactory under their class names.
namespace MainInterface {

// The arguments the tab screens are created with (ScreenFactory::create's args).
inline const QString kNibName = QStringLiteral("nibName");               // text: the screen layout's name
inline const QString kIsDeviceDetail = QStringLiteral("isDeviceDetail"); // bool: a tap opens the device menu
inline const QString kCurrentModel = QStringLiteral("currentModel");     // int: 0 live monitoring
inline const QString kIsShowTrack = QStringLiteral("isShowTrack");       // bool: draw the track line

struct Tab
{
    QString screen;           // ScreenFactory name
    int tag = 0;
    QString titleKey;         // string-table key of the tab title
    QString selectedPicture;
    QString normalPicture;
    QVariantMap args;
};

// The tabs in tab order; the home tab's layout depends on the main screen's height.
QList<Tab> tabs();

// A new navigation controller holding the new tab bar controller, styled, on tab 1; the caller presents it.
NavViewController *create();

} // namespace MainInterface
