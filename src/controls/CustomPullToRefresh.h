#pragma once

#include "CustomPullToRefreshDelegate.h"
#include "PullBand.h"

#include <QAbstractScrollArea>
#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QVariantAnimation>

#include <chrono>

class QInputEvent;
class QWheelEvent;

// Pull-to-refresh on a list (any QAbstractScrollArea: QListView, QTableView, ...). Pulling the list down
// at its top, or up at its bottom, by a mouse or touch drag or by the wheel, reveals a grey band with an
// arrow; released past 30 px, the list keeps a 30 px inset and the delegate is told the direction.
// A list shorter than its view is at both ends at once, so it can be pulled either way. A list whose vertical
// scroll bar is disabled holds still and is not pulled.
// A drag that became a pull neither clicks nor selects the row it started on.
class CustomPullToRefresh : public QObject
{
    Q_OBJECT
public:
    enum Direction { Top = 0, Left = 1, Bottom = 2, Right = 3 };

    static constexpr int kRefreshableInset = 30;   // px a pull must reach to engage
    static constexpr int kRefreshingInset = 30;    // px held while refreshing
    static constexpr int kPixelsPerWheelNotch = 20;
    // The wheel has no release: a pause this long after the last wheel step ends the pull.
    static constexpr std::chrono::milliseconds kWheelReleaseDelay{200};

    // The delegate is not owned and must outlive the control or be a QObject (then it is watched).
    // Without a parent the control belongs to the scroll view.
    CustomPullToRefresh(QAbstractScrollArea *scrollView, CustomPullToRefreshDelegate *delegate,
                        QObject *parent = nullptr);
    ~CustomPullToRefresh() override;

    // Ends refreshing at both ends (the inset goes back, animated) and shows both arrows in their
    // resting turn. Harmless while nothing refreshes.
    void endRefresh();
    // Refreshes from the top as if the list had been pulled down, delegate included.
    void startRefresh();

    QAbstractScrollArea *scrollView() const { return m_scrollView; }
    bool isRefreshing() const { return m_refreshing; }
    // A drag or a wheel is pulling the list right now (not yet released).
    bool isPulling() const { return m_gesture == Gesture::Pulling || m_wheelPull; }
    // How far the list is pulled (or held) away from its edge, in px, and at which edge (Top or Bottom).
    int pullDistance() const { return m_offset; }
    Direction pullDirection() const { return m_direction; }

    // The bands and their arrows: the top arrow points down at rest, the bottom one up; "turned" is the
    // half turn shown while a release would refresh.
    PullBand *topBand() const { return m_rainbowTop; }
    PullBand *bottomBand() const { return m_rainbowBot; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Gesture { None, Undecided, Pulling, Ignored };

    bool pointerPressed(const QPointF &globalPos);
    bool pointerMoved(const QPointF &globalPos);
    bool pointerReleased(QInputEvent *event);
    bool wheel(QWheelEvent *event);
    bool isHeld() const;
    bool atTop() const;
    bool atBottom() const;

    void pullTo(int offset);
    void release();
    void engage(Direction direction);
    void canEngage();
    void disengaged();
    void resetArrows();
    void animateOffsetTo(int offset);
    void applyOffset(int offset);
    void layOutBands();
    void viewportMoved();
    void clickNothing(QInputEvent *release);
    void restoreSelection();

    CustomPullToRefreshDelegate *m_delegate;
    QPointer<QObject> m_delegateObject;     // set when the delegate is a QObject
    bool m_delegateIsObject;
    QPointer<QAbstractScrollArea> m_scrollView;
    QPointer<QWidget> m_viewport;
    QPointer<PullBand> m_rainbowTop;
    QPointer<PullBand> m_rainbowBot;
    QVariantAnimation m_insetAnimation;
    QTimer m_wheelRelease;

    QRect m_restGeometry;                   // the viewport where its scroll area put it
    int m_offset = 0;
    Direction m_direction = Top;
    bool m_refreshing = false;
    bool m_pastThreshold = false;
    bool m_movingViewport = false;
    bool m_sendingOwnEvent = false;

    Gesture m_gesture = Gesture::None;
    bool m_touchSequence = false;
    QPointF m_pressPos;
    QItemSelection m_selectionBeforePress;
    QPersistentModelIndex m_currentBeforePress;
    bool m_wheelPull = false;
    double m_wheelDistance = 0;
};
