#pragma once

#include "TabBarItem.h"

#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class NavigationController;
class NavigationItem;
class TabBarController;

Q_DECLARE_LOGGING_CATEGORY(lcScreens)

// One screen of the app. Its five lifecycle calls come only from the containers that show it
// (NavigationController, TabBarController, RootWindow and the overlays), never from show or hide events:
// restoring a minimised window must not run a screen's appearance code (a login, a poll) again.
class Screen : public QWidget
{
    Q_OBJECT
public:
    enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2 };
    enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };

    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    // Made on first use; the bar of the enclosing navigation controller shows it while this screen is on top.
    NavigationItem *navigationItem();
    // The navigation item's title.
    void setTitle(const QString &title);
    QString title() const;

    TabBarItem tabBarItem() const { return m_tabBarItem; }
    void setTabBarItem(const TabBarItem &item);

    // The container screen that holds this one, and the nearest navigation and tab bar controllers above it.
    Screen *parentScreen() const { return m_parentScreen; }
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;
    // Pushes, animated, the screen of the table of screens that name and args make onto this screen's
    // navigation controller; nothing without one.
    void pushScreen(const QString &name, const QVariantMap &args);

    // Asks the navigation controller to hide its bar while this screen is on top (applied before its
    // viewWillAppear each time it comes on top).
    void setHidesNavigationBar(bool hides) { m_hidesNavigationBar = hides; }
    bool hidesNavigationBar() const { return m_hidesNavigationBar; }

    // Presentation of a whole layer over the window (see RootWindow). The window takes screen over in every
    // case; a screen that cannot be presented (no window, this layer already presents one) is deleted.
    void setModalTransitionStyle(ModalTransitionStyle style) { m_transitionStyle = style; }
    ModalTransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    bool presentViewController(Screen *screen, bool animated, std::function<void()> completion = {});
    // Dismisses what this screen's layer presents; when it presents nothing, this screen's own layer.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    Screen *presentingViewController() const;
    Screen *presentedViewController() const;

    // A screen its opener makes once and shows again: popped off a navigation controller it goes back,
    // hidden, under keeper instead of being deleted, and dies with keeper.
    void setKeeper(QWidget *keeper) { m_keeper = keeper; }
    QWidget *keeper() const { return m_keeper; }

    bool isViewLoaded() const { return m_viewLoaded; }
    // Runs viewDidLoad the first time; containers call it before the first appearance.
    void loadViewIfNeeded();
    AppearState appearState() const { return m_appearState; }
    // Appeared or on its way in.
    bool isAppearing() const;

    // For containers: start and finish this screen's appearance or disappearance, forwarded to the
    // screens it shows. A call that would not change anything (appearing twice) is ignored.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

    // Tests turn animations off: transitions then finish at once, still reporting the animated flag asked for.
    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();

Q_SIGNALS:
    void tabBarItemChanged();

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }

    // The screens that appear and disappear with this one: a container's visible screens.
    virtual QList<Screen *> appearanceChildren() const { return {}; }

    // A container takes child as its own, placed in host.
    void addChildScreen(Screen *child, QWidget *host);
    // The child is no longer this container's; its widget parent stays.
    void removeChildScreen(Screen *child);

private:
    QPointer<Screen> m_parentScreen;
    QPointer<QWidget> m_keeper;
    NavigationItem *m_navigationItem = nullptr;
    TabBarItem m_tabBarItem;
    ModalTransitionStyle m_transitionStyle = ModalTransitionStyle::CoverVertical;
    AppearState m_appearState = AppearState::Disappeared;
    bool m_transitionAnimated = false;
    bool m_viewLoaded = false;
    bool m_hidesNavigationBar = false;
};
