#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>
#include <utility>

class QWidget;

// A quick horizontal drag on a widget: at least 80 px sideways and at most 40 px up or down between
// press and release. The widget's descendants are watched too, present and future ones, so item views
// (their viewport) and web views (their render widget) are covered. Events pass on untouched.
class SwipeRecognizer : public QObject
{
    Q_OBJECT
public:
    enum Direction { Right, Left };

    static constexpr int kDistance = 80;
    static constexpr int kSlack = 40;

    // Watches view; the recognizer belongs to it.
    explicit SwipeRecognizer(QWidget *view);

    static std::optional<Direction> classify(const QPoint &moved);

    // Where the last drag began, in global coordinates: in swiped, the start of that swipe.
    QPoint startGlobalPos() const { return m_start; }

    // True once after a release that ended a swipe: an item view's click on that release is no tap.
    bool takeSwipeEndedPress() { return std::exchange(m_swipeEndedPress, false); }

Q_SIGNALS:
    void swiped(SwipeRecognizer::Direction direction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);

    QPoint m_start;
    bool m_tracking = false;
    bool m_swipeEndedPress = false;
};
