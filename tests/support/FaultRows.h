#pragma once

#include "SimFault.h"

#include <QTest>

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
