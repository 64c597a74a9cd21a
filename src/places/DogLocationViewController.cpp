/*
 * Shows one point as a pin on a map that fills the screen. The pin is built from the point each
 * time the screen appears and removed when it disappears, so the same screen can show one point
 * after another.
 */
#include "DogLocationViewController.h"

#include "Annotation.h"
#include "MapView.h"
#include "Texts.h"
#include "ValueKinds.h"

DogLocationViewController::DogLocationViewController(QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("DogLocationViewController"));
}

void DogLocationViewController::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("clouddog")));
    m_mapView = new MapView(this);
    m_mapView->setObjectName(QStringLiteral("mapView"));
    m_mapView->setGeometry(rect());
}

void DogLocationViewController::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // Keeps the map filling the screen. The map is created only in viewDidLoad, so it may not
    // exist yet.
    if (m_mapView)
        m_mapView->setGeometry(rect());
}

void DogLocationViewController::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    const QGeoCoordinate where(m_dogData.lat, m_dogData.lng);
    m_annotation = Annotation::initWithCoordinate2D(where);
    m_annotation->setTitle(ValueKinds::display(m_dogData.typeName));
    m_annotation->setSubtitle(ValueKinds::display(m_dogData.name));
    m_mapView->addAnnotation(m_annotation);
    // Centres the view on the point, kSpan degrees across in each direction.
    m_mapView->setRegion(CoordinateRegion::make(where, kSpan, kSpan), animated);
}

void DogLocationViewController::viewDidDisappear(bool animated)
{
    Screen::viewDidDisappear(animated);
    if (m_annotation) {
        m_mapView->removeAnnotation(m_annotation.get());
        m_annotation.reset();
    }
}
