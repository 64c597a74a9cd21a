#pragma once

#include "Screen.h"

#include <QPointer>

#include <functional>

class NavigationBar;
class QAbstractAnimation;

// A bar over a stack of screens. It owns the screens pushed onto it: a popped screen is deleted once it has
// disappeared, unless it has a keeper (Screen::setKeeper). A screen pushed as the second or a later one without a left button of its own gets the
// back button (createBackButton), whose tap pops it, animated.
class NavigationController : public Screen
{
    Q_OBJECT
public:
    explicit NavigationController(Screen *rootViewController, QWidget *parent = nullptr);
    ~NavigationController() override;

    NavigationBar *navigationBar() const { return m_bar; }
    QList<Screen *> viewControllers() const { return m_stack; }
    Screen *topViewController() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }

    // Ignored while an animated push is under way (a second tap on what opened it): a refused screen
    // without a parent is deleted later.
    virtual void pushViewController(Screen *screen, bool animated);
    // The popped screen, deleted later; none when only the root is left.
    Screen *popViewControllerAnimated(bool animated);
    // The popped screens, deleted later.
    QList<Screen *> popToRootViewControllerAnimated(bool animated);
    QList<Screen *> popToViewController(Screen *screen, bool animated);

    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isNavigationBarHidden() const { return m_barHidden; }

    // A 44 x 40 button with the picture "detail_back_pressed" whose tap runs popself().
    virtual QWidget *createBackButton();

    // The rectangle the screens fill.
    QRect contentRect() const;
    // Runs a slide under way to its end at once.
    void finishTransition();

public Q_SLOTS:
    // Pops the top screen, animated.
    void popself();

Q_SIGNALS:
    void didShowViewController(Screen *screen);

protected:
    QList<Screen *> appearanceChildren() const override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Direction { Forward, Back };
    QList<Screen *> popTo(int index, bool animated);
    void transition(Screen *from, Screen *to, Direction direction, bool animated, QList<Screen *> leaving);
    void showOnTop(Screen *screen);
    void layOut();
    void forget(QObject *screen);

    NavigationBar *m_bar;
    QWidget *m_content;
    QList<Screen *> m_stack;
    QPointer<QAbstractAnimation> m_animation;
    std::function<void()> m_finishTransition;
    bool m_pushSliding = false;
    bool m_barHidden = false;
};
