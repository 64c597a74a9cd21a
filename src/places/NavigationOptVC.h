#pragma once

#include "MapItem.h"
#include "PlaceRecords.h"
#include "Screen.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QTimer>

#include <optional>

class LocationService;
class PlaceSearchClient;
class QLineEdit;
class QListWidget;
class QPushButton;
class SegmentedControl;

// The route planning form: driving or walking, a start and an end field, and the places found for the
// text being typed. Choosing places for both ends asks for the route and opens its display.
//
// The phone's position and its city are followed only while the form shows, with at most one reverse
// geocoding on its way; typing is searched 300 ms after the last keystroke, in the phone's city once one
// is known; of each kind only the newest answer applies, and a route opens its display only while the
// form is on top.
class NavigationOptVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 300;
    static constexpr int kReGeocodeRadius = 10000;   // metres

    explicit NavigationOptVC(QWidget *parent = nullptr);

    SegmentedControl *segment() const { return m_segment; }
    QLineEdit *originText() const { return m_originText; }
    QLineEdit *destinationText() const { return m_destinationText; }
    QListWidget *resultTV() const { return m_resultTV; }
    QPushButton *swapButton() const { return m_swapButton; }
    PlaceSearchClient *search() const { return m_search; }
    LocationService *locationManager() const { return m_locationManager; }
    const QList<MapPlace> &resultArray() const { return m_resultArray; }
    const std::optional<QGeoCoordinate> &currentCoordinate() const { return m_currentCoordinate; }
    const QString &currentCity() const { return m_currentCity; }
    bool isOrigin() const { return m_isOrigin; }
    const std::optional<MapItem> &fromItem() const { return m_fromItem; }
    void setFromItem(const std::optional<MapItem> &item) { m_fromItem = item; }
    const std::optional<MapItem> &toItem() const { return m_toItem; }
    void setToItem(const std::optional<MapItem> &item) { m_toItem = item; }
    const QTimer &searchDelay() const { return m_searchDelay; }

    static qint64 naviTypeFor(PlaceSearchRequest::RouteKind kind);

public Q_SLOTS:
    void searchReGeocode();
    void textFieldTextChange();
    void doNavigation();
    void originChangeToDestin();
    void didSelectRow(int row);
    void textFieldDidBeginEditing(QLineEdit *field);
    void textFieldShouldReturn(QLineEdit *field);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void locationUpdated(const QGeoPositionInfo &location);
    void applyPlaces(const QList<MapPlace> &places);
    void applyCity(const std::optional<QString> &city);
    void applyRoute(const PlaceSearchRequest &request, const Route &route);
    QLineEdit *editedField() const;
    QString myPlace() const;
    std::optional<MapItem> phoneItem(const QString &name) const;

    SegmentedControl *m_segment = nullptr;
    PlaceSearchClient *m_search = nullptr;
    QList<MapPlace> m_resultArray;
    QLineEdit *m_originText = nullptr;
    QLineEdit *m_destinationText = nullptr;
    QPushButton *m_swapButton = nullptr;
    LocationService *m_locationManager = nullptr;
    std::optional<QGeoCoordinate> m_currentCoordinate;
    bool m_isOrigin = false;
    QString m_currentCity;
    std::optional<MapItem> m_fromItem;
    std::optional<MapItem> m_toItem;
    QListWidget *m_resultTV = nullptr;
    QTimer m_searchDelay;
    quint64 m_routeSerial = 0;   // the route request whose answer opens the display
};
