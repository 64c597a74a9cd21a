/*
 * Base of every screen: a lazily made navigation item, lookup of the nearest containers through
 * the m_parentScreen chain, and presentation passed on to the RootWindow that is its window.
 * beginAppearanceTransition and endAppearanceTransition move m_appearState from Disappeared
 * through Appearing, Appeared and Disappearing and back. Each step runs the matching virtual hook,
 * then repeats the step for appearanceChildren(). The animations flag is one static shared by all
 * screens.
 */
#include "Screen.h"

#include "NavigationController.h"
#include "NavigationItem.h"
#include "RootWindow.h"
#include "ScreenFactory.h"
#include "TabBarController.h"

Q_LOGGING_CATEGORY(lcScreens, "vg.screens", QtWarningMsg)

namespace {

bool g_animationsEnabled = true;

} // namespace

Screen::Screen(QWidget *parent)
    : QWidget(parent)
{
    // A screen fills its background, so a layer hides whatever lies under it.
    setAutoFillBackground(true);
}

Screen::~Screen() = default;

NavigationItem *Screen::navigationItem()
{
    // Parented to this screen, so it is deleted with it; title() never creates it and gives an
    // empty string until it exists.
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

void Screen::setTitle(const QString &title)
{
    navigationItem()->setTitle(title);
}

QString Screen::title() const
{
    return m_navigationItem ? m_navigationItem->title() : QString();
}

void Screen::setTabBarItem(const TabBarItem &item)
{
    m_tabBarItem = item;
    Q_EMIT tabBarItemChanged();
}

void Screen::pushScreen(const QString &name, const QVariantMap &args)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // Nothing is created without a navigation controller; create gives null for a name outside the
    // table.
    if (Screen *screen = ScreenFactory::create(name, args))
        navigation->pushViewController(screen, true);
}

NavigationController *Screen::navigationController() const
{
    // Starts from the parent container, so a navigation controller never finds itself, and follows
    // only links set by addChildScreen, not widget parents.
    for (Screen *screen = m_parentScreen; screen; screen = screen->parentScreen()) {
        if (auto *navigation = qobject_cast<NavigationController *>(screen))
            return navigation;
    }
    return nullptr;
}

TabBarController *Screen::tabBarController() const
{
    for (Screen *screen = m_parentScreen; screen; screen = screen->parentScreen()) {
        if (auto *tabs = qobject_cast<TabBarController *>(screen))
            return tabs;
    }
    return nullptr;
}

bool Screen::presentViewController(Screen *screen, bool animated, std::function<void()> completion)
{
    if (!screen)
        return false;
    // window() is the top-level widget; when that is not a RootWindow, the screen to present is
    // deleted.
    auto *root = qobject_cast<RootWindow *>(window());
    if (!root) {
        qCWarning(lcScreens) << "cannot present" << screen << "from" << this << "outside a root window";
        screen->deleteLater();
        return false;
    }
    return root->present(this, screen, animated, std::move(completion));
}

void Screen::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // Outside a RootWindow nothing happens and completion is never called.
    if (auto *root = qobject_cast<RootWindow *>(window()))
        root->dismissFrom(this, animated, std::move(completion));
}

Screen *Screen::presentingViewController() const
{
    auto *root = qobject_cast<RootWindow *>(window());
    return root ? root->presentingScreenOf(this) : nullptr;
}

Screen *Screen::presentedViewController() const
{
    auto *root = qobject_cast<RootWindow *>(window());
    return root ? root->presentedScreenOf(this) : nullptr;
}

void Screen::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;
    viewDidLoad();
}

bool Screen::isAppearing() const
{
    // Example: in Appeared, begin(true) is ignored and begin(false) moves to Disappearing; in
    // Disappearing, begin(true) moves to Appearing with no didDisappear.
    return m_appearState == AppearState::Appearing || m_appearState == AppearState::Appeared;
}

void Screen::beginAppearanceTransition(bool isAppearing, bool animated)
{
    if (isAppearing == this->isAppearing())
        return;
    // Kept so the matching end call reports the same flag.
    m_transitionAnimated = animated;
    if (isAppearing) {
        loadViewIfNeeded();
        m_appearState = AppearState::Appearing;
        viewWillAppear(animated);
    } else {
        m_appearState = AppearState::Disappearing;
        viewWillDisappear(animated);
    }
    // The children are asked after this screen's own call, which may still change which child is shown.
    const QList<Screen *> children = appearanceChildren();
    for (Screen *child : children)
        child->beginAppearanceTransition(isAppearing, animated);
}

void Screen::endAppearanceTransition()
{
    if (m_appearState == AppearState::Appearing) {
        m_appearState = AppearState::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearState == AppearState::Disappearing) {
        m_appearState = AppearState::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        // An end without a begin, or a second end, does nothing and is not passed to the children.
        return;
    }
    const QList<Screen *> children = appearanceChildren();
    for (Screen *child : children)
        child->endAppearanceTransition();
}

void Screen::setAnimationsEnabled(bool enabled)
{
    g_animationsEnabled = enabled;
}

bool Screen::animationsEnabled()
{
    return g_animationsEnabled;
}

void Screen::addChildScreen(Screen *child, QWidget *host)
{
    child->m_parentScreen = this;
    // Reparenting hides a QWidget, so it is done only when the host changes.
    if (child->parentWidget() != host)
        child->setParent(host);
}

void Screen::removeChildScreen(Screen *child)
{
    // Removing from a container that does not hold the child leaves its link alone.
    if (child->m_parentScreen == this)
        child->m_parentScreen = nullptr;
}
