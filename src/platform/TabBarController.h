#pragma once

#include "Screen.h"

class TabBar;

// Screens side by side behind a tab bar; only the selected one is shown and gets the appearance calls.
// It owns its screens. Inside a navigation controller its own navigation item is the one the bar shows:
// tab screens set their title and buttons on tabBarController()->navigationItem().
class TabBarController : public Screen
{
    Q_OBJECT
public:
    explicit TabBarController(QWidget *parent = nullptr);
    ~TabBarController() override;

    TabBar *tabBar() const { return m_tabBar; }

    // Takes the screens over; screens of the former set that are not in the new one are deleted.
    // The first one is selected.
    void setViewControllers(const QList<Screen *> &screens, bool animated = false);
    QList<Screen *> viewControllers() const { return m_screens; }

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    Screen *selectedViewController() const;
    void setSelectedViewController(Screen *screen);

Q_SIGNALS:
    // A tap on a tab item (the selected one included), after the switch.
    void didSelectViewController(Screen *screen);

protected:
    QList<Screen *> appearanceChildren() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void tapItem(int index);
    void refreshItems();
    void layOut();
    void forget(QObject *screen);

    TabBar *m_tabBar;
    QWidget *m_content;
    QList<Screen *> m_screens;
    int m_selected = -1;
};
