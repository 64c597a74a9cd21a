#pragma once

#include "ServiceSimulator.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

struct DemoDevice;
class DemoDevices;

// The members of a device command's body, read the way the service binds them: a member that is missing
// or of the wrong kind marks the call malformed (status 500); the handler then answers nothing else.
class CommandArgs
{
public:
    explicit CommandArgs(const ServiceSimulator::Call &call);

    // A text member; absent or not a text is malformed.
    QString text(const QString &member);
    // A text member that must be one of choices, exactly.
    QString choice(const QString &member, const QStringList &choices);
    // A member that may be a text or a number (as some operations take them).
    QJsonValue value(const QString &member);

    // A whole-number member (a JSON number without fraction); anything else is malformed.
    qint64 integer(const QString &member);
    // An object member; absent or not an object is malformed.
    QJsonObject object(const QString &member);
    // For members the handler checks itself (those nested in an object member).
    void markMalformed(const QString &member);

    bool malformed() const { return !m_call.malformed.isEmpty(); }

    // The device named by serialMember when the session may read it and its type is one of types; none
    // otherwise (the command is refused).
    DemoDevice *device(DemoDevices &devices, const QString &serial, const QList<int> &types) const;

private:
    const ServiceSimulator::Call &m_call;
    QJsonObject m_body;
};
