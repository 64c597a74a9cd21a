/*
 * Reads a command's body members by kind and writes the first problem into the call's malformed
 * text; later problems leave that first message as it is. On failure the readers return an empty
 * or zero value so a handler can keep reading. device refuses every device once the call is
 * malformed or the session may not read the serial.
 */
#include "CommandArgs.h"

#include "DemoDevices.h"

#include <cmath>

CommandArgs::CommandArgs(const ServiceSimulator::Call &call)
    : m_call(call)
    , m_body(call.body())
{
    // A body that is not a JSON object is reported with "body" as the member.
    if (!call.request.json.isObject())
        markMalformed(QStringLiteral("body"));
}

void CommandArgs::markMalformed(const QString &member)
{
    if (m_call.malformed.isEmpty())
        m_call.malformed = QStringLiteral("Invalid web service call, missing or invalid value for: '%1'.").arg(member);
}

QString CommandArgs::text(const QString &member)
{
    const QJsonValue value = m_body.value(member);
    if (!value.isString()) {
        markMalformed(member);
        return {};
    }
    return value.toString();
}

QString CommandArgs::choice(const QString &member, const QStringList &choices)
{
    const QString value = text(member);
    // The choice is checked only if nothing is malformed yet, because an earlier problem's message
    // already stands.
    if (!malformed() && !choices.contains(value))
        markMalformed(member);
    return value;
}

QJsonValue CommandArgs::value(const QString &member)
{
    const QJsonValue value = m_body.value(member);
    if (!value.isString() && !value.isDouble()) {
        markMalformed(member);
        return {};
    }
    return value;
}

qint64 CommandArgs::integer(const QString &member)
{
    const QJsonValue value = m_body.value(member);
    const double number = value.toDouble();
    // The 9.0e15 limit stays below 2^53, where doubles still hold every integer exactly. 2.5 and
    // the text "3" are both malformed.
    if (!value.isDouble() || number != std::trunc(number) || std::abs(number) > 9.0e15) {
        markMalformed(member);
        return 0;
    }
    return qint64(number);
}

QJsonObject CommandArgs::object(const QString &member)
{
    const QJsonValue value = m_body.value(member);
    if (!value.isObject()) {
        markMalformed(member);
        return {};
    }
    return value.toObject();
}

DemoDevice *CommandArgs::device(DemoDevices &devices, const QString &serial, const QList<int> &types) const
{
    if (malformed() || !devices.mayRead(m_call.loginName, serial))
        return nullptr;
    DemoDevice *device = devices.find(serial);
    // Returns null if the serial is unknown or the device's type is not listed.
    return device && types.contains(device->DeviceTypeID) ? device : nullptr;
}
