#pragma once

#include "SimFaultTable.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The written form of faults, shared by "servicesim --fault" and the control route.
// A fault is "KIND" or "KIND=VALUE": status[=CODE], html, empty, nulld, nonjson, delay[=MS], drop,
// noanswer, oversize[=BYTES, K/M/G suffixes in units of 1024], endless, trickle[=MS[,BYTES a tick]].
// Kind names ignore case, "-" and "_" ("no-answer").
namespace SimFaultSyntax {

std::optional<SimFault> parse(QStringView text, QString *error = nullptr);
// "TARGET:KIND[=VALUE]", e.g. "GetDeviceList:status=500", "images/CarBrand/:trickle=200".
std::optional<SimFaultRule> parseRule(QStringView text, QString *error = nullptr);
// {"target": T, "kind": K, "times": N, "body": TEXT, and the value as "status", "delayMs", "size" or
// "intervalMs" (with "bytesPerTick")}; the kind may carry its value itself ("trickle=200,64").
std::optional<SimFaultRule> fromJson(const QJsonObject &object, QString *error = nullptr);

QString toText(const SimFault &fault);
QJsonObject toJson(const SimFaultRule &rule);

// One line per kind, for --help.
QString kindsHelp();

} // namespace SimFaultSyntax
