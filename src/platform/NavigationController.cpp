/*
 * Keeps a stack of screens in a content widget below a NavigationBar. Each push or pop goes
 * through transition(), which shows the new top at once and stores the closing work in
 * m_finishTransition. finishTransition() runs that work either right away or when the slide ends,
 * and every new push or pop first runs a pending one to its end. Screens destroyed elsewhere leave
 * the stack through forget(), connected to their destroyed signal. layOut() sizes the bar and
 * content on resize and whenever the bar's own height changes.
 */
#include "NavigationController.h"

#include "Images.h"
#include "NavigationBar.h"
#include "NavigationItem.h"

#include <QEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {

constexpr int kSlideMilliseconds = 300;
constexpr QSize kBackButtonSize(44, 40);

// Animates the widget's position over 300 ms with an OutCubic ease; the animation belongs to
// parent, so it goes when the group goes.
QPropertyAnimation *slide(QWidget *widget, QPoint from, QPoint to, QObject *parent)
{
    auto *animation = new QPropertyAnimation(widget, "pos", parent);
    animation->setDuration(kSlideMilliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

} // namespace

NavigationController::NavigationController(Screen *rootViewController, QWidget *parent)
    : Screen(parent)
    , m_bar(new NavigationBar(this))
    , m_content(new QWidget(this))
{
    // The content widget was created after the bar and would otherwise stack above it.
    m_bar->raise();
    m_bar->installEventFilter(this);
    // With no root the stack starts empty; the first push then has no screen to slide from and
    // gets no back button.
    if (rootViewController) {
        addChildScreen(rootViewController, m_content);
        m_stack.append(rootViewController);
        connect(rootViewController, &QObject::destroyed, this, &NavigationController::forget);
        layOut();
        showOnTop(rootViewController);
    }
}

NavigationController::~NavigationController()
{
    // Stopping the group here does not run the stored finish step.
    if (m_animation)
        m_animation->stop();
    // The screens (popped ones still sliding out included) die with the content widget, after this
    // object's members are gone: they must not call back.
    const QObjectList children = m_content->children();
    for (QObject *child : children)
        disconnect(child, &QObject::destroyed, this, nullptr);
}

void NavigationController::pushViewController(Screen *screen, bool animated)
{
    // A screen already in the stack would otherwise appear in it twice.
    if (!screen || m_stack.contains(screen)) {
        qCWarning(lcScreens) << "not pushing" << screen;
        return;
    }
    // Only a forward slide blocks a push; during a pop slide the push goes ahead after that pop is
    // finished. A refused screen that has a parent is left to it.
    if (m_pushSliding && m_animation) {
        qCDebug(lcScreens) << "a push is under way, not pushing" << screen;
        if (!screen->parent())
            screen->deleteLater();
        return;
    }
    // Settles a pending slide first, so its leaving screens are detached and both screens are at
    // rest before this one starts.
    finishTransition();
    Screen *from = topViewController();
    addChildScreen(screen, m_content);
    m_stack.append(screen);
    connect(screen, &QObject::destroyed, this, &NavigationController::forget);
    // The screen gets the content's size before its view is loaded.
    screen->setGeometry(m_content->rect());
    screen->loadViewIfNeeded();
    // After viewDidLoad: a screen that made its own left button there keeps it.
    if (m_stack.size() >= 2 && !screen->navigationItem()->leftBarButtonItem())
        screen->navigationItem()->setLeftBarButtonItem(createBackButton());
    transition(from, screen, Direction::Forward, animated, {});
}

// Example: with a stack of three, popTo(1) removes only the screen at index 2, which is the old
// top and the one returned.
Screen *NavigationController::popViewControllerAnimated(bool animated)
{
    if (m_stack.size() < 2)
        return nullptr;
    const QList<Screen *> popped = popTo(int(m_stack.size()) - 2, animated);
    return popped.isEmpty() ? nullptr : popped.last();
}

QList<Screen *> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    return popTo(0, animated);
}

QList<Screen *> NavigationController::popToViewController(Screen *screen, bool animated)
{
    // indexOf gives -1 for a screen not in the stack, which yields an empty list.
    const int index = int(m_stack.indexOf(screen));
    return index < 0 ? QList<Screen *>() : popTo(index, animated);
}

QList<Screen *> NavigationController::popTo(int index, bool animated)
{
    // This runs even when the index turns out to be out of range.
    finishTransition();
    // The index must leave at least one screen above it. With three screens, 0 and 1 pop, while 2
    // (the top) and negatives return an empty list.
    if (index < 0 || index >= m_stack.size() - 1)
        return {};
    Screen *from = topViewController();
    // Lists the screens above index from bottom to top. They stay children of the content until
    // the finish step detaches them.
    const QList<Screen *> leaving = m_stack.mid(index + 1);
    m_stack.resize(index + 1);
    transition(from, m_stack.last(), Direction::Back, animated, leaving);
    return leaving;
}

void NavigationController::popself()
{
    popViewControllerAnimated(true);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    // There is no bar animation: the bar is shown or hidden at once and the content re-laid.
    Q_UNUSED(animated)
    if (hidden == m_barHidden)
        return;
    m_barHidden = hidden;
    m_bar->setVisible(!hidden);
    layOut();
}

// The button has no parent, so the NavigationItem it is set on adopts it.
QWidget *NavigationController::createBackButton()
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("backButton"));
    button->setFixedSize(kBackButtonSize);
    button->setIcon(QIcon(Images::image(QStringLiteral("detail_back_pressed.png"), kBackButtonSize)));
    button->setIconSize(kBackButtonSize);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    // popself pops whatever is on top at the moment of the tap, not necessarily the screen that
    // carries the button.
    connect(button, &QPushButton::clicked, this, &NavigationController::popself);
    return button;
}

