#pragma once

#include "TourStage.h"

#include <QList>

class QObject;
class TourScreens;

// The tour's stages after the login, by topic; context holds what they connect and ask.
namespace TourStages {

QList<TourStage> all(TourScreens &screens, QObject *context);

// The main interface's tabs, the login tapped: each one's picture once its first answers are in.
QList<TourStage> tabs(TourScreens &screens);

// A step that reads the demo account's devices afresh (TourScreens::devices), ready once they are in.
TourStage loadDevices(TourScreens &screens, QObject *context);

// The tracking screens: live, summary panel, tracking line, replay panel and replay, geofence screen.
QList<TourStage> tracking(TourScreens &screens, QObject *context);
// Nearby search, route form and route, the route to the device, the speed-camera screens.
QList<TourStage> places(TourScreens &screens, QObject *context);
// A conversation with text, picture and voice bubbles, and an alarm's detail.
QList<TourStage> messages(TourScreens &screens);
// The device menu of three families, its information screens and command popups, the security settings.
QList<TourStage> operations(TourScreens &screens, QObject *context);
// The OBD dashboard and the report screens.
QList<TourStage> reports(TourScreens &screens);
// The report page and a product manual, each once its page has loaded.
QList<TourStage> webPages(TourScreens &screens, QObject *context);

} // namespace TourStages
