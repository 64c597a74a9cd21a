/*
 * Keeps the window's layers in m_layers, with the root at index 0 and each presented layer after
 * the one that presents it. present appends a layer and dismissFrom cuts the list at once. Both
 * then hand the outgoing and incoming layer to run, which opens their appearance calls and stores
 * the rest (hiding, deleting, closing calls) in m_finishTransition. That stored step runs at once
 * or when a LayerTransition ends, and every stack change calls finishTransition first. A destroyed
 * layer leaves the list through forget.
 */
#include "RootWindow.h"

#include "LayerTransition.h"
#include "NavigationBar.h"
#include "Screen.h"

#include <QLayout>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {

// Pending layouts run before a layer's picture is taken for a transition.
void activateLayouts(QWidget *widget)
{
    // Activates the widget's own layout and every descendant's (findChildren searches recursively
    // by default), so grab() pictures sizes and positions still pending.
    if (widget->layout())
        widget->layout()->activate();
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (child->layout())
            child->layout()->activate();
    }
}

QPixmap pictureOf(QWidget *layer)
{
    activateLayouts(layer);
    return layer->grab();
}

} // namespace

int RootWindow::statusBarHeight()
{
    return NavigationBar::kStatusBarHeight;
}

RootWindow::RootWindow(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kSize);
}

// The base destructor deletes the children after m_layers is gone; their destroyed signals would
// otherwise call forget on that list.
RootWindow::~RootWindow()
{
    if (m_transition)
        m_transition->disconnect(this);
    for (QObject *child : children())
        disconnect(child, &QObject::destroyed, this, nullptr);
}

void RootWindow::setRootViewController(Screen *screen)
{
    finishTransition();
    Screen *old = rootViewController();
    if (old == screen)
        return;
    // With a presented layer over the root, the new root is added hidden and neither root gets
    // appearance calls; before launch none run at all.
    const bool covered = m_layers.size() > 1;
    const bool live = m_launched && !covered;
    if (screen) {
        screen->setParent(this);
        screen->setGeometry(rect());
        screen->loadViewIfNeeded();
        connect(screen, &QObject::destroyed, this, &RootWindow::forget);
    }
    if (old) {
        disconnect(old, &QObject::destroyed, this, nullptr);
        if (live)
            old->beginAppearanceTransition(false, false);
    }
    // A null screen fills slot 0 and is then removed, so with presented layers the first of them
    // becomes the root.
    if (m_layers.isEmpty())
        m_layers.append(screen);
    else
        m_layers[0] = screen;
    if (!screen)
        m_layers.removeFirst();
    if (screen) {
        if (live)
            screen->beginAppearanceTransition(true, false);
        screen->setVisible(!covered);
        screen->lower();
    }
    // The old root is hidden and gets didDisappear before the new root's didAppear.
    if (old) {
        old->hide();
        if (live)
            old->endAppearanceTransition();
        old->deleteLater();
    }
    if (screen && live)
        screen->endAppearanceTransition();
}

void RootWindow::makeKeyAndVisible()
{
    show();
    activateWindow();
    // Only the first call launches. becameActive then comes from the event loop, because
    // markActive stays silent while m_inactive is still false.
    if (m_launched)
        return;
    m_launched = true;
    if (Screen *top = topLayer()) {
        top->beginAppearanceTransition(true, false);
        top->endAppearanceTransition();
    }
    QTimer::singleShot(0, this, &RootWindow::becameActive);
}

bool RootWindow::present(Screen *presenter, Screen *screen, bool animated, std::function<void()> completion)
{
    if (!screen)
        return false;
    // A screen already in the stack is refused without being deleted, unlike the refusal below.
    if (m_layers.contains(screen)) {
        qCWarning(lcScreens) << "already presented:" << screen;
        return false;
    }
    finishTransition();
    // Example: with layers [root, A], a presenter inside A gives index 1, the top, and screen
    // becomes layer 2. A presenter inside root gives 0, which already presents A, so screen is
    // deleted.
    int index = layerIndexOf(presenter);
    if (index < 0)
        index = int(m_layers.size()) - 1;
    if (index < 0 || index != m_layers.size() - 1) {
        qCWarning(lcScreens) << "not presenting" << screen << ": the layer of" << presenter
                             << (index < 0 ? "has no root" : "already presents one");
        screen->deleteLater();
        return false;
    }
    Screen *from = m_layers.at(index);
    screen->setParent(this);
    screen->setGeometry(rect());
    m_layers.append(screen);
    connect(screen, &QObject::destroyed, this, &RootWindow::forget);
    screen->loadViewIfNeeded();
    screen->show();
    screen->raise();
    // Overlays are raised again over the new layer so popups and popovers stay on top.
    raiseOverlays();
    QPointer<Screen> fromGuard = from;
    QPointer<Screen> toGuard = screen;
    // The presenting layer stays shown under the animation and is hidden only in the cleanup; the
    // guards cover either screen being deleted first.
    run(from, screen, true, animated, screen, [fromGuard, toGuard, completion = std::move(completion)] {
        if (fromGuard && fromGuard != toGuard)
            fromGuard->hide();
        if (completion)
            completion();
    });
    return true;
}

