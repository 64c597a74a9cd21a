#include "NavigationVC.h"

#include "Annotation.h"
#include "MapPolyline.h"
#include "MapProjection.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "PlaceSearchClient.h"
#include "PlacesLogging.h"
#include "PulsingAnnotationView.h"
#include "RouteDrawing.h"
#include "Texts.h"

#include <QLabel>
#include <QScrollArea>

#include <utility>

NavigationVC::NavigationVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("NavigationVC"));
}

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
    // Drawn once: a return to the screen must not lay the markers, lines and labels again.
    if (m_drawn)
        return;
    m_drawn = true;
    drawRoute();
}

void NavigationVC::addEndMarker(const QGeoCoordinate &coordinate, const std::optional<MapItem> &item)
{
    auto marker = std::make_shared<MovingAnnotation>();
    marker->setCurrentLocation(MapProjection::fromCoordinate(coordinate.latitude(), coordinate.longitude()));
    marker->setDeviceName(item ? item->name : QString(), QString());
    m_mapView->addAnnotation(marker);
}

void NavigationVC::drawRoute()
{
    setMapRegionWithCoordinate(m_route.origin);
    addEndMarker(m_route.origin, m_fromItem);
    addEndMarker(m_route.destination, m_toItem);
    if (m_naviType != Driving && m_naviType != Walking)
        return;
    for (const RoutePath &path : std::as_const(m_route.paths)) {
        if (m_naviType == Driving) {
            for (const std::shared_ptr<Annotation> &marker : RouteDrawing::stepMarkers(path))
                m_mapView->addAnnotation(marker);
        }
        m_stepList.append(RouteDrawing::instructions(path));
        if (const std::shared_ptr<MapPolyline> line = RouteDrawing::line(path))
            m_mapView->addOverlay(line);
    }
    setDisplayScrollView();
}

void NavigationVC::setMapRegionWithCoordinate(const QGeoCoordinate &coordinate)
{
    m_mapView->setRegion(CoordinateRegion::make(coordinate, kSpan, kSpan), true);
}

void NavigationVC::setDisplayScrollView()
{
    if (m_stepList.isEmpty()) {
        m_scrollView->hide();
        return;
    }
    // Built anew from the whole list, so no label is laid twice.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("stepStripContent"));
    content->setAutoFillBackground(true);
    QPalette grey = content->palette();
    grey.setColor(QPalette::Window, QColor(46, 46, 46, 178));
    content->setPalette(grey);
    content->resize(int(m_stepList.size()) * kStepWidth, kStripHeight);
    QFont font = content->font();
    font.setPixelSize(20);
    for (qsizetype i = 0; i < m_stepList.size(); ++i) {
        auto *label = new QLabel(content);
        label->setObjectName(QStringLiteral("stepLabel"));
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(int(i) * kStepWidth, 0, kStepWidth, kStripHeight);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: white; background: transparent; padding: 0 6px;"));
        label->setText(QString::number(i + 1) + QLatin1Char('.') + m_stepList.at(i));
    }
    m_scrollView->setWidget(content);
    m_scrollView->show();
    m_scrollView->raise();
}

void NavigationVC::findDirectionsFrom(const MapItem &from, const MapItem &to)
{
    if (!m_directions) {
        m_directions = new PlaceSearchClient(this);
        connect(m_directions, &PlaceSearchClient::routeAnswered, this, [this](const PlaceSearchRequest &, const Route &route) {
            if (route.paths.isEmpty())
                return;
            if (const std::shared_ptr<MapPolyline> line = RouteDrawing::line(route.paths.first()))
                m_mapView->addOverlay(line);
        });
        connect(m_directions, &PlaceSearchClient::requestFailed, this,
                [](const PlaceSearchRequest &) { qCWarning(lcPlaces) << "directions failed"; });
    }
    m_directions->searchRoute(PlaceSearchRequest::RouteKind::Driving, from.coordinate, to.coordinate);
}

AnnotationView *NavigationVC::viewForAnnotation(MapView *mapView, MapAnnotation *annotation)
{
    if (!qobject_cast<MovingAnnotation *>(annotation))
        return nullptr;
    return PulsingAnnotationView::deviceMarker(mapView, annotation, true);
}
