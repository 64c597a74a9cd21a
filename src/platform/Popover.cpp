/*
 * Covers a whole view with a popover that draws a bubble with an arrow pointing at a point. The
 * bubble holds a title and a content widget; a press anywhere outside it dismisses the popover. An
 * event filter on the view lays the popover out again when the view is resized. Screen content
 * gets appear and disappear calls, and after dismissing, the popover gives the content back and
 * deletes itself.
 */
#include "Popover.h"

#include "Screen.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMargin = 6;
constexpr int kEdge = 4;
const QColor kBubbleColor(28, 42, 66);

QSize contentSize(const QWidget *content)
{
    // Content that was resized explicitly keeps its size; otherwise its size hint is used.
    return content->testAttribute(Qt::WA_Resized) ? content->size() : content->sizeHint();
}

} // namespace

Popover *Popover::showAtPoint(const QPoint &point, QWidget *view, const QString &title, QWidget *content,
                              bool animated)
{
    Q_UNUSED(animated)
    if (!view || !content) {
        if (content && !content->parentWidget())
            content->deleteLater();
        return nullptr;
    }
    auto *popover = new Popover(point, view, title, content);
    popover->show();
    popover->raise();
    // Screen content is told it appeared only after the popover is shown.
    if (auto *screen = qobject_cast<Screen *>(content)) {
        screen->loadViewIfNeeded();
        screen->beginAppearanceTransition(true, false);
        screen->endAppearanceTransition();
    }
    return popover;
}

Popover::Popover(const QPoint &point, QWidget *view, const QString &title, QWidget *content)
    : QWidget(view)
    , m_title(new QLabel(this))
    , m_point(point)
{
    setObjectName(QStringLiteral("popover"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setText(title);
    QFont font = m_title->font();
    font.setPixelSize(14);
    font.setBold(true);
    m_title->setFont(font);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(palette);
    m_content.take(content, this);
    view->installEventFilter(this);
    layOut();
}

void Popover::dismiss(bool animated)
{
    Q_UNUSED(animated)
    if (m_dismissed)
        return;
    m_dismissed = true;
    if (QWidget *view = parentWidget())
        view->removeEventFilter(this);
    if (auto *screen = qobject_cast<Screen *>(m_content.widget())) {
        screen->beginAppearanceTransition(false, false);
        screen->endAppearanceTransition();
    }
    // No longer a child of the view from here on: callers test that to know whether one is shown.
    hide();
    setParent(nullptr);
    Q_EMIT didDismiss();
    // The content is given back only after didDismiss has been emitted.
    m_content.giveBack();
    deleteLater();
}

QString Popover::title() const
{
    return m_title->text();
}

void Popover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(m_bubble), 6, 6);
    // Example: with a bubble from x 10 to 200 and a point at x 5, the tip sits at 22, clear of the
    // rounded corner.
    const qreal tipX = qBound<qreal>(m_bubble.left() + 12, m_point.x(), m_bubble.right() - 12);
    QPolygonF arrow;
    if (m_below)
        arrow << QPointF(tipX - kArrowSize, m_bubble.top() + 1) << QPointF(tipX, m_point.y())
              << QPointF(tipX + kArrowSize, m_bubble.top() + 1);
    else
        arrow << QPointF(tipX - kArrowSize, m_bubble.bottom()) << QPointF(tipX, m_point.y())
              << QPointF(tipX + kArrowSize, m_bubble.bottom());
    path.addPolygon(arrow);
    // WindingFill with simplified() merges the arrow and the rectangle into one outline.
    path.setFillRule(Qt::WindingFill);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBubbleColor);
    painter.drawPath(path.simplified());
}

void Popover::mousePressEvent(QMouseEvent *event)
{
    // Presses inside the bubble are accepted but do nothing. All presses are accepted, so the view
    // beneath never sees them.
    if (!m_bubble.contains(event->position().toPoint()))
        dismiss(true);
    event->accept();
}

bool Popover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        layOut();
    return QWidget::eventFilter(watched, event);
}

void Popover::layOut()
{
    QWidget *view = parentWidget();
    QWidget *content = m_content.widget();
    if (!view || !content)
        return;
    // The popover covers the whole view so that it can catch presses outside the bubble.
    setGeometry(view->rect());
    const QSize inner = contentSize(content);
    // Example: 200 x 100 content gives a bubble 212 wide and 100 + kTitleHeight + 6 high.
    const QSize size(inner.width() + 2 * kMargin, inner.height() + kTitleHeight + kMargin);
    // Below the point when it fits there, else above it; always inside the view.
    m_below = m_point.y() + kArrowSize + size.height() <= height() - kEdge || m_point.y() < height() / 2;
    const int top = m_below ? m_point.y() + kArrowSize : m_point.y() - kArrowSize - size.height();
    // Example: in a view 320 wide, a 212-wide bubble at point x 300 would start at 194 but is held
    // at 104. A bubble wider than the view starts at 4.
    const int left = qBound(kEdge, m_point.x() - size.width() / 2, qMax(kEdge, width() - kEdge - size.width()));
    // A bubble placed above the point is kept from starting above the view's top.
    m_bubble = QRect(left, qMax(0, top), size.width(), size.height());
    m_title->setGeometry(m_bubble.left() + kMargin, m_bubble.top(), inner.width(), kTitleHeight);
    content->setGeometry(m_bubble.left() + kMargin, m_bubble.top() + kTitleHeight, inner.width(), inner.height());
}