void RootWindow::dismissFrom(Screen *requester, bool animated, std::function<void()> completion)
{
    finishTransition();
    int index = layerIndexOf(requester);
    if (index < 0)
        index = int(m_layers.size()) - 1;
    // Example with [root, A, B]: a requester in root gives first 1 and dismisses A and B; in A, in
    // B or in none, first is 2 and only B goes. With only a root, or none, nothing happens.
    const int first = index < m_layers.size() - 1 ? index + 1 : index;
    if (first <= 0) {
        qCDebug(lcScreens) << "nothing to dismiss for" << requester;
        return;
    }
    const QList<Screen *> leaving = m_layers.mid(first);
    // The list is cut before the animation, so layers() and topLayer() already show the result
    // while it runs.
    m_layers.resize(first);
    Screen *top = leaving.last();
    Screen *uncovered = m_layers.last();
    uncovered->setGeometry(rect());
    uncovered->show();
    // The transition runs between the top leaving layer and the uncovered one only; layers in
    // between get no appearance calls.
    uncovered->stackUnder(top);
    QList<QPointer<Screen>> guards(leaving.cbegin(), leaving.cend());
    // leaving.first(), the layer the uncovered one presented, picks the animation style. Surviving
    // leaving layers are unhooked from forget, hidden and deleted later.
    run(top, uncovered, false, animated, leaving.first(), [this, guards, completion = std::move(completion)] {
        for (const QPointer<Screen> &layer : guards) {
            if (!layer)
                continue;
            disconnect(layer, &QObject::destroyed, this, nullptr);
            layer->hide();
            layer->deleteLater();
        }
        if (completion)
            completion();
    });
}

Screen *RootWindow::presentingScreenOf(const Screen *screen) const
{
    const int index = layerIndexOf(screen);
    return index > 0 ? m_layers.at(index - 1) : nullptr;
}

Screen *RootWindow::presentedScreenOf(const Screen *screen) const
{
    const int index = layerIndexOf(screen);
    return index >= 0 && index + 1 < m_layers.size() ? m_layers.at(index + 1) : nullptr;
}

void RootWindow::finishTransition()
{
    if (m_transition)
        m_transition->finish();
    // std::exchange clears the stored step before running it, so a nested call made while it runs
    // finds nothing and it runs once.
    if (auto finish = std::exchange(m_finishTransition, nullptr))
        finish();
}

bool RootWindow::isInTransition() const
{
    return bool(m_finishTransition);
}

void RootWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_launched)
        return;
    // A restore reports becoming active only while the window is visible.
    if (windowState() & Qt::WindowMinimized)
        markInactive();
    else if (isVisible())
        markActive();
}

void RootWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // markActive emits only after a resign, so the first show after launch stays silent.
    if (m_launched && !(windowState() & Qt::WindowMinimized))
        markActive();
}

void RootWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_launched)
        markInactive();
}

void RootWindow::resizeEvent(QResizeEvent *)
{
    for (Screen *layer : std::as_const(m_layers))
        layer->setGeometry(rect());
}

int RootWindow::layerIndexOf(const QWidget *widget) const
{
    // Returns the index of the nearest ancestor of widget that is a layer, stopping at the window;
    // overlays and the window itself give -1.
    for (const QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        for (int index = 0; index < m_layers.size(); ++index) {
            if (m_layers.at(index) == w)
                return index;
        }
    }
    return -1;
}

void RootWindow::run(Screen *from, Screen *to, bool presenting, bool animated, Screen *styleSource,
                     std::function<void()> finish)
{
    const bool live = m_launched;
    if (live) {
        from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    QPointer<Screen> fromGuard = from;
    QPointer<Screen> toGuard = to;
    m_finishTransition = [fromGuard, toGuard, live, finish = std::move(finish)] {
        // The caller's cleanup runs before didDisappear and didAppear.
        finish();
        if (live && fromGuard)
            fromGuard->endAppearanceTransition();
        if (live && toGuard)
            toGuard->endAppearanceTransition();
    };
    // With animations off, the appearance calls still carry the animated flag asked for.
    if (!animated || !Screen::animationsEnabled() || !live) {
        finishTransition();
        return;
    }
    auto *transition = new LayerTransition(pictureOf(from), pictureOf(to), styleSource->modalTransitionStyle(),
                                           presenting, this);
    m_transition = transition;
    connect(transition, &LayerTransition::finished, this, [this, transition] {
        transition->deleteLater();
        finishTransition();
    });
    transition->start();
}

void RootWindow::raiseOverlays()
{
    // Popups, panels and popovers over the window stay over a layer presented beneath them.
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // qobject_cast gives null for a non-Screen, and null is never kept as a layer.
        if (widget && !widget->isHidden() && !m_layers.contains(qobject_cast<Screen *>(widget)))
            widget->raise();
    }
}

void RootWindow::markInactive()
{
    // A minimise followed by a hide emits resignedActive once.
    if (m_inactive)
        return;
    m_inactive = true;
    Q_EMIT resignedActive();
}

void RootWindow::markActive()
{
    if (!m_inactive)
        return;
    m_inactive = false;
    Q_EMIT becameActive();
}

void RootWindow::forget(QObject *layer)
{
    // Runs from destroyed, when the Screen part of layer is already gone, so entries are only
    // compared as QObject pointers.
    m_layers.removeIf([layer](Screen *entry) { return static_cast<QObject *>(entry) == layer; });
}
