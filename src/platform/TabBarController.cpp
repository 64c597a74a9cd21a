/*
 * Keeps a list of child screens inside a content area, with a TabBar below it that mirrors their
 * tab items. Selection is the index m_selected. setViewControllers, setSelectedIndex and taps
 * change it, and each change shows one screen and hides the rest. Appearance begin/end calls go
 * only to the screens involved, and only while this controller is itself appearing. Screens that
 * are dropped are deleted. A screen destroyed elsewhere is removed through forget.
 */
#include "TabBarController.h"

#include "NavigationController.h"
#include "TabBar.h"

TabBarController::TabBarController(QWidget *parent)
    : Screen(parent)
    , m_tabBar(new TabBar(this))
    , m_content(new QWidget(this))
{
    connect(m_tabBar, &TabBar::itemTapped, this, &TabBarController::tapItem);
}

TabBarController::~TabBarController()
{
    // Child screens are deleted after this body runs. Disconnecting first keeps their destroyed
    // signals from calling forget on this half-destroyed controller.
    for (Screen *screen : std::as_const(m_screens))
        disconnect(screen, nullptr, this, nullptr);
}

void TabBarController::setViewControllers(const QList<Screen *> &screens, bool animated)
{
    Screen *oldSelected = selectedViewController();
    // The former list tells which screens are new, to be adopted and connected, and which are
    // gone, to be deleted at the end.
    const QList<Screen *> old = m_screens;
    m_screens.clear();
    m_selected = -1;
    for (Screen *screen : screens) {
        // Null entries and repeats of a screen are skipped.
        if (!screen || m_screens.contains(screen))
            continue;
        m_screens.append(screen);
        if (!old.contains(screen)) {
            addChildScreen(screen, m_content);
            connect(screen, &QObject::destroyed, this, &TabBarController::forget);
            connect(screen, &Screen::tabBarItemChanged, this, &TabBarController::refreshItems);
        }
        // Every screen starts hidden; only the new selection is shown below.
        screen->hide();
    }
    if (!m_screens.isEmpty())
        m_selected = 0;
    Screen *newSelected = selectedViewController();
    layOut();
    refreshItems();
    // Appearance calls are made only while this controller is appearing and the shown screen
    // actually changes.
    const bool live = isAppearing() && oldSelected != newSelected;
    if (newSelected) {
        newSelected->loadViewIfNeeded();
        newSelected->show();
    }
    if (live) {
        // Both transitions begin before either ends, so the outgoing and incoming screens overlap
        // in their appearance state.
        if (oldSelected)
            oldSelected->beginAppearanceTransition(false, animated);
        if (newSelected)
            newSelected->beginAppearanceTransition(true, animated);
        if (oldSelected)
            oldSelected->endAppearanceTransition();
        if (newSelected)
            newSelected->endAppearanceTransition();
    }
    for (Screen *screen : old) {
        if (m_screens.contains(screen))
            continue;
        // Disconnected before deletion so that its destroyed signal does not run forget.
        disconnect(screen, nullptr, this, nullptr);
        removeChildScreen(screen);
        screen->hide();
        screen->deleteLater();
    }
}

Screen *TabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < m_screens.size() ? m_screens.at(m_selected) : nullptr;
}

void TabBarController::setSelectedViewController(Screen *screen)
{
    setSelectedIndex(int(m_screens.indexOf(screen)));
}

void TabBarController::setSelectedIndex(int index)
{
    // A screen not in the list arrives here as -1 and is ignored, as is reselecting the current
    // index.
    if (index < 0 || index >= m_screens.size() || index == m_selected)
        return;
    Screen *from = selectedViewController();
    Screen *to = m_screens.at(index);
    m_selected = index;
    m_tabBar->setSelectedIndex(index);
    to->setGeometry(m_content->rect());
    to->loadViewIfNeeded();
    const bool live = isAppearing();
    if (live) {
        if (from)
            from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    // The new screen is shown before the old one is hidden, between the begin and end calls.
    to->show();
    if (from)
        from->hide();
    if (live) {
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
}

QList<Screen *> TabBarController::appearanceChildren() const
{
    // Only the selected screen receives forwarded appearance calls.
    if (Screen *selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::resizeEvent(QResizeEvent *)
{
    layOut();
}

void TabBarController::tapItem(int index)
{
    Screen *screen = index >= 0 && index < m_screens.size() ? m_screens.at(index) : nullptr;
    if (!screen)
        return;
    // Reselecting a tab only pops a navigation stack; other screens are left as they are, but the
    // signal is still emitted.
    if (index == m_selected) {
        // As on the phone: tapping the shown tab again goes back to the root of its stack.
        if (auto *navigation = qobject_cast<NavigationController *>(screen))
            navigation->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    Q_EMIT didSelectViewController(screen);
}

void TabBarController::refreshItems()
{
    QList<TabBarItem> items;
    for (const Screen *screen : std::as_const(m_screens))
        items.append(screen->tabBarItem());
    m_tabBar->setItems(items);
    // setItems leaves the bar's selection as it was, so it is set again here.
    m_tabBar->setSelectedIndex(m_selected);
}

void TabBarController::layOut()
{
    // The bar sits along the bottom and the content fills the rest. For example, a height of 400
    // puts the bar at 351. Below 49 the bar starts at 0 and the content area is empty.
    const int barTop = qMax(0, height() - TabBar::kHeight);
    m_tabBar->setGeometry(0, barTop, width(), TabBar::kHeight);
    m_content->setGeometry(0, 0, width(), barTop);
    for (Screen *screen : std::as_const(m_screens))
        screen->setGeometry(m_content->rect());
}

void TabBarController::forget(QObject *screen)
{
    Screen *selected = selectedViewController();
    // Matched as plain QObject pointers, because the screen is already being destroyed.
    m_screens.removeIf([screen](Screen *entry) { return static_cast<QObject *>(entry) == screen; });
    // If the selected screen went away, the first remaining one becomes selected, or none.
    // Otherwise the index is looked up again, since the positions have shifted. No appearance
    // calls are made in either case.
    if (static_cast<QObject *>(selected) == screen)
        m_selected = m_screens.isEmpty() ? -1 : 0;
    else
        m_selected = int(m_screens.indexOf(selected));
    if (Screen *now = selectedViewController())
        now->show();
    refreshItems();
}
