/*
 * Factories for each fault kind; each sets the kind and the fields that kind reads, leaving the
 * rest at the struct's defaults.
 */
#include "SimFault.h"

#include <utility>

SimFault SimFault::status(int code, QByteArray body)
{
    SimFault fault;
    fault.kind = Kind::Status;
    fault.statusCode = code;
    // An empty body given here is replaced, so a status fault made here sends a JSON error text.
    fault.body = body.isEmpty() ? QByteArrayLiteral(R"({"Message":"error"})") : std::move(body);
    return fault;
}

SimFault SimFault::nonJson()
{
    return SimFault{Kind::NonJson, 200, {}, 0};
}

SimFault SimFault::html()
{
    return SimFault{Kind::Html, 200, {}, 0};
}

SimFault SimFault::nullD()
{
    return SimFault{Kind::NullD, 200, {}, 0};
}

SimFault SimFault::delay(int ms)
{
    return SimFault{Kind::Delay, 200, {}, ms};
}

SimFault SimFault::drop()
{
    // Status 0: drop and noAnswer send no answer at all.
    return SimFault{Kind::Drop, 0, {}, 0};
}

SimFault SimFault::noAnswer()
{
    return SimFault{Kind::NoAnswer, 0, {}, 0};
}

SimFault SimFault::empty()
{
    return SimFault{Kind::Empty, 200, {}, 0};
}

SimFault SimFault::oversize(qint64 bytes)
{
    SimFault fault{Kind::Oversize, 200, {}, 0};
    fault.size = bytes;
    return fault;
}

SimFault SimFault::endless()
{
    return SimFault{Kind::Endless, 200, {}, 0};
}

SimFault SimFault::trickle(int intervalMs, int bytesPerTick)
{
    SimFault fault{Kind::Trickle, 200, {}, 0};
    fault.intervalMs = intervalMs;
    fault.bytesPerTick = bytesPerTick;
    return fault;
}
