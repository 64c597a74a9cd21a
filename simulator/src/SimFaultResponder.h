#pragma once

#include "SimAnswer.h"
#include "SimFault.h"

#include <functional>

class QTcpSocket;

// Writes answers, faulty or not, on a request's socket. Every fault but SimFault::NoAnswer, which
// only needs the socket left alone.
namespace SimFaultResponder {

// normal gives the answer the simulator would have sent without the fault.
void respond(const SimFault &fault, QTcpSocket *socket, bool keepAlive, const std::function<SimAnswer()> &normal);
void send(QTcpSocket *socket, const SimAnswer &answer, bool keepAlive);

} // namespace SimFaultResponder
