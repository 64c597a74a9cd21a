/*
 * Counts one network activity up when a token is made, and down once, by end or the destructor,
 * whichever comes first.
 */
#include "ActivityToken.h"

#include "NetworkActivity.h"

std::shared_ptr<ActivityToken> ActivityToken::begin()
{
    return std::shared_ptr<ActivityToken>(new ActivityToken);
}

ActivityToken::ActivityToken()
{
    NetworkActivity::shared().begin();
}

ActivityToken::~ActivityToken()
{
    end();
}

void ActivityToken::end()
{
    if (!m_on)
        return;
    m_on = false;
    NetworkActivity::shared().end();
}
