/*
 * Builds the map-wide device bubble as an annotation view. A widget layer held in a graphics proxy
 * carries the labels and the detail button. The frame is laid out from the viewport width and the
 * parent marker's frame, the map is panned when the bubble or its arrow would not fit, and the
 * bubble pops in with a three-step scale. When the item enters a scene, itemChange runs layOut,
 * adjustMapRegionIfNeeded and animateIn in that order, so the pop-in pivots on the settled frame.
 * Painting draws a cached blurred shadow, a translucent white outline with its arrow at the parent
 * marker, and a gloss. Nothing is laid out until the map view and the parent view are set and the
 * parent is on a map.
 */
#include "DeviceCalloutView.h"

#include "DeviceListRecords.h"
#include "ImageBlur.h"
#include "Images.h"
#include "MapView.h"
#include "Screen.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr double kCalloutZ = 190.0;

QColor grey(int level)
{
    return QColor(level, level, level);
}

QLabel *makeLabel(QWidget *parent, const QRect &frame, const QColor &colour, int pixelSize, const QString &text)
{
    // The colour goes through the palette's WindowText, and the translucent background lets the
    // painted bubble show through.
    auto *label = new QLabel(parent);
    label->setGeometry(frame);
    // Service texts are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setText(text);
    return label;
}

QEasingCurve bezier(QPointF first, QPointF second)
{
    // Qt's BezierSpline segments must end at (1, 1); the two control points shape one ease from
    // (0, 0).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

// A rectangle with its top corners rounded to one radius and its bottom corners to another.
QPainterPath roundedTopBottom(const QRectF &r, double top, double bottom)
{
    QPainterPath path;
    // The path runs down the left side, along the bottom, up the right side and back along the
    // top. Each arc's rectangle is twice its radius, and Qt measures angles from three o'clock
    // going counterclockwise.
    path.moveTo(r.left(), r.top() + top);
    path.lineTo(r.left(), r.bottom() - bottom);
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 180, 90);
    path.lineTo(r.right() - bottom, r.bottom());
    path.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, 90);
    path.lineTo(r.right(), r.top() + top);
    path.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 0, 90);
    path.lineTo(r.left() + top, r.top());
    path.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 90, 90);
    path.closeSubpath();
    return path;
}

} // namespace

DeviceCalloutView::DeviceCalloutView(MapAnnotation *annotation, const QString &reuseIdentifier)
    : AnnotationView(annotation, reuseIdentifier)
{
    setAnnotationEnabled(false);
    setZValue(kCalloutZ);
}

DeviceCalloutView::~DeviceCalloutView()
{
    // Stopping first keeps the group, a child deleted only later in teardown, from driving
    // applyPopScale while the view is being destroyed.
    if (m_popIn)
        m_popIn->stop();
}

QWidget *DeviceCalloutView::contentView()
{
    if (m_contentView)
        return m_contentView;
    // The widget has no parent; the proxy, a child item of this view, takes ownership of it
    // through setWidget.
    m_contentView = new QWidget;
    m_contentView->setObjectName(QStringLiteral("calloutContent"));
    m_contentView->setAttribute(Qt::WA_TranslucentBackground);
    m_contentView->setAutoFillBackground(false);
    m_proxy = new QGraphicsProxyWidget(this);
    m_proxy->setWidget(m_contentView);
    // The proxy is sized at once from the current frame.
    prepareContentFrame();
    return m_contentView;
}

