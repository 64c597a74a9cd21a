/*
 * Tests ServiceClient against a local ServiceSimulator that records the requests it receives and
 * can be scripted with faults per operation. init starts a fresh simulator on a port and a client
 * rooted at it with JSON body encoding, and cleanup deletes both, so each test begins with no
 * recorded requests and no client headers. post() sends one request and waits on the event loop
 * until either callback fills the shared Outcome. The tests cover headers and body, address
 * building, status and transport failures, per-operation time-outs and size caps, header scope,
 * dropped callbacks, log content and answer decoding.
 */
#include "ServiceClient.h"
#include "ServiceSimulator.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

namespace {

// finished says whether either callback ran, succeeded says which one, and call is the ServiceCall
// that callback received.
struct Outcome
{
    bool finished = false;
    bool succeeded = false;
    ServiceCall call;
};

// A size cap that an answer passes in a moment.
constexpr qint64 kSmallCap = 1 << 20;

const QString kLoginBody = QStringLiteral(
    R"({"LoginName":"demo","PassWord":"demo123","Key":"6F9A2C4E-1B3D-4E5F-8A7B-9C0D1E2F3A4B"})");

} // namespace

class ServiceClientTest : public QObject
{
    Q_OBJECT

    ServiceSimulator *m_sim = nullptr;
    ServiceClient *m_client = nullptr;

    // Callbacks are bound to context, which defaults to the test object when none is given.
    Outcome post(const QString &url, const std::optional<QJsonObject> &parameters = std::nullopt,
                 QObject *context = nullptr)
    {
        // Shared with both callbacks, so the result stays valid even if a callback runs after this
        // frame has stopped waiting.
        auto outcome = std::make_shared<Outcome>();
        m_client->postURL(
            url, parameters, context ? context : this,
            [outcome](const ServiceCall &call, const QByteArray &) {
                *outcome = {true, true, call};
            },
            [outcome](const ServiceCall &call, const QString &) { *outcome = {true, false, call}; });
        // QTRY_VERIFY_WITH_TIMEOUT returns from the enclosing function on failure, which needs a
        // void function; the immediately invoked lambda lets post still return. After 10 s the
        // test is failed and an Outcome with finished false comes back.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome->finished, 10000); }();
        return *outcome;
    }

    // operationURL joins the path to the client's service root; addressKeepsTwoSlashes shows that
    // a leading slash on the path is kept, not merged.
    QString address(const QString &path) const { return m_client->operationURL(path); }

private Q_SLOTS:
    void init()
    {
        m_sim = new ServiceSimulator(this);
        QVERIFY(m_sim->listen());
        // Only getMobileImage is registered for every test, answering an empty array; other
        // operations rely on the simulator or on addOperation within a test.
        m_sim->addOperation(QStringLiteral("getMobileImage"), [](const auto &) { return QJsonValue(QJsonArray{}); }, true);
        m_client = new ServiceClient(QUrl(), this);
        m_client->setServiceRoot(m_sim->root().toString());
        m_client->setBodyEncoding(ServiceClient::Json);
    }
    void cleanup()
    {
        delete m_client;
        delete m_sim;
    }

    // With no parameters the body is empty and Content-Type reads "charset=utf8" without a hyphen,
    // whereas requestWithParameters expects "utf-8".
    void requestWithoutParameters()
    {
        const Outcome outcome = post(address(QStringLiteral("Server/Mobileservice.asmx/getMobileImage")));
        QVERIFY(outcome.succeeded);
        const auto requests = m_sim->requestsFor(QStringLiteral("getMobileImage"));
        QCOMPARE(requests.size(), 1);
        const RecordedRequest &request = requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf8"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QVERIFY(request.body.isEmpty());
        // No Cookie header goes out unless one was set on the client.
        QVERIFY(!request.hasHeader("Cookie"));
    }

    void requestWithParameters()
    {
        QJsonObject parameters{{QStringLiteral("LoginName"), QStringLiteral("demo")},
                               {QStringLiteral("PassWord"), QStringLiteral("demo123")},
                               {QStringLiteral("Opt"), QJsonObject{{QStringLiteral("PageIndex"), 1},
                                                                   {QStringLiteral("Name"), QJsonValue::Null}}}};
        post(address(QStringLiteral("Server/Mobileservice.asmx/Login")), parameters);
        const RecordedRequest request = m_sim->requestsFor(QStringLiteral("Login")).value(0);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        // The body is compact JSON with no spaces, and it round-trips equal to the parameters,
        // nested object and null member included.
        QVERIFY(!request.body.contains(' '));
        QCOMPARE(request.json.toObject(), parameters);
    }

