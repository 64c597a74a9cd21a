#include "DeviceListRecords.h"
#include "DeviceMapDelegate.h"
#include "ImageBlur.h"
#include "MapTestSupport.h"
#include "NotificationCenter.h"
#include "TestRegistry.h"

#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// A device marker at a point of the shown map, selected, with its callout added as the tracking screen
// does it.
struct CalloutScene
{
    explicit CalloutScene(QPointF markerAt, bool animations = false)
    {
        Screen::setAnimationsEnabled(animations);
        shown.map->setDelegate(&delegate);
        device = std::make_shared<MovingAnnotation>();
        device->setCurrentLocation(shown.map->mapPointForPoint(markerAt));
        shown.map->addAnnotation(device);
        marker = shown.map->viewForAnnotation(device.get());
        delegate.selected = marker;
        regionBefore = shown.map->region();
        const QGeoCoordinate at = device->coordinate();
        callout = std::make_shared<DeviceCalloutAnnotation>(at.latitude(), at.longitude());
        shown.map->addAnnotation(callout);
        view = static_cast<DeviceCalloutView *>(shown.map->viewForAnnotation(callout.get()));
    }
    ~CalloutScene() { Screen::setAnimationsEnabled(false); }

    QPointF markerCentre() const { return marker->frameInMap().center(); }

    ShownMap shown;
    DeviceMapDelegate delegate;
    std::shared_ptr<MovingAnnotation> device;
    std::shared_ptr<DeviceCalloutAnnotation> callout;
    AnnotationView *marker = nullptr;
    DeviceCalloutView *view = nullptr;
    CoordinateRegion regionBefore;
};

} // namespace

class DeviceCalloutViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void calloutAnnotationMoves()
    {
        DeviceCalloutAnnotation callout(22.5, 114.0);
        QCOMPARE(callout.coordinate(), QGeoCoordinate(22.5, 114.0));
        callout.setLatitude(23.0);
        callout.setLongitude(115.0);
        QCOMPARE(callout.coordinate(), QGeoCoordinate(23.0, 115.0));
        QVERIFY(callout.title().isEmpty() && callout.subtitle().isEmpty());
    }

    // With the default offsets the bubble is as wide as the map and 127 high; its body is 105 high, 47.5
    // from the left and 33.5 from the right; it sits above the marker and its content inside it.
    void layoutFigures()
    {
        CalloutScene scene(QPointF(160, 300));
        DeviceCalloutView *view = scene.view;
        QCOMPARE(view->size(), QSizeF(320, 127));
        QCOMPARE(view->offsetFromParent(), QPointF(8, -13));
        QCOMPARE(view->contentHeight(), 100.0);
        const QRectF body = view->bodyRect();
        QCOMPARE(body, QRectF(47.5, 0.5, 239, 105));
        QCOMPARE(320 - body.right(), 33.5);
        QCOMPARE(view->centerOffset().y(), -82.0);
        QCOMPARE(view->relativeParentXPosition(), 160 - 11.5 + 8);
        // The arrow tip stands on the marker's centre.
        const QRectF frame = view->frameInMap();
        QCOMPARE(frame.left(), 3.5);
        QVERIFY(std::abs(frame.left() + view->relativeParentXPosition() - scene.markerCentre().x()) < 1e-9);
        QCOMPARE(view->outlinePath().boundingRect().bottom(), body.bottom() + DeviceCalloutView::kArrowHeight);
        QGraphicsProxyWidget *proxy = view->contentView()->graphicsProxyWidget();
        const QRectF own = view->frameRect();
        QCOMPARE(proxy->geometry(), QRectF(own.left() + 10, own.top() + 3, 300, 100));
        QVERIFY(!view->isAnnotationEnabled());
    }

    // An arrow nearer than 38 to either side pans the map by the difference; the bubble keeps its place.
    void horizontalFit_data()
    {
        QTest::addColumn<double>("arrowX");
        QTest::addColumn<double>("shift");
        QTest::newRow("near the left") << 20.0 << 18.0;
        QTest::newRow("near the right") << 300.0 << -18.0;
        QTest::newRow("in between") << 150.0 << 0.0;
    }
    void horizontalFit()
    {
        QFETCH(double, arrowX);
        QFETCH(double, shift);
        // The arrow stands at the marker's left edge + 8, that is its centre - 3.5.
        CalloutScene scene(QPointF(arrowX + 3.5, 300));
        MapView &map = *scene.shown.map;
        const double across = 320 / scene.regionBefore.span.longitudeDelta;
        QVERIFY(std::abs((scene.regionBefore.center.longitude() - map.centerCoordinate().longitude()) * across - shift) < 1e-6);
        QVERIFY(std::abs(scene.markerCentre().x() - (arrowX + 3.5 + shift)) < 0.01);
        QVERIFY(std::abs(scene.view->centerOffset().x() - (160 - arrowX - shift)) < 0.01);
        QVERIFY(std::abs(scene.view->frameInMap().left() - 3.5) < 0.01);
    }

    // A bubble that would reach within 7 of the map's top moves the content down by the missing room; a
    // marker within 10 of the bottom moves it up.
    void verticalFit_data()
    {
        QTest::addColumn<double>("markerY");
        QTest::addColumn<double>("shift");
        // t = (the map's top in the marker's coordinates) + 127 - 6 = -(60 - 11.5) + 121 = 72.5; shift t + 7.
        QTest::newRow("near the top") << 60.0 << 79.5;
        QTest::newRow("fits") << 300.0 << 0.0;
        // Room below the marker: -(470 - 11.5) + 480 - 23 = -1.5, short of 10 by 11.5.
        QTest::newRow("near the bottom") << 470.0 << -11.5;
    }
    void verticalFit()
    {
        QFETCH(double, markerY);
        QFETCH(double, shift);
        CalloutScene scene(QPointF(160, markerY));
        QVERIFY2(std::abs(scene.markerCentre().y() - (markerY + shift)) < 0.5,
                 qPrintable(QString::number(scene.markerCentre().y())));
    }

    void serialNumberColour_data()
    {
        QTest::addColumn<QJsonValue>("state");
        QTest::addColumn<QColor>("colour");
        const QColor blue = QColor::fromRgbF(22 / 255.0f, 186 / 255.0f, 1.0f, 1.0f);
        QTest::newRow("offline") << QJsonValue(1) << QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
        QTest::newRow("offline as text") << QJsonValue(QStringLiteral("1")) << QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
        QTest::newRow("online") << QJsonValue(0) << blue;
        QTest::newRow("other state") << QJsonValue(2) << blue;
        QTest::newRow("unset") << QJsonValue() << blue;
    }
    void serialNumberColour()
    {
        QFETCH(QJsonValue, state);
        QFETCH(QColor, colour);
        QCOMPARE(DeviceCalloutView::serialNumberColor(state), colour);
    }

    void deviceTextsArePlain()
    {
        DeviceCalloutView view(nullptr);
        view.initContentView();
        QCOMPARE(view.serialNumberLabel()->text(), QStringLiteral("序列号"));
        MobileDeviceAndLocation device;
        device.Serialnumber = QStringLiteral("<i>8800123</i>");
        device.GpsTime = QStringLiteral("2024-03-01 10:20:30");
        device.Address = QStringLiteral("<a href='x'>Road</a> 1");
        device.deviceOnlineState = 1;
        view.showDevice(device);
        for (QLabel *label : {view.serialNumberLabel(), view.gpsTimeLabel(), view.addressLabel()})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(view.serialNumberLabel()->text(), QStringLiteral("<i>8800123</i>"));
        QVERIFY(view.gpsTimeLabel()->text().contains(QStringLiteral("2024-03-01 10:20:30")));
        QCOMPARE(view.addressLabel()->text(), QStringLiteral("<a href='x'>Road</a> 1"));
        QCOMPARE(view.serialNumberLabel()->palette().color(QPalette::WindowText), DeviceCalloutView::serialNumberColor(1));
    }

    // The detail button takes its click through the map; the map sees no tap and nothing is deselected.
    void detailButtonTakesTaps()
    {
        CalloutScene scene(QPointF(160, 300));
        MapView &map = *scene.shown.map;
        map.selectAnnotation(scene.device.get(), false);
        QSignalSpy clicked(scene.view->detailBtn(), &QPushButton::clicked);
        QSignalSpy tapped(&map, &MapView::mapTapped);
        QSignalSpy deselected(&map, &MapView::didDeselectAnnotationView);
        const QPointF button = scene.view->frameInMap().topLeft() + QPointF(10 + 248 + 15, 3 + 15);
        QTest::mouseClick(map.viewport(), Qt::LeftButton, {}, button.toPoint());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(tapped.size(), 0);
        QCOMPARE(deselected.size(), 0);
        // A tap on the bubble's body is no map tap either.
        QTest::mouseClick(map.viewport(), Qt::LeftButton, {}, (scene.view->frameInMap().topLeft() + QPointF(160, 110)).toPoint());
        QCOMPARE(tapped.size(), 0);
    }

    // The shadow is the blurred outline wherever the arrow points, also after the marker moved under the
    // bubble (the body's blur is kept, the arrow's added where it now is).
    void shadowFollowsTheArrow()
    {
        CalloutScene scene(QPointF(160, 300));
        DeviceCalloutView &view = *scene.view;
        MapView &map = *scene.shown.map;
        QImage previous;
        for (const double x : {160.0, 172.3, 90.6, 240.0}) {
            scene.device->setCurrentLocation(map.mapPointForPoint(QPointF(x, 300)));
            NotificationCenter::defaultCenter().post(QStringLiteral("Object Moved Notification"), scene.device.get());
            QTRY_VERIFY(std::abs(scene.markerCentre().x() - x) < 0.5);
            const QImage shadow = view.shadowImage();
            QImage expected(shadow.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(DeviceCalloutView::kShadowMargin, DeviceCalloutView::kShadowMargin + view.yShadowOffset());
            painter.fillPath(view.outlinePath(), QColor::fromRgbF(0, 0, 0, 0.5f));
            painter.end();
            ImageBlur::blur(expected, 3.0);
            int worst = 0;
            for (int y = 0; y < shadow.height(); ++y) {
                for (int px = 0; px < shadow.width(); ++px)
                    worst = std::max(worst, std::abs(qAlpha(shadow.pixel(px, y)) - qAlpha(expected.pixel(px, y))));
            }
            QVERIFY2(worst <= 2, qPrintable(QStringLiteral("alpha off by %1 with the arrow at %2").arg(worst).arg(x)));
            QVERIFY(shadow != previous);
            previous = shadow;
        }
    }

    // Three steps, a quarter of a second in all, scaled about the arrow tip, ending at the identity.
    void popsIn()
    {
        CalloutScene scene(QPointF(120, 300), true);
        DeviceCalloutView *view = scene.view;
        QVERIFY(view->isAnimatingIn());
        QVERIFY(view->popScale() < 0.5);
        const QRectF frame = view->frameRect();
        const QPointF tip = frame.topLeft()
                            + QPointF(view->relativeParentXPosition(), view->bodyRect().bottom() + DeviceCalloutView::kArrowHeight);
        const QPointF moved = view->transform().map(tip);
        QVERIFY2(QLineF(tip, moved).length() < 2.0, qPrintable(QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y())));
        QTRY_VERIFY(!view->isAnimatingIn());
        QVERIFY(view->transform().isIdentity());
        QCOMPARE(view->popScale(), 1.0);
        QCOMPARE(view->endFrame(), view->frameInMap());
    }
};

VG_TEST(DeviceCalloutViewTest)
#include "DeviceCalloutViewTest.moc"
