#pragma once

#include "AppConfig.h"
#include "DBManager.h"
#include "NetworkActivity.h"
#include "ServiceClient.h"
#include "ServiceSimulator.h"

#include <QTest>

#include <memory>

// The in-process simulator on 127.0.0.1 (port 0) as the app's service: the runtime configuration names its
// root and access key, and the shared client sends there with the given body encoding and no session header.
// Messages stored under an earlier simulator are gone: a fresh one numbers its messages from the start again,
// and a stored id would refuse the new message that takes it. Answers without a cap of their own stop at
// kAnswerCap, so a row that reads an endless body ends soon. On the way out the configuration is as before,
// and the client holds no session and the usual time-outs and caps.
class SimulatorSession
{
public:
    // The trace keeps its own, larger cap, as in the app.
    static constexpr qint64 kAnswerCap = 1 << 20;

    explicit SimulatorSession(int bodyEncoding)
        : m_savedRuntime(AppConfig::runtime())
        , m_sim(std::make_unique<ServiceSimulator>())
    {
        QVERIFY(m_sim->listen());
        RuntimeConfig runtime = m_savedRuntime;
        runtime.serviceRoot = m_sim->root().toString();
        runtime.accessKey = QString::fromLatin1(ServiceSimulator::kDefaultAccessKey);
        AppConfig::setRuntime(runtime);
        ServiceClient &client = ServiceClient::sharedClient();
        client.setServiceRoot(runtime.serviceRoot);
        client.setBodyEncoding(bodyEncoding);
        client.setHeader("Cookie", std::nullopt);
        client.setAnswerCaps(kAnswerCap, ServiceClient::kMaxTraceAnswerBytes);
        QVERIFY(DBManager::deleteAllUserMessageQuery());
    }

    ~SimulatorSession()
    {
        ServiceClient &client = ServiceClient::sharedClient();
        client.setHeader("Cookie", std::nullopt);
        client.setTransferTimeouts(ServiceClient::kTransferTimeoutMs, ServiceClient::kTraceTransferTimeoutMs);
        client.setAnswerCaps(ServiceClient::kMaxAnswerBytes, ServiceClient::kMaxTraceAnswerBytes);
        AppConfig::setRuntime(m_savedRuntime);
    }

    SimulatorSession(const SimulatorSession &) = delete;
    SimulatorSession &operator=(const SimulatorSession &) = delete;

    ServiceSimulator &sim() { return *m_sim; }

    // True once every request of the shared client has been answered (or given up), the activity indicator's
    // among them.
    static bool idle()
    {
        return NetworkActivity::shared().count() == 0 && ServiceClient::sharedClient().requestsInFlight() == 0;
    }

private:
    RuntimeConfig m_savedRuntime;
    std::unique_ptr<ServiceSimulator> m_sim;
};
