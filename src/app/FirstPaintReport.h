#pragma once

class QWidget;

namespace FirstPaintReport {

// A measuring aid (--quit-after-first-paint): once screen has painted for the first time it prints
// "first paint" on the standard output and quits. The start-up bench times the process up to that line.
void install(QWidget *screen);

} // namespace FirstPaintReport
