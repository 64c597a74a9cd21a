/*
 * Keeps at most one floating panel, tracked in a static QPointer that turns null when the panel is
 * deleted. present() dismisses any earlier panel without animation. It then builds a new panel
 * that wraps the screen in a navigation controller of its own and deletes the panel once it has
 * hidden. The constructor sizes that controller from the screen plus the bar's height.
 */
#include "FloatingPanel.h"

#include "NavigationBar.h"
#include "NavigationController.h"

namespace {

QPointer<FloatingPanel> &currentPanel()
{
    static QPointer<FloatingPanel> panel;
    return panel;
}

} // namespace

FloatingPanel *FloatingPanel::present(Screen *screen, bool animated, QWidget *window)
{
    if (!screen)
        return nullptr;
    if (FloatingPanel *old = currentPanel())
        old->dismiss(false);
    auto *panel = new FloatingPanel(screen);
    currentPanel() = panel;
    // Any hide, whether from dismiss() or from the overlay's own close, schedules the panel's
    // deletion.
    connect(panel, &DimmedOverlay::didHide, panel, &QObject::deleteLater);
    panel->showContent(panel->m_navigation, animated, window);
    if (!panel->parentWidget()) {
        // No window to show it in: the content has already gone; so does the panel.
        panel->deleteLater();
        return nullptr;
    }
    return panel;
}

FloatingPanel *FloatingPanel::current()
{
    return currentPanel();
}

Screen *FloatingPanel::screen() const
{
    return m_navigation ? m_navigation->topViewController() : nullptr;
}

FloatingPanel::FloatingPanel(Screen *screen)
    : m_navigation(new NavigationController(nullptr))
{
    setObjectName(QStringLiteral("floatingPanel"));
    // Example: a screen resized to 300x500 gives a controller 300 wide and 500 + kBarHeight tall.
    // An unresized screen gets 280x400 plus the bar.
    const QSize size = screen->testAttribute(Qt::WA_Resized) ? screen->size() : kDefaultSize;
    // Hides the status strip, so only the bar sits above the screen.
    m_navigation->navigationBar()->setStatusStripVisible(false);
    m_navigation->pushViewController(screen, false);
    m_navigation->resize(size.width(), size.height() + NavigationBar::kBarHeight);
}
