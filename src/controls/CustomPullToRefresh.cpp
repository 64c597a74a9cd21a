/*
 * Gives a scroll area pull-to-refresh at both ends by filtering its viewport's mouse, touch,
 * wheel, move and resize events. A vertical drag or wheel gesture that begins at the top or bottom
 * edge moves the viewport itself by the pulled distance, and a PullBand fills the uncovered strip.
 * Crossing kRefreshableInset turns the arrows; releasing past it engages, which animates to
 * kRefreshingInset and asks the delegate to refresh, until endRefresh() sends the viewport home.
 * Offsets are measured from m_restGeometry, the place the scroll area gave the viewport.
 * m_movingViewport marks the control's own moves, so the Move and Resize events they cause are not
 * taken as a new layout.
 */
#include "CustomPullToRefresh.h"

#include "ControlsLogging.h"
#include "Screen.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTouchEvent>
#include <QWheelEvent>

namespace {

constexpr int kSlop = 4;                // px a press moves before it counts as a drag
constexpr int kInsetAnimationMs = 250;

} // namespace

// The scroll view becomes the default parent, so the control is destroyed along with it.
CustomPullToRefresh::CustomPullToRefresh(QAbstractScrollArea *scrollView, CustomPullToRefreshDelegate *delegate,
                                         QObject *parent)
    : QObject(parent ? parent : scrollView)
    , m_delegate(delegate)
    , m_delegateObject(dynamic_cast<QObject *>(delegate))
    , m_delegateIsObject(m_delegateObject != nullptr)
    , m_scrollView(scrollView)
{
    m_insetAnimation.setDuration(kInsetAnimationMs);
    m_insetAnimation.setEasingCurve(QEasingCurve::OutCubic);
    // Each animation frame goes through applyOffset(), so both the viewport and the bands follow.
    connect(&m_insetAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyOffset(value.toInt()); });
    m_wheelRelease.setSingleShot(true);
    m_wheelRelease.setInterval(kWheelReleaseDelay);
    // A plain mouse wheel sends no ScrollEnd phase, so a pause of kWheelReleaseDelay ends its pull
    // instead.
    connect(&m_wheelRelease, &QTimer::timeout, this, [this] {
        if (!m_wheelPull)
            return;
        m_wheelPull = false;
        release();
    });
    // Without a scroll view there are no bands and no filter, and later offsets are only stored.
    if (!scrollView)
        return;

    m_viewport = scrollView->viewport();
    m_restGeometry = m_viewport->geometry();
    // The bands are children of the scroll area, not of the viewport, so they stay put while the
    // viewport moves.
    m_rainbowTop = new PullBand(true, scrollView);
    m_rainbowBot = new PullBand(false, scrollView);
    m_rainbowTop->hide();
    m_rainbowBot->hide();
    resetArrows();
    m_viewport->installEventFilter(this);
}

CustomPullToRefresh::~CustomPullToRefresh()
{
    m_insetAnimation.stop();
    m_wheelRelease.stop();
    if (m_viewport) {
        m_viewport->removeEventFilter(this);
        // A displaced viewport is put back at its resting place so the list is not left shifted.
        if (m_offset != 0) {
            m_movingViewport = true;
            m_viewport->move(m_restGeometry.topLeft());
        }
    }
    // The bands' parent is the scroll view, so they are deleted here rather than with this object.
    delete m_rainbowTop.data();
    delete m_rainbowBot.data();
}

void CustomPullToRefresh::endRefresh()
{
    m_refreshing = false;
    m_pastThreshold = false;
    // A pull the user is still making keeps its place; anything else goes back to the edge.
    if (m_gesture != Gesture::Pulling && !m_wheelPull)
        animateOffsetTo(0);
    resetArrows();
}

void CustomPullToRefresh::startRefresh()
{
    if (!m_scrollView || m_refreshing)
        return;
    m_gesture = Gesture::None;
    m_wheelPull = false;
    // applyOffset() takes its sign from m_direction, so a bottom offset is dropped before the
    // direction changes. Otherwise the viewport would jump to the other side.
    if (m_offset != 0 && m_direction != Top) {
        m_insetAnimation.stop();
        applyOffset(0);
    }
    m_direction = Top;
    engage(Top);
}