void DeviceCalloutView::initContentView()
{
    QWidget *content = contentView();
    // showDevice calls this on every update; the label check builds the children only once, after
    // making sure the holder exists.
    if (m_serialNumberLabel)
        return;
    auto *separator = new QWidget(content);
    // Fixed positions in content coordinates: a one-pixel line under the serial-number row.
    separator->setGeometry(37, 30, 240, 1);
    separator->setAutoFillBackground(true);
    QPalette palette = separator->palette();
    palette.setColor(QPalette::Window, QColor(28, 189, 254));
    separator->setPalette(palette);

    m_serialNumberLabel = makeLabel(content, QRect(44, 0, 200, 30), QColor(100, 100, 100), 19, QStringLiteral("序列号"));
    m_serialNumberLabel->setObjectName(QStringLiteral("serialNumberLabel"));
    m_gpsTimeLabel = makeLabel(content, QRect(42, 30, 235, 25), grey(90), 12, QStringLiteral("最近定位时间:"));
    m_gpsTimeLabel->setObjectName(QStringLiteral("gpsTimeLabel"));
    m_addressLabel = makeLabel(content, QRect(42, 38, 235, 75), grey(90), 12, QString());
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_addressLabel->setWordWrap(true);
    m_addressLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Three lines at most: the label's height holds no more.
    m_addressLabel->setMaximumHeight(75);

    m_detailBtn = new QPushButton(content);
    m_detailBtn->setObjectName(QStringLiteral("detailBtn"));
    // Top right of the content, sharing the serial number's 30-pixel row.
    m_detailBtn->setGeometry(248, 0, 30, 30);
    m_detailBtn->setIcon(Images::icon(QStringLiteral("annotation_detail.png")));
    m_detailBtn->setIconSize(QSize(30, 30));
    m_detailBtn->setFlat(true);
    m_detailBtn->setCursor(Qt::PointingHandCursor);
    m_detailBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The content view is already shown in its proxy: children made now are shown by hand.
    for (QWidget *child : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();
}

QColor DeviceCalloutView::serialNumberColor(const QJsonValue &deviceOnlineState)
{
    if (ValueKinds::integer(deviceOnlineState) == 1)
        return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
    return QColor::fromRgbF(22 / 255.0f, 186 / 255.0f, 1.0f, 1.0f);
}

void DeviceCalloutView::showDevice(const MobileDeviceAndLocation &device)
{
    initContentView();
    m_serialNumberLabel->setText(ValueKinds::display(device.Serialnumber));
    QPalette palette = m_serialNumberLabel->palette();
    // The colour is set again on each call because the palette persists from device to device.
    palette.setColor(QPalette::WindowText, serialNumberColor(device.deviceOnlineState));
    m_serialNumberLabel->setPalette(palette);
    // The %1 in the "new_position_time" text receives the display form of GpsTime.
    m_gpsTimeLabel->setText(Texts::text(QStringLiteral("new_position_time")).arg(ValueKinds::display(device.GpsTime)));
    m_addressLabel->setText(ValueKinds::display(device.Address));
}

// --- layout

void DeviceCalloutView::setAnnotation(MapAnnotation *annotation)
{
    AnnotationView::setAnnotation(annotation);
    // layOut does nothing until the map view and the parent are ready.
    layOut();
}

bool DeviceCalloutView::canLayOut() const
{
    return m_mapView && m_parentAnnotationView && m_parentAnnotationView->hostMap();
}

void DeviceCalloutView::layOut()
{
    if (!canLayOut())
        return;
    // Order matters: prepareOffset reads size().height(), and prepareContentFrame reads
    // frameRect() after the offset has moved it.
    prepareFrameSize();
    prepareOffset();
    prepareContentFrame();
    update();
}

void DeviceCalloutView::prepareFrameSize()
{
    if (!m_mapView)
        return;
    const double width = m_mapView->viewport()->width();
    // Example: content 100 and offset y −13 give a height of 100 + 8 + 6 + 13 = 127.
    setSize(QSizeF(width, m_contentHeight + 8 + 6 - m_offsetFromParent.y()));
}

void DeviceCalloutView::prepareOffset()
{
    if (!canLayOut())
        return;
    const QRectF parent = m_parentAnnotationView->frameInMap();
    // The distance from the arrow point to the viewport's middle. Example: viewport 360, parent
    // left 100, offset x 8 gives 180 − 108 = 72.
    const double x = m_mapView->viewport()->width() / 2.0 - (parent.left() + m_offsetFromParent.x());
    // Example: height 127, parent height 30 and offset y −13 give −13 − (63.5 + 15) + 6 = −85.5,
    // which lifts the bubble above the marker.
    const double y = m_offsetFromParent.y() - (size().height() / 2.0 + parent.height() / 2.0) + 6;
    setCenterOffset(QPointF(x, y));
}

void DeviceCalloutView::prepareContentFrame()
{
    if (!m_proxy)
        return;
    const QRectF frame = frameRect();
    // Content is inset 10 on each side and 3 from the top; the width is floored at 0 for frames
    // narrower than 20.
    m_proxy->setGeometry(QRectF(frame.left() + 10, frame.top() + 3, std::max(0.0, frame.width() - 20), m_contentHeight));
}

double DeviceCalloutView::relativeParentXPosition() const
{
    // Without a parent on a map, only the configured offset is left.
    if (!m_parentAnnotationView || !m_parentAnnotationView->hostMap())
        return m_offsetFromParent.x();
    return m_parentAnnotationView->frameInMap().left() + m_offsetFromParent.x();
}

double DeviceCalloutView::arrowX() const
{
    // The arrow points at the parent marker's centre wherever the map has moved both since.
    if (!m_parentAnnotationView || !hostMap())
        return relativeParentXPosition();
    // Both frames are in map coordinates, so the difference is the parent's centre in the bubble's
    // own x.
    return m_parentAnnotationView->frameInMap().center().x() - frameInMap().left();
}

QPointF DeviceCalloutView::adjustMapRegionIfNeeded()
{
    if (!canLayOut())
        return {};
    const double width = size().width();
    const double rx = relativeParentXPosition();
    double horizontal = 0.0;
    // Example: width 360, rx 20 gives horizontal 18, moving the map right; rx 340 gives 322 − 340
    // = −18.
    if (rx < kSideRoom)
        horizontal = kSideRoom - rx;
    else if (rx > width - kSideRoom)
        horizontal = (width - kSideRoom) - rx;

    const QRectF parent = m_parentAnnotationView->frameInMap();
    const double mapHeight = m_mapView->viewport()->height();
    const double originY = -parent.top();   // the map's origin in the parent marker's coordinates
    // Example: parent top 80 and height 127 give top = −80 + 127 − 6 = 41, which is above
    // −kTopRoom, so vertical = 48, moving the map down.
    const double top = originY + size().height() - 6;
    double vertical = 0.0;
    if (top > -kTopRoom) {
        vertical = top + kTopRoom;
    } else {
        // The points between the parent's bottom and the map's bottom edge; under kBottomRoom, the
        // map moves up by the shortfall.
        const double room = originY + mapHeight - parent.height();
        if (room < kBottomRoom)
            vertical = -(kBottomRoom - room);
    }
    if (horizontal == 0.0 && vertical == 0.0)
        return {};

    const CoordinateRegion region = m_mapView->region();
    // Points per degree. Example: 360 / 0.036 = 10000, so an 18-point shift moves the centre
    // 0.0018 degrees.
    const double across = m_mapView->viewport()->width() / region.span.longitudeDelta;
    const double down = mapHeight / region.span.latitudeDelta;
    // A centre further west shows the content further right, and a centre further north shows it
    // further down.
    const QGeoCoordinate centre(region.center.latitude() + vertical / down, region.center.longitude() - horizontal / across);
    // The bubble keeps its place on screen while the marker moves under it.
    setCenterOffset(centerOffset() - QPointF(horizontal, 0));
    prepareContentFrame();
    m_mapView->setCenterCoordinate(centre, true);
    update();
    return {horizontal, vertical};
}

// --- pop-in

void DeviceCalloutView::animateIn()
{
    // The unscaled final frame is recorded before any transform, and applyPopScale pivots on it.
    m_endFrame = frameInMap();
    // A running pop-in is discarded before a new one starts.
    if (m_popIn) {
        m_popIn->stop();
        delete m_popIn;
        m_popIn = nullptr;
    }
    if (!Screen::animationsEnabled()) {
        applyPopScale(1.0);
        return;
    }
    // A near-zero scale rather than zero keeps the transform invertible.
    applyPopScale(0.001);
    m_popIn = new QSequentialAnimationGroup(this);
    const struct
    {
        double from, to;
        int ms;
        QEasingCurve curve;
    } steps[3] = {{0.001, 1.1, kPopInSteps[0], bezier({0.0, 0.0}, {0.58, 1.0})},
                  {1.1, 0.95, kPopInSteps[1], bezier({0.42, 0.0}, {0.58, 1.0})},
                  {0.95, 1.0, kPopInSteps[2], bezier({0.42, 0.0}, {0.58, 1.0})}};
    for (const auto &step : steps) {
        auto *animation = new QVariantAnimation(m_popIn);
        animation->setStartValue(step.from);
        animation->setEndValue(step.to);
        animation->setDuration(step.ms);
        animation->setEasingCurve(step.curve);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { applyPopScale(value.toDouble()); });
        m_popIn->addAnimation(animation);
    }
    // Finishing always restores the identity transform exactly.
    connect(m_popIn, &QAbstractAnimation::finished, this, [this] { applyPopScale(1.0); });
    m_popIn->start();
}

