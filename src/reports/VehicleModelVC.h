#pragma once

#include "DeviceRecords.h"
#include "Screen.h"
#include "VehicleModelRecords.h"

#include <QList>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class SegmentedControl;

// The parameter sheet of the car model a device is registered for, in four segments. Each appearance
// reads the device again ("GetDeviceDetial") and then its model's parameters ("GetCarData"); the right
// button opens the chooser, after which the next appearance shows the new model.
//
// An answer that brings no record or no sheet is a failure: the alert "loading_failed", and the record
// and the labels stay as they were. Of overlapping chains the newest wins.
class VehicleModelVC : public Screen
{
    Q_OBJECT
public:
    explicit VehicleModelVC(QWidget *parent = nullptr);

    void setDeviceDetail(std::shared_ptr<Device> device) { m_deviceDetail = std::move(device); }
    std::shared_ptr<Device> deviceDetail() const { return m_deviceDetail; }
    const CarData &carData() const { return m_carData; }

    // Tests shorten the logo's deadline.
    void setLogoDeadline(int ms) { m_logoDeadlineMs = ms; }

    void loadDeciveDetail();
    void setCarType();
    void segmentValueChanged(int index);

    SegmentedControl *segment() const { return m_segment; }
    QScrollArea *scrollView() const { return m_scrollView; }
    // The segment view of index, and the value label with tag in it.
    QWidget *segmentView(int index) const;
    QLabel *valueLabel(int segment, int tag) const;
    QLabel *imageView() const { return m_imageView; }
    QPushButton *carTypeButton() const { return m_carTypeButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QWidget *buildSegmentView(int index);
    void initWithCarData();
    void fillSegments();
    void loadLogo();

    // The opener's record until an answer replaces it; never written into, as the opener shares it.
    std::shared_ptr<Device> m_deviceDetail;
    CarData m_carData;
    int m_logoDeadlineMs;

    SegmentedControl *m_segment = nullptr;
    QScrollArea *m_scrollView = nullptr;
    QList<QWidget *> m_segmentViews;
    QLabel *m_imageView = nullptr;
    QPushButton *m_carTypeButton = nullptr;
};
