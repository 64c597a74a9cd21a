/*
 * Finds a window for alerts: the active window, else the first visible top-level widget that is
 * neither a popup nor a tooltip.
 */
#include "TopWindow.h"

#include <QApplication>
#include <QWidget>

namespace TopWindow {

QWidget *current()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && !(window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip))
            return window;
    }
    return nullptr;
}

} // namespace TopWindow