bool DeviceCalloutView::isAnimatingIn() const
{
    return m_popIn && m_popIn->state() == QAbstractAnimation::Running;
}

void DeviceCalloutView::applyPopScale(double scale)
{
    m_popScale = scale;
    if (scale == 1.0) {
        setTransform(QTransform());
        return;
    }
    // Scaled about the frame's centre and moved so that the arrow tip stays put.
    const double towardsArrow = m_endFrame.width() / 2.0 - relativeParentXPosition();
    const double h = m_endFrame.height() / 2.0 + m_offsetFromParent.y() + 6 + 2;
    const double tx = towardsArrow * scale - towardsArrow;
    const double ty = h - h * scale;
    const QPointF c = frameRect().center();
    setTransform(QTransform().translate(c.x() + tx, c.y() + ty).scale(scale, scale).translate(-c.x(), -c.y()));
}

// --- drawing

QRectF DeviceCalloutView::bodyRect() const
{
    const QSizeF b = size();
    // Half-pixel origins put a 1-pixel pen on pixel centres. The right edge ends at width − 33.5.
    // Example: height 127 and offset y −13 give a body 105 high.
    return {47.5, 0.5, b.width() - 81, b.height() - 9 + m_offsetFromParent.y()};
}

QPainterPath DeviceCalloutView::outlinePath() const
{
    const QRectF r = bodyRect();
    const double radius = kCornerRadius;
    // The arrow sits in the bottom edge, kArrowHalfWidth to each side of rx.
    const double rx = arrowX();
    QPainterPath path;
    path.moveTo(r.left(), r.top() + radius);
    path.lineTo(r.left(), r.bottom() - radius);
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius), 180, 90);
    path.lineTo(rx - kArrowHalfWidth, r.bottom());
    path.lineTo(rx, r.bottom() + kArrowHeight);
    path.lineTo(rx + kArrowHalfWidth, r.bottom());
    path.lineTo(r.right() - radius, r.bottom());
    path.arcTo(QRectF(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius), 270, 90);
    path.lineTo(r.right(), r.top() + radius);
    path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 0, 90);
    path.lineTo(r.left() + radius, r.top());
    path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 90, 90);
    path.closeSubpath();
    return path;
}

