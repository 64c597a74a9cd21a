#pragma once

#include <QFile>
#include <QList>

// The resident set of this process in bytes, from /proc; 0 where that cannot be read.
inline qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096;
}
