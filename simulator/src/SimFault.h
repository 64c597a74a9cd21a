#pragma once

#include <QByteArray>
#include <QMetaType>

// A scripted misbehaviour of the simulator for one operation.
struct SimFault
{
    enum class Kind { Status, NonJson, Html, NullD, Delay, Drop, NoAnswer };

    Kind kind = Kind::Status;
    int statusCode = 500;
    QByteArray body;    // Status: body to send; empty sends {"Message":"error"}
    int delayMs = 0;    // Delay: the normal answer goes out after this many milliseconds

    static SimFault status(int code, QByteArray body = {});
    static SimFault nonJson();              // 200, text/plain "not json"
    static SimFault html();                 // 200, a small HTML page
    static SimFault nullD();                // 200, {"d":null}
    static SimFault delay(int ms);
    static SimFault drop();                 // connection aborted without an answer
    static SimFault noAnswer();             // connection kept open, never answered
};

Q_DECLARE_METATYPE(SimFault)
