/*
 * Runs the route planning form: two text fields feed a debounced keyword search, a list shows the
 * places found, and picking a row fills whichever end was last focused. The phone's position comes
 * from a LocationService that runs only while the form shows; each fix triggers a reverse
 * geocoding whose city then scopes the keyword searches. Once both ends hold a place, a route
 * request goes out, and only the answer whose serial matches the last request opens a
 * NavigationVC. The state shared across these steps is m_isOrigin (which field is edited), the two
 * optional end items, and the route serial.
 */
#include "NavigationOptVC.h"

#include "HelperViews.h"
#include "LocationService.h"
#include "NavigationController.h"
#include "NavigationVC.h"
#include "PlaceSearchClient.h"
#include "PlacesLogging.h"
#include "ScreenTable.h"
#include "SegmentedControl.h"
#include "Texts.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

// Layout in pixels: both fields sit at this left edge and width, and the result list starts at
// kListTop, below the second field (88 + 34 = 122) with a gap.
constexpr int kFieldLeft = 10;
constexpr int kFieldWidth = 262;
constexpr int kFieldHeight = 34;
constexpr int kListTop = 134;

// Builds one end field with a translated placeholder and a clear button, at the given top,
// parented to the form.
QLineEdit *makeField(const QString &name, const QString &placeholderKey, int top, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(Texts::text(placeholderKey));
    field->setClearButtonEnabled(true);
    field->setGeometry(kFieldLeft, top, kFieldWidth, kFieldHeight);
    return field;
}

} // namespace

// The single-shot timer restarts on each edit, so the search runs once, kDebounceMs after the last
// keystroke.
NavigationOptVC::NavigationOptVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(ScreenName::kNavigationOptVC);
    m_searchDelay.setSingleShot(true);
    m_searchDelay.setInterval(kDebounceMs);
    connect(&m_searchDelay, &QTimer::timeout, this, &NavigationOptVC::textFieldTextChange);
}

// Any kind other than Driving maps to Walking; Transit is never produced here.
qint64 NavigationOptVC::naviTypeFor(PlaceSearchRequest::RouteKind kind)
{
    return kind == PlaceSearchRequest::RouteKind::Driving ? NavigationVC::Driving : NavigationVC::Walking;
}

// The translated label serves both as the origin's initial text and as the marker meaning "use the
// phone's position" in either field.
QString NavigationOptVC::myPlace() const
{
    return Texts::text(QStringLiteral("my_place"));
}

void NavigationOptVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("navigation")));
    m_segment = new SegmentedControl(this);
    m_segment->setObjectName(QStringLiteral("segment"));
    m_segment->setItems({Texts::text(QStringLiteral("driving")), Texts::text(QStringLiteral("walk"))});
    m_segment->setSelectedSegmentIndex(0);
    m_segment->setGeometry(10, 8, 300, 30);

    m_search = new PlaceSearchClient(this);
    connect(m_search, &PlaceSearchClient::placesAnswered, this,
            [this](const PlaceSearchRequest &, const QList<MapPlace> &places) { applyPlaces(places); });
    connect(m_search, &PlaceSearchClient::reGeocodeAnswered, this,
            [this](const PlaceSearchRequest &, const std::optional<QString> &city) { applyCity(city); });
    // Route answers keep their request so applyRoute can match its serial; place and city answers
    // ignore theirs.
    connect(m_search, &PlaceSearchClient::routeAnswered, this, &NavigationOptVC::applyRoute);

    m_originText = makeField(QStringLiteral("originText"), QStringLiteral("input_start"), 46, this);
    // The origin starts out as the phone's own position.
    m_originText->setText(myPlace());
    m_destinationText = makeField(QStringLiteral("destinationText"), QStringLiteral("input_end"), 88, this);
    // Only this form's own fields are watched, and only for what the user types.
    for (QLineEdit *field : {m_originText, m_destinationText}) {
        field->installEventFilter(this);
        // textEdited fires only for user input, so the setText calls in didSelectRow and
        // originChangeToDestin never start a search.
        connect(field, &QLineEdit::textEdited, this, [this] { m_searchDelay.start(); });
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
    }

    m_swapButton = new QPushButton(QStringLiteral("\u21C5"), this);
    m_swapButton->setObjectName(QStringLiteral("swapButton"));
    m_swapButton->setGeometry(kFieldLeft + kFieldWidth + 6, 46, 32, 76);
    // Without focus the button leaves the edited field focused, so m_isOrigin still names it after
    // a swap.
    m_swapButton->setFocusPolicy(Qt::NoFocus);
    connect(m_swapButton, &QPushButton::clicked, this, &NavigationOptVC::originChangeToDestin);

    m_resultTV = new QListWidget(this);
    m_resultTV->setObjectName(QStringLiteral("resultTV"));
    // max keeps the height at zero rather than negative before the form has its final size.
    m_resultTV->setGeometry(0, kListTop, 320, std::max(0, height() - kListTop));
    m_resultTV->setWordWrap(true);
    m_resultTV->setFrameShape(QFrame::NoFrame);
    m_resultTV->setStyleSheet(QStringLiteral("QListWidget::item { padding: 6px 8px; border-bottom: 1px solid #e0e0e0; }"));
    m_resultTV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_resultTV, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { didSelectRow(m_resultTV->row(item)); });
    // Scrolling the results drops focus from both fields.
    connect(m_resultTV->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_originText->clearFocus();
        m_destinationText->clearFocus();
    });

    m_locationManager = new LocationService(this);
    m_locationManager->setBestAccuracy();
    m_locationManager->setDistanceFilter(LocationService::kDefaultDistanceFilter);
    connect(m_locationManager, &LocationService::didUpdateLocation, this,
            [this](const QGeoPositionInfo &location) { locationUpdated(location); });
    connect(m_locationManager, &LocationService::didFail, this,
            [](const QString &reason) { qCWarning(lcPlaces) << "location failed:" << reason; });
}

void NavigationOptVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    // The form's height may have changed since loading, so the list is fitted again.
    m_resultTV->setGeometry(0, kListTop, 320, std::max(0, height() - kListTop));
    m_locationManager->startUpdatingLocation();
}

void NavigationOptVC::viewWillDisappear(bool animated)
{
    Screen::viewWillDisappear(animated);
    // The pending debounce is cancelled too, so no search fires after the form has gone.
    m_locationManager->stopUpdatingLocation();
    m_searchDelay.stop();
}

bool NavigationOptVC::eventFilter(QObject *watched, QEvent *event)
{
    // Records which field gained focus, then lets the base class handle the event; nothing is
    // consumed here.
    if (event->type() == QEvent::FocusIn && (watched == m_originText || watched == m_destinationText))
        textFieldDidBeginEditing(static_cast<QLineEdit *>(watched));
    return Screen::eventFilter(watched, event);
}

void NavigationOptVC::locationUpdated(const QGeoPositionInfo &location)
{
    // Only latitude and longitude are kept, which drops any altitude from the fix.
    m_currentCoordinate = QGeoCoordinate(location.coordinate().latitude(), location.coordinate().longitude());
    // Each new fix asks for the city again; the guard in searchReGeocode drops it while one is
    // pending.
    searchReGeocode();
}

void NavigationOptVC::searchReGeocode()
{
    // One at a time: the phone moves faster than the service answers on a slow line.
    if (!m_currentCoordinate || m_search->isInFlight(PlaceSearchRequest::Kind::ReGeocode))
        return;
    m_search->reGeocode(*m_currentCoordinate, kReGeocodeRadius);
}

void NavigationOptVC::applyCity(const std::optional<QString> &city)
{
    // An answer without a city keeps the last known city instead of clearing it.
    if (city)
        m_currentCity = *city;
}

void NavigationOptVC::textFieldDidBeginEditing(QLineEdit *field)
{
    m_isOrigin = field == m_originText;
}

QLineEdit *NavigationOptVC::editedField() const
{
    // m_isOrigin starts false, so before any field has had focus the destination counts as edited.
    return m_isOrigin ? m_originText : m_destinationText;
}

// Yields nothing until the first fix has arrived.
std::optional<MapItem> NavigationOptVC::phoneItem(const QString &name) const
{
    if (!m_currentCoordinate)
        return std::nullopt;
    return MapItem{*m_currentCoordinate, name};
}

// Stopping the timer also covers direct calls to this slot. If the text is the "my place" label,
// no search runs and the edited end is set to the phone's position with an empty name. An empty
// text does nothing. Any other text is searched in m_currentCity, which stays empty until a
// reverse geocoding has answered.
void NavigationOptVC::textFieldTextChange()
{
    m_searchDelay.stop();
    const QString text = editedField()->text();
    if (text == myPlace()) {
        const std::optional<MapItem> phone = phoneItem(QString());
        if (!phone) {
            Helper::showNotify(false, Texts::text(QStringLiteral("position_failed")), this);
            return;
        }
        (m_isOrigin ? m_fromItem : m_toItem) = phone;
        return;
    }
    if (text.isEmpty())
        return;
    m_search->searchKeywords(text, m_currentCity);
}

