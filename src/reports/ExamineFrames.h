#pragma once

#include <QImage>
#include <QSize>

// The frames of the examination's scan: a radar disc around a car, its beam turning one sixtieth of a
// turn per frame. Each frame is drawn the first time it is asked for and kept for the rest of the process,
// so the scan of every later visit draws nothing. Main thread only.
namespace ExamineFrames {

inline constexpr int kCount = 60;
inline constexpr QSize kSize{300, 300};

// Frame index (0 .. kCount - 1, taken modulo kCount).
QImage frame(int index);

// How many frames have been drawn in this process (each at most once).
int drawnCount();

} // namespace ExamineFrames
