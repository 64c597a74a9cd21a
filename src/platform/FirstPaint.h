#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace FirstPaint {

// Runs done once, right after widget has painted for the first time (from the event loop, so the paint is
// complete), unless context is gone by then.
void after(QWidget *widget, QObject *context, std::function<void()> done);

} // namespace FirstPaint