    void addressKeepsTwoSlashes()
    {
        const QString built = address(QStringLiteral("/Server/Mobileservice.asmx/GetUserInfo"));
        // A path given with a leading slash produces ":port//Server/…", and buildRequest keeps the
        // URL unchanged.
        QVERIFY(built.endsWith(QStringLiteral(":%1//Server/Mobileservice.asmx/GetUserInfo").arg(m_sim->port())));
        QByteArray body;
        QNetworkRequest request = m_client->buildRequest(built, std::nullopt, &body);
        QCOMPARE(request.url().toString(), built);
        const Outcome outcome = post(built, QJsonObject{{QStringLiteral("LoginName"), QString()}});
        // The simulator still routes the double-slash address to GetUserInfo.
        QCOMPARE(m_sim->requestsFor(QStringLiteral("GetUserInfo")).size(), 1);
        QVERIFY(outcome.finished);
    }

    // Success follows the status class alone: a 500 carrying valid JSON fails, 299 succeeds, and
    // 204 succeeds with empty text.
    void statusDecidesSuccess_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("500 with JSON") << 500 << QByteArray(R"({"d":true})") << false;
        QTest::newRow("404") << 404 << QByteArray("{}") << false;
        QTest::newRow("204 empty") << 204 << QByteArray() << true;
        QTest::newRow("299") << 299 << QByteArray(R"({"d":1})") << true;
    }
    void statusDecidesSuccess()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeded);
        m_sim->scriptFault(QStringLiteral("Login"), SimFault::status(status, body));
        const Outcome outcome = post(address(QStringLiteral("Server/Mobileservice.asmx/Login")), QJsonObject());
        QCOMPARE(outcome.succeeded, succeeded);
        QCOMPARE(outcome.call.status, status);
        if (status == 204)
            QVERIFY(outcome.call.responseText().isEmpty());
    }

    // A silent answer ends on the short time-out, as a deadline; a dropped connection as a transport failure.
    void transportFailures_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<int>("failure");
        QTest::newRow("dropped connection") << SimFault::drop() << int(ServiceCall::Failure::Transport);
        QTest::newRow("no answer") << SimFault::noAnswer() << int(ServiceCall::Failure::Deadline);
    }
    void transportFailures()
    {
        QFETCH(SimFault, fault);
        QFETCH(int, failure);
        // Both time-outs are set short, so the silent answer ends after 250 ms; the first value
        // applies to ordinary operations and the second to the trace, as
        // traceRequestGetsTheLongTimeOut shows.
        m_client->setTransferTimeouts(250, 250);
        m_sim->scriptFault(QStringLiteral("Login"), fault);
        const Outcome outcome = post(address(QStringLiteral("Server/Mobileservice.asmx/Login")), QJsonObject());
        QVERIFY(outcome.finished);
        QVERIFY(!outcome.succeeded);
        // Status stays 0 because no HTTP answer was read.
        QCOMPARE(outcome.call.status, 0);
        QCOMPARE(int(outcome.call.failure), failure);
    }

    void traceRequestGetsTheLongTimeOut()
    {
        m_client->setTransferTimeouts(1000, 300000);
        QByteArray body;
        const auto trace = m_client->buildRequest(address(QStringLiteral("Server/Mobileservice.asmx/GetDeviceTraceDataStr")),
                                                  QJsonObject(), &body);
        const auto other = m_client->buildRequest(address(QStringLiteral("Server/Mobileservice.asmx/GetDeviceList")),
                                                  QJsonObject(), &body);
        QCOMPARE(trace.transferTimeout(), 300000);
        QCOMPARE(other.transferTimeout(), 1000);
        // A client built with no arguments uses kTransferTimeoutMs for an ordinary operation.
        QCOMPARE(ServiceClient().buildRequest(QStringLiteral("http://127.0.0.1/x"), std::nullopt, &body).transferTimeout(),
                 ServiceClient::kTransferTimeoutMs);
    }

    // The total deadline and the size cap follow the operation: the trace's answer may take minutes and be
    // larger than any other. The trace's rows fail if it gets the bounds of the other operations.
    void boundsOfTheTrace_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<int>("failure");

        // Seven bytes, one every 50 ms: past a 250 ms deadline, never silent for as long as that.
        const SimFault trickle = SimFault::trickle(50);
        // Just past the cap of the other operations (set below), well within the trace's.
        const SimFault large = SimFault::oversize(kSmallCap + (kSmallCap >> 1));
        const int none = int(ServiceCall::Failure::None);
        QTest::newRow("trickle, other") << "Probe" << trickle << int(ServiceCall::Failure::Deadline);
        QTest::newRow("trickle, trace") << "GetDeviceTraceDataStr" << trickle << none;
        QTest::newRow("large, other") << "Probe" << large << int(ServiceCall::Failure::TooLarge);
        QTest::newRow("large, trace") << "GetDeviceTraceDataStr" << large << none;
    }
    void boundsOfTheTrace()
    {
        QFETCH(QString, operation);
        QFETCH(SimFault, fault);
        QFETCH(int, failure);
        // The trickle takes about 7 × 50 = 350 ms: longer than the 250 ms bound for other
        // operations, shorter than the trace's 5000 ms.
        m_client->setTransferTimeouts(250, 5000);
        m_client->setAnswerCaps(kSmallCap, 4 * kSmallCap);
        // init registers neither Probe nor the trace, so the operation under test is added here
        // before its fault is scripted.
        m_sim->addOperation(operation, [](const auto &) { return QJsonValue(7); }, true);
        m_sim->scriptFault(operation, fault);

        const Outcome outcome = post(address(QStringLiteral("Server/Mobileservice.asmx/") + operation), QJsonObject());
        QCOMPARE(int(outcome.call.failure), failure);
        QCOMPARE(outcome.succeeded, failure == int(ServiceCall::Failure::None));
        // A large answer that passes must arrive whole, byte count equal to the scripted size.
        if (outcome.succeeded && fault.kind == SimFault::Kind::Oversize)
            QCOMPARE(outcome.call.responseBytes.size(), fault.size);
    }

    // Cookie headers set on the client go only to its own service root; a request to a second
    // simulator still carries Accept but neither cookie header.
    void sessionHeadersStayWithTheService()
    {
        ServiceSimulator other;
        QVERIFY(other.listen());
        other.addOperation(QStringLiteral("getMobileImage"), [](const auto &) { return QJsonValue(true); }, true);
        m_client->setHeader("Cookie", QStringLiteral("ASP.NET_SessionId=secret"));
        m_client->setHeader("Set-Cookie", QStringLiteral("ASP.NET_SessionId=secret"));

        const QString foreign = other.root().toString() + QStringLiteral("Server/Mobileservice.asmx/getMobileImage");
        post(foreign);
        const RecordedRequest away = other.requestsFor(QStringLiteral("getMobileImage")).value(0);
        QVERIFY(!away.hasHeader("Cookie"));
        QVERIFY(!away.hasHeader("Set-Cookie"));
        QCOMPARE(away.header("Accept"), QByteArray("application/json"));

        post(address(QStringLiteral("Server/Mobileservice.asmx/getMobileImage")));
        const RecordedRequest home = m_sim->requestsFor(QStringLiteral("getMobileImage")).value(0);
        QCOMPARE(home.header("Cookie"), QByteArray("ASP.NET_SessionId=secret"));
        QCOMPARE(home.header("Set-Cookie"), QByteArray("ASP.NET_SessionId=secret"));
    }

    // An empty QString sets the header with an empty value, while std::nullopt removes it, so
    // empty and absent stay distinct.
    void headersAsSet()
    {
        m_client->setHeader("Cookie", QString());
        QByteArray body;
        QNetworkRequest request = m_client->buildRequest(address(QStringLiteral("Server/Mobileservice.asmx/x")), std::nullopt, &body);
        QVERIFY(request.hasRawHeader("Cookie"));
        QCOMPARE(request.rawHeader("Cookie"), QByteArray());
        m_client->setHeader("Cookie", std::nullopt);
        request = m_client->buildRequest(address(QStringLiteral("Server/Mobileservice.asmx/x")), std::nullopt, &body);
        QVERIFY(!request.hasRawHeader("Cookie"));
    }

    // The login answer carries Set-Cookie, yet the next request has no Cookie header, so a session
    // must be passed on by setHeader.
    void loginCookieIsNotKeptByQt()
    {
        const Outcome login = post(address(QStringLiteral("Server/Mobileservice.asmx/Login")),
                                   QJsonDocument::fromJson(kLoginBody.toUtf8()).object());
        QVERIFY(login.succeeded);
        QVERIFY(!login.call.headerFields("Set-Cookie").isEmpty());
        post(address(QStringLiteral("Server/Mobileservice.asmx/getMobileImage")));
        QVERIFY(!m_sim->requestsFor(QStringLiteral("getMobileImage")).value(0).hasHeader("Cookie"));
    }

    // The answer is delayed 200 ms and the context is deleted before it arrives.
    void answerDroppedWhenContextIsGone()
    {
        m_sim->scriptFault(QStringLiteral("getMobileImage"), SimFault::delay(200));
        auto *context = new QObject;
        bool called = false;
        m_client->postURL(address(QStringLiteral("Server/Mobileservice.asmx/getMobileImage")), std::nullopt, context,
                          [&](const ServiceCall &, const QByteArray &) { called = true; },
                          [&](const ServiceCall &, const QString &) { called = true; });
        delete context;
        // A later request of the same delay finishes after the first one's answer has come and gone.
        QVERIFY(post(address(QStringLiteral("Server/Mobileservice.asmx/getMobileImage"))).succeeded);
        QCOMPARE(m_sim->requestsFor(QStringLiteral("getMobileImage")).size(), 2);
        // Neither callback ran for the first request, although the simulator saw it.
        QVERIFY(!called);
    }

    // With every debug category on, a login and a request with the cookie leave no secret in the log.
    void noSecretInTheLog()
    {
        // Static so the capture-less handler, which qInstallMessageHandler takes as a function
        // pointer, can reach it; cleared in case the test runs again.
        static QStringList lines;
        lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("vg.*=true"));
        const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            lines.append(text);
        });
        const Outcome login = post(address(QStringLiteral("Server/Mobileservice.asmx/Login")),
                                   QJsonDocument::fromJson(kLoginBody.toUtf8()).object());
        const QString cookie = QString::fromUtf8(login.call.headerFields("Set-Cookie").value(0));
        m_client->setHeader("Cookie", cookie);
        post(address(QStringLiteral("/Server/Mobileservice.asmx/GetUserInfo")), QJsonObject{{QStringLiteral("LoginName"), QString()}});
        // Handler and filter rules are restored before the checks, so a failing QVERIFY does not
        // leave them installed for later tests.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        QVERIFY(!lines.isEmpty());
        QVERIFY(cookie.startsWith(QLatin1String("ASP.NET_SessionId=")));
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY(!all.contains(QLatin1String("demo123")));
        QVERIFY(!all.contains(QLatin1String("6F9A2C4E")));
        // Takes the value of the first cookie pair: text before the first ';', then after the
        // first '='; for example "n=abc; path=/" gives "abc".
        QVERIFY(!all.contains(cookie.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('='), 1)));
    }

    void charsetOfTheAnswer()
    {
        const QByteArray latin1 = "caf\xe9";
        // Byte 0xE9 is é in ISO-8859-1, so the named charset is honoured.
        QCOMPARE(ServiceCall::decodeBody(latin1, "text/plain; charset=ISO-8859-1"), QStringLiteral("café"));
        QCOMPARE(ServiceCall::decodeBody("caf\xc3\xa9", "application/json"), QStringLiteral("café"));
        // Without a charset, or with one Qt cannot name, the bytes are decoded as UTF-8.
        QCOMPARE(ServiceCall::decodeBody("caf\xc3\xa9", "application/json; charset=nonsense"), QStringLiteral("café"));

        // The call's text follows its header and its bytes, also when they are replaced after a first reading.
        ServiceCall call;
        call.responseHeaders = {{"Content-Type", "text/plain; charset=ISO-8859-1"}};
        call.responseBytes = latin1;
        QCOMPARE(call.responseText(), QStringLiteral("café"));
        // Replacing the bytes changes responseText, so the text is not kept from the first
        // reading.
        call.responseBytes = "th\xe9";
        QCOMPARE(call.responseText(), QStringLiteral("thé"));
    }
};

VG_TEST(ServiceClientTest)
#include "ServiceClientTest.moc"
