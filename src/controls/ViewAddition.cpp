/*
 * Stacking helpers built on QWidget's raise, lower and stackUnder, which treat the parent's list
 * of children as the stacking order, plus a walk up the parent chain to the owning Screen.
 */
#include "ViewAddition.h"

#include "Screen.h"

#include <QWidget>

namespace {

QList<QWidget *> siblings(const QWidget *view)
{
    QList<QWidget *> widgets;
    const QWidget *parent = view->parentWidget();
    if (!parent)
        return widgets;
    for (QObject *child : parent->children()) {
        // Only child widgets that are not windows count; top-level windows and non-widget children
        // of the parent are skipped.
        if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
            widgets.append(static_cast<QWidget *>(child));
    }
    return widgets;
}

} // namespace

namespace ViewAddition {

Screen *viewController(const QWidget *view)
{
    // The walk starts at the parent, so a Screen passed in as view is not returned for itself.
    for (QWidget *ancestor = view ? view->parentWidget() : nullptr; ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *screen = qobject_cast<Screen *>(ancestor))
            return screen;
    }
    return nullptr;
}

void bringToFront(QWidget *view)
{
    if (view && view->parentWidget())
        view->raise();
}

void sendToBack(QWidget *view)
{
    if (view && view->parentWidget())
        view->lower();
}

void bringOneLevelUp(QWidget *view)
{
    if (!view)
        return;
    const QList<QWidget *> widgets = siblings(view);
    const qsizetype index = widgets.indexOf(view);
    // Stacking the neighbour under the view swaps the two: with siblings A, B, C and view B, C
    // goes under B, giving A, C, B.
    if (index >= 0 && index + 1 < widgets.size())
        widgets.at(index + 1)->stackUnder(view);
}

void sendOneLevelDown(QWidget *view)
{
    if (!view)
        return;
    const QList<QWidget *> widgets = siblings(view);
    const qsizetype index = widgets.indexOf(view);
    // Example: siblings A, B, C and view B; B goes under A, giving B, A, C.
    if (index > 0)
        view->stackUnder(widgets.at(index - 1));
}

bool isInFront(const QWidget *view)
{
    const QList<QWidget *> widgets = view ? siblings(view) : QList<QWidget *>();
    // A view without a parent gets an empty list, and so false.
    return !widgets.isEmpty() && widgets.constLast() == view;
}

bool isAtBack(const QWidget *view)
{
    const QList<QWidget *> widgets = view ? siblings(view) : QList<QWidget *>();
    return !widgets.isEmpty() && widgets.constFirst() == view;
}

} // namespace ViewAddition