const QImage &DeviceCalloutView::shadowImage()
{
    // The shadow of the outline is the sum of the body's and the arrow's (they only meet at an edge):
    // the body's is blurred once per size, the arrow's small piece wherever the arrow points now, so a
    // marker moving under the bubble costs no blur of the whole bubble.
    const QPointF shadowOffset(kShadowMargin, kShadowMargin + yShadowOffset());
    // The body's blur is redone only on first use or a size change; clearing m_shadow then forces
    // the arrow to be added again.
    if (m_bodyShadow.isNull() || m_shadowSize != size()) {
        m_shadowSize = size();
        QPainterPath body;
        body.addRoundedRect(bodyRect(), kCornerRadius, kCornerRadius);
        const QSizeF area = size() + QSizeF(2 * kShadowMargin, 2 * kShadowMargin);
        m_bodyShadow = blurredShadow(body, area.toSize(), shadowOffset);
        m_shadow = QImage();
    }
    const double rx = arrowX();
    // Arrow moves under a quarter pixel reuse the cached image.
    if (m_shadow.isNull() || std::abs(m_shadowArrow - rx) > 0.25) {
        m_shadowArrow = rx;
        const double bottom = bodyRect().bottom();
        QPainterPath arrow;
        arrow.moveTo(rx - kArrowHalfWidth, bottom);
        arrow.lineTo(rx, bottom + kArrowHeight);
        arrow.lineTo(rx + kArrowHalfWidth, bottom);
        arrow.closeSubpath();
        // The piece starts on a whole pixel, a margin before the arrow, so it adds in without resampling.
        const QPoint at(int(std::floor(rx - kArrowHalfWidth)), int(std::floor(bottom + yShadowOffset())));
        // Example: 30 + 28 + 1 = 59 wide and 15 + 28 + 1 = 44 high.
        const QSize piece(int(std::ceil(2 * kArrowHalfWidth + 2 * kShadowMargin)) + 1,
                          int(std::ceil(kArrowHeight + 2 * kShadowMargin)) + 1);
        m_shadow = m_bodyShadow;
        QPainter painter(&m_shadow);
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        // The piece is rendered with its own origin subtracted, then added back at that origin.
        painter.drawImage(at, blurredShadow(arrow, piece, shadowOffset - QPointF(at)));
    }
    return m_shadow;
}