void NavigationOptVC::applyPlaces(const QList<MapPlace> &places)
{
    qCDebug(lcPlaces) << "places found:" << places.size();
    // An empty answer leaves the previous rows and m_resultArray as they were; both are replaced
    // together, so row n always matches place n.
    if (places.isEmpty())
        return;
    m_resultArray = places;
    m_resultTV->clear();
    for (const MapPlace &place : places) {
        // Name on the first line and address on the second; wrapping is on, so long addresses stay
        // readable.
        auto *item = new QListWidgetItem(place.name + QLatin1Char('\n') + place.address, m_resultTV);
        item->setToolTip(place.address);
    }
}

// Rows outside m_resultArray are ignored. Each field that shows the "my place" label gets the
// phone's item, then the chosen place replaces the edited end. Example: the origin shows the
// label, a fix exists, the destination is being edited, and row 2 is picked; m_fromItem becomes
// the phone, m_toItem becomes place 2, and the route is requested.
void NavigationOptVC::didSelectRow(int row)
{
    if (row < 0 || row >= m_resultArray.size())
        return;
    const bool originIsPhone = m_originText->text() == myPlace();
    const bool destinationIsPhone = m_destinationText->text() == myPlace();
    // Either end asking for the phone without a fix stops the selection before anything changes.
    if ((originIsPhone || destinationIsPhone) && !m_currentCoordinate) {
        Helper::showNotify(false, Texts::text(QStringLiteral("position_failed")), this);
        return;
    }
    if (originIsPhone)
        m_fromItem = phoneItem(myPlace());
    if (destinationIsPhone)
        m_toItem = phoneItem(myPlace());
    const MapPlace &place = m_resultArray.at(row);
    const MapItem chosen{place.location, place.name};
    if (m_isOrigin) {
        m_fromItem = chosen;
        m_originText->setText(place.name);
    } else {
        m_toItem = chosen;
        m_destinationText->setText(place.name);
    }
    // Both texts must be non-empty and both items set; otherwise the choice is only stored.
    if (!m_originText->text().isEmpty() && !m_destinationText->text().isEmpty() && m_fromItem && m_toItem)
        doNavigation();
}

void NavigationOptVC::doNavigation()
{
    if (!m_fromItem || !m_toItem)
        return;
    // Segment 0 is driving; any other index is walking.
    const auto kind = m_segment->selectedSegmentIndex() == 0 ? PlaceSearchRequest::RouteKind::Driving
                                                             : PlaceSearchRequest::RouteKind::Walking;
    // Storing the serial makes any older route answer that is still on its way miss in applyRoute.
    m_routeSerial = m_search->searchRoute(kind, m_fromItem->coordinate, m_toItem->coordinate, m_currentCity).serial;
}

void NavigationOptVC::applyRoute(const PlaceSearchRequest &request, const Route &route)
{
    // An answer with another serial or with no paths is dropped; m_routeSerial stays set for the
    // awaited one.
    if (request.serial != m_routeSerial || route.paths.isEmpty())
        return;
    // Clearing the serial means a repeated answer for the same request cannot open a second
    // display.
    m_routeSerial = 0;
    NavigationController *navigation = navigationController();
    // A display opens only over the form itself, once per request.
    if (!navigation || navigation->topViewController() != this)
        return;
    auto *display = new NavigationVC;
    display->setRoute(route);
    display->setFromItem(m_fromItem);
    display->setToItem(m_toItem);
    // The type comes from the request's kind, not the current segment, so switching the segment
    // afterwards does not change the display.
    display->setNaviType(naviTypeFor(request.routeKind));
    navigation->pushViewController(display, true);
}

// The texts and the items swap together, so each item still matches its field's text.
void NavigationOptVC::originChangeToDestin()
{
    const QString origin = m_originText->text();
    m_originText->setText(m_destinationText->text());
    m_destinationText->setText(origin);
    std::swap(m_fromItem, m_toItem);
}

void NavigationOptVC::textFieldShouldReturn(QLineEdit *field)
{
    // Return asks for the route, which does nothing unless both ends already hold an item.
    doNavigation();
    field->clearFocus();
}
