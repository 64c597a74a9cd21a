/*
 * Runs the nearby search screen: a search bar over a map that shows the phone's position. Pressing
 * return clears the markers and asks the search client for places around the phone's current fix.
 * Each request's serial is stored, and applyPlaces pins only the answer carrying that serial. The
 * first user-location update centres the map; later ones are ignored for centring.
 */
#include "NearSearchVC.h"

#include "Annotation.h"
#include "HelperViews.h"
#include "LocationService.h"
#include "MapView.h"
#include "PlaceSearchClient.h"
#include "PlacesLogging.h"
#include "ScreenTable.h"
#include "Texts.h"

#include <QLineEdit>

#include <algorithm>

namespace {
// Height of the search bar; the map starts directly below it.
constexpr int kBarHeight = 44;
}

NearSearchVC::NearSearchVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(ScreenName::kNearSearchVC);
}

void NearSearchVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("search_around")));
    m_nearSearchBar = new QLineEdit(this);
    m_nearSearchBar->setObjectName(QStringLiteral("nearSearchBar"));
    m_nearSearchBar->setClearButtonEnabled(true);
    m_nearSearchBar->setPlaceholderText(Texts::text(QStringLiteral("search_around")));
    m_nearSearchBar->setGeometry(0, 0, 320, kBarHeight);
    m_nearSearchBar->setTextMargins(8, 0, 8, 0);
    // Return in the bar is the only trigger for a search.
    connect(m_nearSearchBar, &QLineEdit::returnPressed, this, &NearSearchVC::searchBarSearchButtonClicked);

    m_mapView = new MapView(this);
    m_mapView->setObjectName(QStringLiteral("mapView"));
    // max keeps the height at zero rather than negative before layout.
    m_mapView->setGeometry(0, kBarHeight, 320, std::max(0, height() - kBarHeight));
    m_isFirst = true;
    connect(m_mapView, &MapView::didUpdateUserLocation, this, &NearSearchVC::didUpdateUserLocation);
    // A tap on the map drops the bar's focus.
    connect(m_mapView, &MapView::mapTapped, this, &NearSearchVC::hiddenKeyBoard);

    m_search = new PlaceSearchClient(this);
    connect(m_search, &PlaceSearchClient::placesAnswered, this, &NearSearchVC::applyPlaces);
}

void NearSearchVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    // The phone's position is followed only while the screen shows.
    m_mapView->setShowsUserLocation(true);
}

void NearSearchVC::viewWillDisappear(bool animated)
{
    Screen::viewWillDisappear(animated);
    // Location display is turned off again when the screen leaves.
    m_mapView->setShowsUserLocation(false);
}

void NearSearchVC::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    if (m_mapView)
        m_mapView->setGeometry(0, kBarHeight, 320, std::max(0, height() - kBarHeight));
}

void NearSearchVC::hiddenKeyBoard()
{
    m_nearSearchBar->clearFocus();
}

void NearSearchVC::setMapRegionWithCoordinate(const QGeoCoordinate &coordinate)
{
    m_mapView->setRegion(CoordinateRegion::make(coordinate, kSpan, kSpan), true);
}

void NearSearchVC::didUpdateUserLocation(const QGeoCoordinate &coordinate)
{
    // Only the first update after loading centres the map; m_isFirst never becomes true again
    // here.
    if (!m_isFirst)
        return;
    m_isFirst = false;
    setMapRegionWithCoordinate(coordinate);
}

void NearSearchVC::searchBarSearchButtonClicked()
{
    // Markers are cleared even when the search then stops for empty words or for no fix.
    m_mapView->removeAllAnnotations();
    searchPlaceByKey();
    hiddenKeyBoard();
}

void NearSearchVC::searchPlaceByKey()
{
    // Whatever was asked before no longer places markers.
    m_searchSerial = 0;
    const QString words = m_nearSearchBar->text().trimmed();
    if (words.isEmpty())
        return;
    const LocationService *location = m_mapView->locationService();
    // A missing service, a missing fix or an invalid coordinate all end in the same failure
    // notice.
    const std::optional<QGeoPositionInfo> fix = location ? location->location() : std::nullopt;
    if (!fix || !fix->coordinate().isValid()) {
        Helper::showNotify(false, Texts::text(QStringLiteral("position_failed")), this);
        return;
    }
    const QGeoCoordinate phone(fix->coordinate().latitude(), fix->coordinate().longitude());
    // The words are searched within kRadius metres of the fix.
    m_searchSerial = m_search->searchAround(phone, words, kRadius).serial;
}

void NearSearchVC::applyPlaces(const PlaceSearchRequest &request, const QList<MapPlace> &places)
{
    // Answers for any other request are dropped.
    if (request.serial != m_searchSerial)
        return;
    qCDebug(lcPlaces) << "places found:" << places.size();
    for (const MapPlace &place : places) {
        // One marker per place, titled with its name and subtitled with its address.
        auto marker = Annotation::initWithCoordinate2D(place.location);
        marker->setTitle(place.name);
        marker->setSubtitle(place.address);
        m_mapView->addAnnotation(marker);
    }
}
