#pragma once

#include "ServiceCall.h"

#include <QObject>
#include <QString>

// The silent login with the stored name and password that renews the session each time the application
// becomes active. Its answer counts only while no login of the login screen finished after it was sent,
// the user did not log out meanwhile, the stored user is still the one it logged in and no newer relogin
// was applied before it.
class Relogin : public QObject
{
    Q_OBJECT
public:
    explicit Relogin(QObject *parent = nullptr);

    // Posts "Login" through the shared client; nothing when "kLoginName2" or "kPassword" is blank.
    // True when a request went out.
    bool start();

    // The login screen reports each login it finished; relogins sent before it are then ignored.
    void loginFinished() { ++m_loginGeneration; }
    quint64 loginGeneration() const { return m_loginGeneration; }

Q_SIGNALS:
    // Every relogin that went out ends here; recovered when its cookie and notification were applied.
    void finished(bool recovered);

private:
    // What an answer is judged against: the state when its request went out.
    struct Sent
    {
        quint64 generation = 0;
        quint64 sequence = 0;
        quint64 sessionEpoch = 0;
        QString loginName;
    };

    void answered(const ServiceCall &call, const Sent &sent);
    bool isStale(const Sent &sent) const;

    quint64 m_loginGeneration = 0;
    quint64 m_sentCount = 0;        // numbers the relogins in the order they were sent
    quint64 m_appliedSequence = 0;  // the newest relogin whose answer was applied
};
