#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// The process's local time zone (TZ) while it lives; the one before comes back after.
class LocalTimeZone
{
public:
    explicit LocalTimeZone(const char *zone)
        : m_saved(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone &) = delete;
    LocalTimeZone &operator=(const LocalTimeZone &) = delete;

private:
    QByteArray m_saved;
    bool m_had;
};
