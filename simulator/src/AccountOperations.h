/*
 * Declares install, which registers the three account operations on a simulator, and one private
 * handler per operation. Only login gets the whole simulator; the other two get just its demo
 * data.
 */
#pragma once

#include "ServiceSimulator.h"

// "Login", "GetUserList" and "GetUserInfo" over the demo accounts.
class AccountOperations
{
public:
    static void install(ServiceSimulator &simulator);

private:
    static QJsonValue login(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    static QJsonValue userList(const DemoData &data, const ServiceSimulator::Call &call);
    static QJsonValue userInfo(const DemoData &data, const ServiceSimulator::Call &call);
};