bool CustomPullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    // The release that clickNothing() sends is let through to the view untouched. Returning true
    // from this filter keeps an event from the view, so it neither scrolls nor selects.
    if (watched != m_viewport || m_sendingOwnEvent)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // While a touch sequence runs, mouse events are ignored, so touch and mouse do not drive
        // the same gesture twice.
        if (mouse->button() == Qt::LeftButton && !m_touchSequence)
            return pointerPressed(mouse->globalPosition());
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if ((mouse->buttons() & Qt::LeftButton) && !m_touchSequence)
            return pointerMoved(mouse->globalPosition());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && !m_touchSequence)
            return pointerReleased(mouse);
        return false;
    }
    // Touch arrives here only when the view takes touch events; otherwise Qt turns it into the mouse
    // events above.
    case QEvent::TouchBegin: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        m_touchSequence = true;
        return pointerPressed(touch->points().constFirst().globalPosition());
    }
    case QEvent::TouchUpdate: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (!m_touchSequence || touch->points().isEmpty())
            return false;
        return pointerMoved(touch->points().constFirst().globalPosition());
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        if (!m_touchSequence)
            return false;
        const bool consumed = pointerReleased(static_cast<QInputEvent *>(event));
        m_touchSequence = false;
        return consumed;
    }
    case QEvent::Wheel:
        return wheel(static_cast<QWheelEvent *>(event));
    case QEvent::Move:
        viewportMoved();
        return false;
    case QEvent::Resize:
        // The control's own moves do not change the size; a real resize updates the resting size
        // and the bands.
        if (!m_movingViewport) {
            m_restGeometry.setSize(m_viewport->size());
            layOutBands();
        }
        return false;
    default:
        return false;
    }
}

bool CustomPullToRefresh::pointerPressed(const QPointF &globalPos)
{
    // A press during a refresh, a wheel pull or a held list is ignored until the next press. The
    // press is never consumed, so the view still gets it, which is why the selection is saved
    // here.
    m_gesture = m_refreshing || m_wheelPull || isHeld() ? Gesture::Ignored : Gesture::Undecided;
    m_pressPos = globalPos;
    // The view selects on press; kept here so a press that turns into a pull selects nothing.
    if (auto *view = qobject_cast<QAbstractItemView *>(m_scrollView.data()); view && view->selectionModel()) {
        m_selectionBeforePress = view->selectionModel()->selection();
        m_currentBeforePress = view->selectionModel()->currentIndex();
    }
    return false;
}

bool CustomPullToRefresh::pointerMoved(const QPointF &globalPos)
{
    const QPointF moved = globalPos - m_pressPos;
    if (m_gesture == Gesture::Undecided) {
        // For example, a move of (2, 3) stays undecided because 3 is below kSlop. A move of (3,
        // 10) at the top becomes a pull from the top, and (10, 5) is sideways and ignored.
        if (qMax(qAbs(moved.x()), qAbs(moved.y())) < kSlop)
            return false;
        // Sideways drags never refresh.
        if (qAbs(moved.x()) > qAbs(moved.y()))
            m_gesture = Gesture::Ignored;
        else if (moved.y() > 0 && atTop())
            m_gesture = Gesture::Pulling;
        else if (moved.y() < 0 && atBottom())
            m_gesture = Gesture::Pulling;
        else
            m_gesture = Gesture::Ignored;
        if (m_gesture != Gesture::Pulling)
            return false;
        // An animation still returning from an earlier pull is stopped, and its offset is zeroed
        // before the direction is set, for the same reason as in startRefresh().
        m_insetAnimation.stop();
        if (m_offset != 0)
            applyOffset(0);
        m_direction = moved.y() > 0 ? Top : Bottom;
        restoreSelection();
    }
    if (m_gesture != Gesture::Pulling)
        return false;
    const qreal distance = m_direction == Top ? moved.y() : -moved.y();
    // Dragging back past the press point holds the offset at 0 while the drag is still consumed.
    pullTo(qRound(qMax<qreal>(0, distance)));
    return true;
}

