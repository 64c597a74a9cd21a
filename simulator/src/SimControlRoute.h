#pragma once

#include "SimAnswer.h"

class QHostAddress;
class ServiceSimulator;
struct RecordedRequest;

// "sim/fault": fault scripting from outside the process, for loopback peers only.
//   POST   {"target": "GetDeviceList", "kind": "trickle", "intervalMs": 200, "times": 1}  sets a fault
//          (see SimFaultSyntax::fromJson)
//   DELETE ?target=GetDeviceList  clears that target's fault; without target every fault
//   GET    lists the faults
// Each success answers {"faults": [{"target", "kind", "times"}, ...]}; a bad request 400, another peer
// 403. Requests to it are neither recorded nor subject to faults.
namespace SimControlRoute {

inline constexpr const char *kPath = "sim/fault";

bool matches(const RecordedRequest &request);
SimAnswer answer(ServiceSimulator &simulator, const RecordedRequest &request, const QHostAddress &peer);

} // namespace SimControlRoute
