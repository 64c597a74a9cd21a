#pragma once

#include "Screen.h"
#include "SpeedCameraRecords.h"

#include <memory>

class Annotation;
class MapView;

// One reported camera on a map: a pin with its type and the device that reported it, while shown.
class DogLocationViewController : public Screen
{
    Q_OBJECT
public:
    static constexpr double kSpan = 0.01;

    explicit DogLocationViewController(QWidget *parent = nullptr);

    void setDogData(const EDogData &point) { m_dogData = point; }
    const EDogData &dogData() const { return m_dogData; }
    MapView *mapView() const { return m_mapView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    MapView *m_mapView = nullptr;
    EDogData m_dogData;
    std::shared_ptr<Annotation> m_annotation;
};