QRect NavigationController::contentRect() const
{
    return m_content->geometry();
}

void NavigationController::finishTransition()
{
    // Cleared before the step runs, so a push made from inside it, for example from a
    // didShowViewController handler, is not refused.
    m_pushSliding = false;
    if (m_animation)
        m_animation->stop();
    // The stored step is taken out before it is called, so a nested finishTransition cannot run it
    // twice.
    if (auto finish = std::exchange(m_finishTransition, nullptr))
        finish();
}

// Only the top screen is reported; screens lower in the stack are left out.
QList<Screen *> NavigationController::appearanceChildren() const
{
    if (Screen *top = topViewController())
        return {top};
    return {};
}

void NavigationController::resizeEvent(QResizeEvent *)
{
    layOut();
}

bool NavigationController::eventFilter(QObject *watched, QEvent *event)
{
    // The bar's height changes when its status strip is switched.
    if (watched == m_bar && event->type() == QEvent::Resize)
        layOut();
    return Screen::eventFilter(watched, event);
}

void NavigationController::transition(Screen *from, Screen *to, Direction direction, bool animated,
                                      QList<Screen *> leaving)
{
    // The bar follows the incoming screen before anything is laid out or slid.
    setNavigationBarHidden(to->hidesNavigationBar(), animated);
    showOnTop(to);
    // On the way back the outgoing screen must slide off over the one it reveals; going forward,
    // showOnTop already put the new screen on top.
    if (from && direction == Direction::Back)
        from->raise();
    // Appearance calls are made only while this controller is itself appearing. If it is not, no
    // slide runs either.
    const bool live = isAppearing();
    if (live) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    // Guards, because any of these screens may be deleted before the finish step runs.
    QPointer<Screen> fromGuard = from;
    QPointer<Screen> toGuard = to;
    QList<QPointer<Screen>> leavingGuards(leaving.cbegin(), leaving.cend());
    m_finishTransition = [this, fromGuard, toGuard, leavingGuards, live] {
        if (fromGuard) {
            fromGuard->move(0, 0);
            // A screen that is on top again keeps showing; any other outgoing screen is hidden.
            if (fromGuard != topViewController())
                fromGuard->hide();
        }
        if (toGuard)
            toGuard->move(0, 0);
        if (live) {
            if (fromGuard)
                fromGuard->endAppearanceTransition();
            if (toGuard)
                toGuard->endAppearanceTransition();
        }
        for (const QPointer<Screen> &screen : leavingGuards) {
            if (!screen)
                continue;
            // These screens are already off the stack, so forget() must not run for them when they
            // are deleted.
            disconnect(screen, &QObject::destroyed, this, nullptr);
            removeChildScreen(screen);
            screen->hide();
            if (QWidget *keeper = screen->keeper())
                screen->setParent(keeper);
            else
                screen->deleteLater();
        }
        if (toGuard)
            Q_EMIT didShowViewController(toGuard);
    };
    // Without a screen to slide from, or with animation off or the controller not appearing, the
    // finish step runs now, within this call.
    if (!from || !animated || !animationsEnabled() || !live) {
        finishTransition();
        return;
    }
    // Example at width 320: a push slides the new screen from x 320 to 0 and the old one from 0 to
    // -106; a pop slides the old one from 0 to 320 and the revealed one from -106 to 0.
    const int width = m_content->width();
    auto *group = new QParallelAnimationGroup(this);
    if (direction == Direction::Forward) {
        group->addAnimation(slide(to, {width, 0}, {0, 0}, group));
        group->addAnimation(slide(from, {0, 0}, {-width / 3, 0}, group));
    } else {
        group->addAnimation(slide(from, {0, 0}, {width, 0}, group));
        group->addAnimation(slide(to, {-width / 3, 0}, {0, 0}, group));
    }
    // The group deletes itself once stopped, which leaves m_animation null.
    connect(group, &QAbstractAnimation::finished, this, &NavigationController::finishTransition);
    m_animation = group;
    // Only pushes set this, so a push is refused during a push slide but not during a pop slide.
    m_pushSliding = direction == Direction::Forward;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void NavigationController::showOnTop(Screen *screen)
{
    m_bar->setItem(screen->navigationItem());
    screen->setGeometry(m_content->rect());
    screen->show();
    screen->raise();
}

// Example: a 320 x 480 controller with a 64-point bar puts the content at (0, 64, 320, 416). Every
// screen is resized but not moved, so screens sliding now keep their positions.
void NavigationController::layOut()
{
    m_bar->setGeometry(0, 0, width(), m_bar->height());
    const int top = m_barHidden ? 0 : m_bar->height();
    m_content->setGeometry(0, top, width(), qMax(0, height() - top));
    const QObjectList children = m_content->children();
    for (QObject *child : children) {
        if (auto *screen = qobject_cast<Screen *>(child))
            screen->resize(m_content->size());
    }
}

void NavigationController::forget(QObject *screen)
{
    const Screen *oldTop = topViewController();
    // Entries are compared only as QObject pointers. When destroyed is emitted, the Screen part of
    // the object is already gone and must not be cast down.
    m_stack.removeIf([screen](Screen *entry) { return static_cast<QObject *>(entry) == screen; });
    // A new top after a destroyed top is shown and put on the bar without a slide or appearance
    // calls.
    if (static_cast<const QObject *>(oldTop) == screen && topViewController())
        showOnTop(topViewController());
}
