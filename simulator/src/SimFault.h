#pragma once

#include <QByteArray>
#include <QMetaType>

// A scripted misbehaviour of the simulator for one operation or route.
struct SimFault
{
    enum class Kind { Status, NonJson, Html, NullD, Delay, Drop, NoAnswer, Empty, Oversize, Endless, Trickle };

    static constexpr qint64 kDefaultOversize = 70LL * 1024 * 1024;
    static constexpr int kDefaultTrickleMs = 2000;

    Kind kind = Kind::Status;
    int statusCode = 500;
    QByteArray body;    // Status: body to send; empty sends {"Message":"error"}
    int delayMs = 0;    // Delay: the normal answer goes out after this many milliseconds
    qint64 size = 0;    // Oversize: body length in bytes
    int intervalMs = 0; // Trickle: milliseconds between two pieces of the body
    int bytesPerTick = 1; // Trickle: bytes in each piece

    static SimFault status(int code, QByteArray body = {});
    static SimFault nonJson();              // 200, text/plain "not json"
    static SimFault html();                 // 200, a small HTML page
    static SimFault nullD();                // 200, {"d":null}
    static SimFault delay(int ms);
    static SimFault drop();                 // connection aborted without an answer
    static SimFault noAnswer();             // connection kept open, never answered
    static SimFault empty();                // 200, JSON content type, no body
    // 200 with a valid {"d":"xxx..."} of exactly bytes bytes, sent as fast as the client reads.
    static SimFault oversize(qint64 bytes = kDefaultOversize);
    // 200, chunked {"d":"xxx... that never ends: bytes go out as fast as the client reads, until it closes.
    static SimFault endless();
    // The normal answer: its head at once, then its body bytesPerTick bytes every intervalMs.
    static SimFault trickle(int intervalMs = kDefaultTrickleMs, int bytesPerTick = 1);
};

Q_DECLARE_METATYPE(SimFault)
