#pragma once

#include <memory>

// Holds the network activity indicator on for one request. The answer's callbacks switch it off; when they
// never run (their screen went away first), the last copy of the token does, so the counter stays right.
class ActivityToken
{
public:
    static std::shared_ptr<ActivityToken> begin();

    ~ActivityToken();
    ActivityToken(const ActivityToken &) = delete;
    ActivityToken &operator=(const ActivityToken &) = delete;

    // Switches the indicator off; later calls do nothing.
    void end();

private:
    ActivityToken();

    bool m_on = true;
};