bool CustomPullToRefresh::pointerReleased(QInputEvent *event)
{
    const bool wasPulling = m_gesture == Gesture::Pulling;
    m_gesture = Gesture::None;
    if (!wasPulling)
        return false;
    // The view already got the press, so it is ended with a release that lands outside every row.
    clickNothing(event);
    // Ending the view's press may have changed the selection again (a press beside the rows clears it).
    restoreSelection();
    release();
    return true;
}

bool CustomPullToRefresh::wheel(QWheelEvent *event)
{
    if (event->phase() == Qt::ScrollMomentum)
        return m_wheelPull;   // the glide after a pull must not scroll the list
    const QPoint pixels = event->pixelDelta();
    const double dy = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 120.0 * kPixelsPerWheelNotch;
    // A gesture pulls only when it starts at the edge: a fast scroll that reaches the top does not refresh
    // until the wheel has paused.
    if (!m_wheelPull && !m_wheelRelease.isActive() && !m_refreshing && m_gesture == Gesture::None && !isHeld()) {
        if ((dy > 0 && atTop()) || (dy < 0 && atBottom())) {
            m_wheelPull = true;
            m_insetAnimation.stop();
            if (m_offset != 0)
                applyOffset(0);
            m_direction = dy > 0 ? Top : Bottom;
            m_wheelDistance = 0;
        }
    }
    m_wheelRelease.start();
    if (!m_wheelPull)
        return false;
    // The distance accumulates over the events and does not go below 0, so wheeling back toward
    // the list stops the band at the edge.
    m_wheelDistance = qMax(0.0, m_wheelDistance + (m_direction == Top ? dy : -dy));
    pullTo(qRound(m_wheelDistance));
    if (event->phase() == Qt::ScrollEnd) {
        m_wheelRelease.stop();
        m_wheelPull = false;
        release();
    }
    return true;
}

// A list that holds still (its vertical scroll bar disabled, as while a folder is open) is not pulled
// either: the wheel and the drag go to the list as they would without the control.
bool CustomPullToRefresh::isHeld() const
{
    return !m_scrollView->verticalScrollBar()->isEnabled();
}

bool CustomPullToRefresh::atTop() const
{
    const QScrollBar *bar = m_scrollView->verticalScrollBar();
    return bar->value() <= bar->minimum();
}

