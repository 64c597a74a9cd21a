/*
 * Adds a one-time callback to a screen's first paint that prints "first paint" on standard output
 * and then quits the application.
 */
#include "FirstPaintReport.h"

#include "FirstPaint.h"

#include <QCoreApplication>
#include <QTextStream>

namespace FirstPaintReport {

void install(QWidget *screen)
{
    FirstPaint::after(screen, QCoreApplication::instance(), [] {
        QTextStream(stdout) << "first paint" << Qt::endl;
        QCoreApplication::quit();
    });
}

} // namespace FirstPaintReport
