/*
 * Draws a speech-bubble callout for an annotation view as a graphics item. refresh reads the
 * view's annotation title and subtitle and its right accessory, measures the text and places the
 * rounded body so that the arrow tip lands at the top middle of the view's frame, shifted by the
 * callout offset. paint then joins the body with a triangular arrow, draws a faint copy of that
 * shape just below it as a shadow, and draws the white bubble, the elided texts and the detail
 * picture. All geometry is computed only in refresh, so it must run again whenever the view's
 * texts, accessory or position change.
 */
#include "CalloutBubble.h"

#include "AnnotationView.h"
#include "Images.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Gap between the body's edge and the text, and between the text and the accessory.
constexpr double kPadding = 10.0;
constexpr double kAccessorySize = 26.0;
constexpr double kRadius = 8.0;

QFont titleFont()
{
    QFont font;
    font.setPixelSize(15);
    font.setBold(true);
    return font;
}

QFont subtitleFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

} // namespace

CalloutBubble::CalloutBubble(AnnotationView *view)
    : m_view(view)
{
    // Draws the bubble at a fixed pixel size whatever scale or rotation its parents apply.
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    // Mouse presses are not accepted here, so they go on to the items beneath.
    setAcceptedMouseButtons(Qt::NoButton);
    refresh();
}

void CalloutBubble::refresh()
{
    // Once the view is gone, the last geometry and texts stay as they were.
    if (!m_view)
        return;
    // boundingRect is derived from m_body, so the scene must be told before m_body changes.
    prepareGeometryChange();
    const MapAnnotation *annotation = m_view->annotation();
    // A missing annotation gives empty texts, which yields the 80-wide, 40-high minimum bubble.
    m_title = annotation ? annotation->title() : QString();
    m_subtitle = annotation ? annotation->subtitle() : QString();
    const bool detail = m_view->rightCalloutAccessory() == AnnotationView::Accessory::DetailDisclosure;
    // The picture is loaded once and kept; paint draws it only while m_accessory is non-empty.
    if (detail && m_accessoryPicture.isNull())
        m_accessoryPicture = Images::image(QStringLiteral("map_detail_disclosure"), QSize(26, 26));

    const QFontMetricsF titleMetrics(titleFont());
    const QFontMetricsF subtitleMetrics(subtitleFont());
    // Example: a title 120 wide, a subtitle 90 wide and a detail button give extra = 20 + 36 = 56
    // and a width of 176, inside [80, kMaxWidth]. Longer text is clamped to 280 and elided in
    // paint.
    double textWidth = std::max(titleMetrics.horizontalAdvance(m_title), subtitleMetrics.horizontalAdvance(m_subtitle));
    const double extra = 2 * kPadding + (detail ? kAccessorySize + kPadding : 0.0);
    const double width = std::clamp(textWidth + extra, 80.0, kMaxWidth);
    const double height = m_subtitle.isEmpty() ? 40.0 : 54.0;

    // The arrow points at the top middle of the view's frame, moved by its callout offset.
    const QRectF frame = m_view->frameRect();
    const QPointF tip = QPointF(frame.center().x(), frame.top()) + m_view->calloutOffset();
    setPos(m_view->pos());
    // The body is centred on the tip, and its bottom sits kArrowHeight above the tip, which leaves
    // room for the arrow.
    m_body = QRectF(tip.x() - width / 2.0, tip.y() - kArrowHeight - height, width, height);
    // Square placed one padding in from the right edge and centred vertically.
    m_accessory = detail ? QRectF(m_body.right() - kPadding - kAccessorySize, m_body.center().y() - kAccessorySize / 2.0,
                                  kAccessorySize, kAccessorySize)
                         : QRectF();
    update();
}

QRectF CalloutBubble::boundingRect() const
{
    // The 3-pixel margin covers antialiasing and the 1.5-pixel shadow shift, and the bottom is
    // extended to include the arrow.
    return m_body.adjusted(-3, -3, 3, kArrowHeight + 3);
}

void CalloutBubble::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF tip(m_body.center().x(), m_body.bottom() + kArrowHeight);
    QPainterPath path;
    path.addRoundedRect(m_body, kRadius, kRadius);
    QPainterPath arrow;
    // The arrow's base starts 1 pixel inside the body, so the united path has no seam.
    arrow.moveTo(tip.x() - kArrowHeight, m_body.bottom() - 1);
    arrow.lineTo(tip);
    arrow.lineTo(tip.x() + kArrowHeight, m_body.bottom() - 1);
    arrow.closeSubpath();
    path = path.united(arrow);

    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 40));
    painter->drawPath(path.translated(0, 1.5));
    painter->setPen(QPen(QColor(0, 0, 0, 60), 0.5));
    painter->setBrush(QColor(255, 255, 255, 245));
    painter->drawPath(path);

    // Example: at width 176 with a button, textRight is right − 46, so textWidth = 176 − 46 − 10 =
    // 120.
    const double textRight = m_accessory.isEmpty() ? m_body.right() - kPadding : m_accessory.left() - kPadding;
    const double textWidth = textRight - m_body.left() - kPadding;
    // Texts from the service are drawn as they are: plain text, elided, never interpreted.
    painter->setPen(QColor(30, 30, 30));
    painter->setFont(titleFont());
    const QFontMetricsF titleMetrics(titleFont());
    // The title is set lower when it stands alone in the 40-high body.
    const double titleTop = m_body.top() + (m_subtitle.isEmpty() ? 11.0 : 8.0);
    painter->drawText(QRectF(m_body.left() + kPadding, titleTop, textWidth, titleMetrics.height()), Qt::AlignLeft,
                      titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    if (!m_subtitle.isEmpty()) {
        painter->setPen(QColor(90, 90, 90));
        painter->setFont(subtitleFont());
        const QFontMetricsF subtitleMetrics(subtitleFont());
        // The subtitle starts 3 pixels below the title's line.
        painter->drawText(QRectF(m_body.left() + kPadding, titleTop + titleMetrics.height() + 3, textWidth,
                                 subtitleMetrics.height()),
                          Qt::AlignLeft, subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, textWidth));
    }
    if (!m_accessory.isEmpty())
        painter->drawPixmap(m_accessory.topLeft(), m_accessoryPicture);
}
