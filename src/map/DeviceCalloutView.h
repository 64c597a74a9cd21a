#pragma once

#include "AnnotationView.h"

#include <QImage>
#include <QJsonValue>
#include <QPointer>

class MapView;
class QGraphicsProxyWidget;
class QLabel;
class QPushButton;
class QSequentialAnimationGroup;
struct MobileDeviceAndLocation;

// The speech bubble over the selected device marker: serial number, time of the last fix, address and
// a detail button. As wide as the map, it draws its own body with the arrow at the marker, pans the map
// when it would not fit and pops in with a three-step scale. It is never selected itself.
class DeviceCalloutView : public AnnotationView
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "CalloutAnnotation";
    static constexpr double kCornerRadius = 7.0;
    static constexpr double kArrowHalfWidth = 15.0;
    static constexpr double kArrowHeight = 15.0;
    static constexpr double kSideRoom = 38.0;            // the arrow stays this far from the bubble's sides
    static constexpr double kTopRoom = 7.0;
    static constexpr double kBottomRoom = 10.0;
    static constexpr double kShadowMargin = 14.0;       // room for the shadow around the frame
    static constexpr int kPopInSteps[3] = {75, 100, 75};  // milliseconds

    DeviceCalloutView(MapAnnotation *annotation, const QString &reuseIdentifier = QLatin1String(kReuseIdentifier));
    ~DeviceCalloutView() override;

    AnnotationView *parentAnnotationView() const { return m_parentAnnotationView; }
    void setParentAnnotationView(AnnotationView *view) { m_parentAnnotationView = view; }
    MapView *mapView() const { return m_mapView; }
    void setMapView(MapView *mapView) { m_mapView = mapView; }

    QPointF offsetFromParent() const { return m_offsetFromParent; }
    void setOffsetFromParent(const QPointF &offset) { m_offsetFromParent = offset; }
    double contentHeight() const { return m_contentHeight; }
    void setContentHeight(double height) { m_contentHeight = height; }
    double yShadowOffset() const { return 6.0; }
    QRectF endFrame() const { return m_endFrame; }

    // Holder of the labels and the button, made on first use.
    QWidget *contentView();
    // Builds the labels and the button in the content view.
    void initContentView();
    QLabel *serialNumberLabel() const { return m_serialNumberLabel; }
    QLabel *gpsTimeLabel() const { return m_gpsTimeLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QPushButton *detailBtn() const { return m_detailBtn; }

    // The texts of a device row, as plain text: serial number in its online colour, time of the last
    // fix ("new_position_time") and address.
    void showDevice(const MobileDeviceAndLocation &device);
    // Grey for an offline device (state 1), (22, 186, 255) for every other state, none included.
    static QColor serialNumberColor(const QJsonValue &deviceOnlineState);

    // Lays the bubble out for its map and parent marker.
    void setAnnotation(MapAnnotation *annotation) override;
    void prepareFrameSize();
    void prepareOffset();
    void prepareContentFrame();

    // Where the arrow tip stands, in map view coordinates: the parent's left edge plus offsetFromParent.x.
    double relativeParentXPosition() const;
    // Pans the map so that the bubble and its arrow fit; the shifts (points, x right, y down) it made.
    QPointF adjustMapRegionIfNeeded();
    void animateIn();
    bool isAnimatingIn() const;
    double popScale() const { return m_popScale; }

    // The body without the arrow, and the outline with it, in the bubble's own coordinates.
    QRectF bodyRect() const;
    QPainterPath outlinePath() const;

    // The bubble's soft shadow as drawn: the outline's, blurred, with kShadowMargin around the frame.
    const QImage &shadowImage();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void layOut();
    bool canLayOut() const;
    double arrowX() const;
    void applyPopScale(double scale);
    // shape filled at half alpha, moved by offset, in an image of size, blurred.
    static QImage blurredShadow(const QPainterPath &shape, QSize size, QPointF offset);

    QPointer<AnnotationView> m_parentAnnotationView;
    QPointer<MapView> m_mapView;
    QPointF m_offsetFromParent{8, -13};
    double m_contentHeight = 100.0;
    QRectF m_endFrame;
    double m_popScale = 1.0;

    QWidget *m_contentView = nullptr;
    QGraphicsProxyWidget *m_proxy = nullptr;
    QLabel *m_serialNumberLabel = nullptr;
    QLabel *m_gpsTimeLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QPushButton *m_detailBtn = nullptr;
    QSequentialAnimationGroup *m_popIn = nullptr;

    QImage m_bodyShadow;
    QImage m_shadow;
    QSizeF m_shadowSize;
    double m_shadowArrow = -1.0;
};
