#pragma once

#include "DeviceListRecords.h"
#include "PlaceRecords.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class PlaceSearchClient;

// The driving route from the phone to the followed device: asked for at once and again every two minutes
// while routing is on (isNavigation), also while the screen is hidden, until routing ends. It draws nothing:
// it tells where the map goes before each request, each path of an answer (its line and step markers), when
// the step markers go, and the first instruction, which shows for a while. While routing is on the screen's
// fixes neither re-centre the map nor drop lines.
class RouteToDevice : public QObject
{
    Q_OBJECT
public:
    static constexpr int kNavigationRepeatMs = 120000;
    static constexpr int kNavigationLabelMs = 5000;

    // Asked at each request: the phone's position (invalid without a fix) and the device's row from the
    // latest poll (none before the first).
    using PhonePosition = std::function<QGeoCoordinate()>;
    using DeviceRow = std::function<std::optional<MobileDeviceAndLocation>()>;

    RouteToDevice(PhonePosition phone, DeviceRow device, QObject *parent = nullptr);

    bool isNavigation() const { return m_isNavigation; }
    PlaceSearchClient *search() const { return m_search; }
    // The instructions of the path reported last.
    const QStringList &stepList() const { return m_stepList; }
    const QTimer &navigationRepeat() const { return m_navigationRepeat; }
    // The pause between two route requests; tests shorten it.
    void setNavigationRepeatInterval(int ms) { m_navigationRepeat.setInterval(ms); }

    // The summary panel's button: routing on, unless it is on already.
    void doDirect();
    // Routing off: no repeat, and the step markers of the last answer go.
    void endNavigation();
    void mapSearchNavigation();
    void applyNavigationRoute(const PlaceSearchRequest &request, const Route &route);
    void hiddenNavigationLabel();

Q_SIGNALS:
    // A request went out from the phone's position; the map goes there.
    void searchedFrom(const QGeoCoordinate &phone);
    // A path of an answer, in order: its step markers join the map, its line replaces the older lines.
    void pathDue(const RoutePath &path);
    // The step markers drawn so far go: a new answer came, or routing ended.
    void stepsGone();
    void instructionDue(const QString &text);
    void instructionGone();
    // No fix: nothing was asked and routing ended.
    void positionFailed();
    // No row yet: nothing was asked and routing ended; the button asks again once a poll brought one.
    void rowWanted();

private:
    PhonePosition m_phone;
    DeviceRow m_device;
    PlaceSearchClient *m_search;
    bool m_isNavigation = false;
    QStringList m_stepList;
    QTimer m_navigationRepeat;
    QTimer m_navigationLabelHide;
};