QImage DeviceCalloutView::blurredShadow(const QPainterPath &shape, QSize size, QPointF offset)
{
    // Premultiplied and cleared to transparent, so the half-black fill and the blur leave
    // everything outside the shadow clear.
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offset);
    painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.5f));
    painter.end();
    ImageBlur::blur(shadow, 3.0);
    return shadow;
}

QRectF DeviceCalloutView::boundingRect() const
{
    // Covers the shadow margin on every side, plus 6 at the bottom for the shadow's downward
    // shift.
    return frameRect().adjusted(-kShadowMargin, -kShadowMargin, kShadowMargin, kShadowMargin + 6);
}

void DeviceCalloutView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (size().isEmpty())
        return;
    const QRectF frame = frameRect();
    painter->save();
    painter->translate(frame.topLeft());
    painter->setRenderHint(QPainter::Antialiasing);

    // The shadow image was rendered with the margin inside it, so it is drawn that far up and to
    // the left.
    painter->drawImage(QPointF(-kShadowMargin, -kShadowMargin), shadowImage());
    const QPainterPath outline = outlinePath();
    const QColor white = QColor::fromRgbF(1, 1, 1, 0.8f);
    // Filled and stroked in the same 80% white, so the 1-pixel edge matches the fill.
    painter->fillPath(outline, white);
    painter->setPen(QPen(white, 1.0, Qt::SolidLine, Qt::SquareCap));
    painter->drawPath(outline);

    // The gloss over the upper half of the body and its edge.
    const QRectF r = bodyRect();
    // Half a pixel inside the body, covering its upper half.
    const QRectF glossRect(r.x() + 0.5, r.y() + 0.5, r.width() - 1, (r.height() - 1) / 2.0);
    const QPainterPath gloss = roundedTopBottom(glossRect, 6.5, 7.0 / 1.5);
    QLinearGradient fill(glossRect.topLeft(), glossRect.bottomLeft());
    fill.setColorAt(0.0, QColor::fromRgbF(1, 1, 1, 0.3f));
    fill.setColorAt(1.0, QColor::fromRgbF(1, 1, 1, 0.1f));
    // The first clip keeps the fill inside the gloss; intersecting it with a 2-pixel stroke then
    // limits the edge gradient to a band along the gloss border.
    painter->setClipPath(gloss);
    painter->fillRect(glossRect, fill);
    QPainterPathStroker stroker;
    stroker.setWidth(2.0);
    painter->setClipPath(stroker.createStroke(gloss), Qt::IntersectClip);
    QLinearGradient edge(glossRect.topLeft(), glossRect.bottomLeft());
    edge.setColorAt(0.0, QColor::fromRgbF(1, 1, 1, 0.3f));
    edge.setColorAt(0.1, QColor::fromRgbF(1, 1, 1, 0.1f));
    edge.setColorAt(1.0, QColor::fromRgbF(1, 1, 1, 0.0f));
    painter->fillRect(glossRect.adjusted(-1, -1, 1, 1), edge);
    // Also clears the clip and the translation for later painting.
    painter->restore();
}

QVariant DeviceCalloutView::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // This change also fires on removal, when scene() is null; only an arrival lays out and
    // animates.
    if (change == ItemSceneHasChanged && scene()) {
        layOut();
        adjustMapRegionIfNeeded();
        animateIn();
    }
    return AnnotationView::itemChange(change, value);
}