bool CustomPullToRefresh::atBottom() const
{
    const QScrollBar *bar = m_scrollView->verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void CustomPullToRefresh::pullTo(int offset)
{
    // The offset is capped at the viewport's height, but never below kRefreshableInset, so even a
    // short viewport can reach the threshold.
    applyOffset(qMin(offset, qMax(kRefreshableInset, m_restGeometry.height())));
    // canEngage() and disengaged() each run once per crossing of the threshold, not on every move.
    if (!m_pastThreshold && m_offset >= kRefreshableInset) {
        m_pastThreshold = true;
        canEngage();
    } else if (m_pastThreshold && m_offset < kRefreshableInset) {
        m_pastThreshold = false;
        disengaged();
    }
}

void CustomPullToRefresh::release()
{
    const bool engages = m_offset >= kRefreshableInset;
    m_pastThreshold = false;
    if (engages) {
        engage(m_direction);
        return;
    }
    resetArrows();
    animateOffsetTo(0);
}

void CustomPullToRefresh::engage(Direction direction)
{
    m_refreshing = true;
    // The arrows hide while refreshing and return through resetArrows().
    if (m_rainbowTop)
        m_rainbowTop->setArrowShown(false);
    if (m_rainbowBot)
        m_rainbowBot->setArrowShown(false);
    animateOffsetTo(kRefreshingInset);
    qCDebug(lcControls) << "pull engaged, direction" << direction;
    // The delegate is skipped when it was a QObject and m_delegateObject now reads null.
    if (!m_delegate || (m_delegateIsObject && !m_delegateObject))
        return;
    m_delegate->customPullToRefreshShouldRefresh(this, direction);
}

// The arrows turn the same way whichever end is pulled, as the bands show one at a time.
void CustomPullToRefresh::canEngage()
{
    if (m_rainbowTop)
        m_rainbowTop->setTurned(true, true);
    if (m_rainbowBot)
        m_rainbowBot->setTurned(false, true);
}

void CustomPullToRefresh::disengaged()
{
    if (m_rainbowTop)
        m_rainbowTop->setTurned(false, true);
    if (m_rainbowBot)
        m_rainbowBot->setTurned(true, true);
}

void CustomPullToRefresh::resetArrows()
{
    if (m_rainbowTop) {
        m_rainbowTop->setArrowShown(true);
        m_rainbowTop->setTurned(false, false);
    }
    if (m_rainbowBot) {
        m_rainbowBot->setArrowShown(true);
        m_rainbowBot->setTurned(true, false);
    }
}

void CustomPullToRefresh::animateOffsetTo(int offset)
{
    // The running animation is stopped first, so it cannot keep writing offsets after a new target
    // is set.
    m_insetAnimation.stop();
    if (offset == m_offset)
        return;
    // With animations off or the viewport hidden, the offset is set in one step, since animation
    // frames would not be seen.
    if (!Screen::animationsEnabled() || !m_viewport || !m_viewport->isVisible()) {
        applyOffset(offset);
        return;
    }
    m_insetAnimation.setStartValue(m_offset);
    m_insetAnimation.setEndValue(offset);
    m_insetAnimation.start();
}

void CustomPullToRefresh::applyOffset(int offset)
{
    if (!m_viewport) {
        m_offset = offset;
        return;
    }
    // At rest the viewport is where the scroll area laid it out.
    if (m_offset == 0 && !m_movingViewport)
        m_restGeometry = m_viewport->geometry();
    m_offset = offset;
    m_movingViewport = true;
    // A top pull moves the viewport down and a bottom pull moves it up. The flag around the move
    // makes the filter ignore the Move event it causes.
    m_viewport->move(m_restGeometry.topLeft() + QPoint(0, m_direction == Top ? offset : -offset));
    m_movingViewport = false;
    layOutBands();
}

void CustomPullToRefresh::layOutBands()
{
    if (!m_rainbowTop || !m_rainbowBot)
        return;
    const QRect rest = m_restGeometry;
    const bool top = m_offset > 0 && m_direction == Top;
    const bool bottom = m_offset > 0 && m_direction == Bottom;
    if (top) {
        // Each band is as tall as the offset. For example, with a rest rect of (0, 0, 320, 400)
        // and a bottom offset of 60, the bottom band sits at y 340 with height 60.
        m_rainbowTop->setGeometry(rest.x(), rest.y(), rest.width(), m_offset);
    }
    if (bottom) {
        m_rainbowBot->setGeometry(rest.x(), rest.y() + rest.height() - m_offset, rest.width(), m_offset);
    }
    m_rainbowTop->setVisible(top);
    m_rainbowBot->setVisible(bottom);
}

void CustomPullToRefresh::viewportMoved()
{
    if (m_movingViewport || !m_viewport)
        return;
    // The scroll area laid its viewport out again: that is the new resting place.
    m_restGeometry.moveTopLeft(m_viewport->pos());
    if (m_offset != 0)
        applyOffset(m_offset);
}

void CustomPullToRefresh::restoreSelection()
{
    auto *view = qobject_cast<QAbstractItemView *>(m_scrollView.data());
    if (!view || !view->selectionModel())
        return;
    QItemSelectionModel *selection = view->selectionModel();
    // NoUpdate restores the current index without touching the selection, and ClearAndSelect then
    // puts back the selection from before the press.
    selection->setCurrentIndex(m_currentBeforePress, QItemSelectionModel::NoUpdate);
    selection->select(m_selectionBeforePress, QItemSelectionModel::ClearAndSelect);
}

void CustomPullToRefresh::clickNothing(QInputEvent *release)
{
    if (release->type() != QEvent::MouseButtonRelease || !m_viewport)
        return;
    // The press already reached the view; a release away from every row ends its press without a click.
    auto *mouse = static_cast<QMouseEvent *>(release);
    // The point (-1, -1) in viewport coordinates lies outside every row. m_sendingOwnEvent lets
    // this release pass through eventFilter() unhandled.
    const QPointF outside(-1, -1);
    QMouseEvent ended(QEvent::MouseButtonRelease, outside, m_viewport->mapToGlobal(outside), mouse->button(),
                      mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    m_sendingOwnEvent = true;
    QCoreApplication::sendEvent(m_viewport, &ended);
    m_sendingOwnEvent = false;
}
