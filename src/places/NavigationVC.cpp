/*
 * Shows a finished route on a map. The route, end items and navigation type are set before the
 * screen appears; each appearance clears the map and redraws end markers, the path lines, driving
 * step markers and the step strip from that stored state. The map view calls back into this class
 * as its delegate to get pulsing views for the end markers.
 */
#include "NavigationVC.h"

#include "Annotation.h"
#include "MapDirections.h"
#include "MapPolyline.h"
#include "MapProjection.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "PulsingAnnotationView.h"
#include "RouteDrawing.h"
#include "StepStrip.h"
#include "Texts.h"

#include <QScrollArea>

#include <utility>

NavigationVC::NavigationVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("NavigationVC"));
}

// Detaches the delegate so the map view, destroyed afterwards with the screen's children, no
// longer points at this screen.
NavigationVC::~NavigationVC()
{
    if (m_mapView)
        m_mapView->setDelegate(nullptr);
}

void NavigationVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("navigation")));
    m_mapView = new MapView(this);
    m_mapView->setObjectName(QStringLiteral("mapView"));
    // The map fills the whole screen; the step strip is laid over its top edge.
    m_mapView->setGeometry(rect());
    m_mapView->setDelegate(this);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("stepStrip"));
    m_scrollView->setGeometry(0, 0, 320, kStripHeight);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setWidgetResizable(false);
    // The map shows through: only the strip's content paints, in translucent grey.
    m_scrollView->setAttribute(Qt::WA_TranslucentBackground);
    m_scrollView->viewport()->setAutoFillBackground(false);
    // The strip stays hidden until setDisplayScrollView has steps to show.
    m_scrollView->hide();
    m_stepList.clear();
}

void NavigationVC::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    if (m_mapView)
        m_mapView->setGeometry(rect());
}

void NavigationVC::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    // Drawn anew on every appearance, from the route as it is now; what the last one drew goes first, so
    // nothing is laid twice.
    m_mapView->removeAllAnnotations();
    m_mapView->removeAllOverlays();
    m_stepList.clear();
    drawRoute();
}

void NavigationVC::addEndMarker(const QGeoCoordinate &coordinate, const std::optional<MapItem> &item)
{
    // End markers are MovingAnnotations, so viewForAnnotation gives them the pulsing device view;
    // a missing item leaves the name empty.
    auto marker = std::make_shared<MovingAnnotation>();
    marker->setCurrentLocation(MapProjection::fromCoordinate(coordinate.latitude(), coordinate.longitude()));
    marker->setDeviceName(item ? item->name : QString(), QString());
    m_mapView->addAnnotation(marker);
}

void NavigationVC::drawRoute()
{
    // The map centres on the origin, not on the whole route.
    setMapRegionWithCoordinate(m_route.origin);
    addEndMarker(m_route.origin, m_fromItem);
    addEndMarker(m_route.destination, m_toItem);
    // Any type other than Driving or Walking, such as Transit, shows only the two end markers.
    if (m_naviType != Driving && m_naviType != Walking)
        return;
    for (const RoutePath &path : std::as_const(m_route.paths)) {
        if (m_naviType == Driving) {
            for (const std::shared_ptr<Annotation> &marker : RouteDrawing::stepMarkers(path))
                m_mapView->addAnnotation(marker);
        }
        // Instructions from all paths are appended in path order into one list for the strip.
        m_stepList.append(RouteDrawing::instructions(path));
        if (const std::shared_ptr<MapPolyline> line = RouteDrawing::line(path))
            m_mapView->addOverlay(line);
    }
    setDisplayScrollView();
}

void NavigationVC::setMapRegionWithCoordinate(const QGeoCoordinate &coordinate)
{
    // The span is kSpan in both latitude and longitude, and the change is animated.
    m_mapView->setRegion(CoordinateRegion::make(coordinate, kSpan, kSpan), true);
}

void NavigationVC::setDisplayScrollView()
{
    if (m_stepList.isEmpty()) {
        m_scrollView->hide();
        return;
    }
    // Built anew from the whole list, so no step is laid twice.
    m_scrollView->setWidget(new StepStrip(m_stepList, kStepWidth, kStripHeight));
    m_scrollView->show();
    // Raised so the strip stays above the map view.
    m_scrollView->raise();
}

void NavigationVC::findDirectionsFrom(const MapItem &from, const MapItem &to)
{
    // Created lazily on first use and reused for later calls.
    if (!m_directions)
        m_directions = new MapDirections(m_mapView);
    m_directions->find(from, to);
}

AnnotationView *NavigationVC::viewForAnnotation(MapView *mapView, MapAnnotation *annotation)
{
    // Only MovingAnnotations get a custom view here; every other annotation gets nullptr.
    if (!qobject_cast<MovingAnnotation *>(annotation))
        return nullptr;
    return PulsingAnnotationView::deviceMarker(mapView, annotation, true);
}
