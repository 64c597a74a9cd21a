#pragma once

#include "PlaceRecords.h"
#include "Screen.h"

#include <QGeoCoordinate>

class MapView;
class PlaceSearchClient;
class QLineEdit;

// Places around the phone: the typed words are searched within 2000 m of the phone's position and each
// place found is pinned with its name and address. The map is centred on the phone once, at its first
// fix; afterwards it stays where the user moves it.
class NearSearchVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kRadius = 2000;      // metres
    static constexpr double kSpan = 0.01;     // degrees

    explicit NearSearchVC(QWidget *parent = nullptr);

    QLineEdit *nearSearchBar() const { return m_nearSearchBar; }
    MapView *mapView() const { return m_mapView; }
    PlaceSearchClient *search() const { return m_search; }
    bool isFirst() const { return m_isFirst; }

public Q_SLOTS:
    void hiddenKeyBoard();
    void setMapRegionWithCoordinate(const QGeoCoordinate &coordinate);
    void searchBarSearchButtonClicked();
    void didUpdateUserLocation(const QGeoCoordinate &coordinate);
    void applyPlaces(const PlaceSearchRequest &request, const QList<MapPlace> &places);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The markers go; none is added before the answer of the next search.
    void searchPlaceByKey();

    QLineEdit *m_nearSearchBar = nullptr;
    PlaceSearchClient *m_search = nullptr;
    bool m_isFirst = true;
    quint64 m_searchSerial = 0;   // the search whose answer places markers; 0: none
    MapView *m_mapView = nullptr;
};
