/*
 * A process-wide counter that end() raises and current() reads, without locking.
 */
#include "SessionEpoch.h"

namespace SessionEpoch {

namespace {
quint64 s_current = 0;
}

quint64 current()
{
    return s_current;
}

void end()
{
    ++s_current;
}

} // namespace SessionEpoch
