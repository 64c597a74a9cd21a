#pragma once

#include "SimFault.h"

#include <QTest>

// The time-out of fault rows (the client's, a command's, a download's): short for a test, yet long for a
// normal answer on a loaded machine.
inline constexpr int kFaultDeadlineMs = 250;
// The interval of a trickle that must end on that deadline: it never falls silent for as long, and the
// shortest answer, {"d":true}, takes twice as long. The simulator shares the test's event loop, so a busy
// machine delays the trickle as much as the deadline.
inline constexpr int kFaultTrickleMs = 50;

// Whether only a deadline ends the answer of fault (a trickle, no answer, a delay): the rows that need the short
// deadline. Other rows keep the normal one, so the sound answers beside the fault never race it.
inline bool endsOnDeadline(const SimFault &fault)
{
    return fault.kind == SimFault::Kind::Trickle || fault.kind == SimFault::Kind::NoAnswer
           || fault.kind == SimFault::Kind::Delay;
}

// The data rows of a "fault" column with the answers a screen's read must take as a failure: a server
// error, an HTML page, "d" null where rows belong, a dropped connection and a body that never ends.
inline void addReadFaultRows()
{
    QTest::addColumn<SimFault>("fault");
    QTest::newRow("500") << SimFault::status(500);
    QTest::newRow("html") << SimFault::html();
    QTest::newRow("d null") << SimFault::nullD();
    QTest::newRow("dropped") << SimFault::drop();
    QTest::newRow("endless") << SimFault::endless();
}
