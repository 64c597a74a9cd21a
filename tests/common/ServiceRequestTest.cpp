/*
 * Tests request building, answer reading and failure classification against a local service
 * simulator. Before each test, init starts a new simulator that answers "Probe" with a rising
 * number from 7 and points a new client at it; tests then script one-off or standing faults. The
 * probe, read and readNow helpers build a Probe request with body {"n":1}, read its "d" as a
 * number through readNumber, and wait up to ten seconds for exactly one callback. That callback
 * fills a shared ReadOutcome. The cases cover the fault-to-failure mapping for reads and commands,
 * size and memory caps, dropping of stale reads per context and kind, operation addresses, and the
 * body encoding.
 */
#include "ResidentMemory.h"
#include "ServiceAnswer.h"
#include "ServiceClient.h"
#include "ServiceRequest.h"
#include "ServiceSimulator.h"
#include "TestRegistry.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Bytes the allocator has handed out and not got back, across threads; -1 where that cannot be told.
qint64 heapInUse()
{
#if defined(__GLIBC__)
    // glibc counts ordinary heap blocks in uordblks and blocks it serves with mmap, as it does
    // large ones, in hblkhd, so both are summed to see a 16 MB answer.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    // Callers treat a negative result as "cannot measure" and skip the test.
    return -1;
#endif
}

using Failure = ServiceCall::Failure;

// A size cap that an answer reaches in a moment.
constexpr qint64 kCap = 8LL << 20;

// "d" as a number; anything else is unreadable.
std::optional<int> readNumber(const QString &text)
{
    // Only a JSON number is taken; a string, bool, null or missing "d" yields nullopt, which the
    // read reports as Unreadable (see the "HTML 200" and "d null" rows).
    const QJsonValue d = ServiceAnswer::d(text);
    if (!d.isDouble())
        return std::nullopt;
    return d.toInt();
}

// What one read's callback saw; calls lets a test tell a dropped or stale read (0) from one that
// was answered (1).
struct ReadOutcome
{
    int calls = 0;
    std::optional<int> value;
    Failure failure = Failure::None;
};

} // namespace

// m_sim and m_client are rebuilt in init and released in cleanup, so faults scripted in one test
// never reach the next.
class ServiceRequestTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceSimulator> m_sim;
    std::unique_ptr<ServiceClient> m_client;
    // The next number the Probe handler returns; init sets it to 7, which the "result" row
    // expects.
    int m_answer = 0;

    // Every request carries the body {"n":1} and the current session, and goes through the test's
    // own client.
    ServiceRequest probe(const QString &operation = QStringLiteral("Probe"))
    {
        return ServiceRequest::operation(operation, QJsonObject{{QStringLiteral("n"), 1}})
            .session(ServiceRequest::Session::Current)
            .via(*m_client);
    }

    // The outcome is held by shared_ptr because the callback may run after this returns, or never,
    // if the read is dropped; the test still reads calls afterwards.
    void read(ServiceRequest request, QObject *context, const std::shared_ptr<ReadOutcome> &outcome)
    {
        request.read(context, &readNumber, [outcome](const ServiceRequest::Result<int> &result) {
            ++outcome->calls;
            outcome->value = result.value;
            outcome->failure = result.failure();
        });
    }

    // Fails the test if no single callback arrives within ten seconds, then returns a copy of what
    // it recorded.
    ReadOutcome readNow(ServiceRequest request)
    {
        auto outcome = std::make_shared<ReadOutcome>();
        read(std::move(request), this, outcome);
        // The QTRY macro returns from its function on failure, so it sits in a void lambda;
        // readNow itself returns a value.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome->calls == 1, 10000); }();
        return *outcome;
    }

    // What the process holds beyond what it held before while a reader of Body (QString or QByteArray) runs on
    // a 16 MB answer; the finished call goes to call.
    template<typename Body>
    qint64 heldWhileReading(std::optional<ServiceCall> *call)
    {
        // Wrapped in {"d":"…"}, the body is 16,777,216 x's plus 8 bytes, all ASCII.
        const QByteArray answer = "{\"d\":\"" + QByteArray(16 << 20, 'x') + "\"}";
        m_sim->scriptFault(QStringLiteral("Probe"), SimFault::status(200, answer));
        // Taken after the answer is built, so the test's own 16 MB array is not part of held.
        const qint64 before = heapInUse();
        qint64 held = -1;
        // A 32 MB cap leaves the 16 MB answer room, so the read completes and the reader runs.
        probe().maxBytes(32 << 20).read(
            this,
            [&held, before](const Body &body) {
                // Measured inside the reader, while a Body holding the whole answer is alive.
                held = heapInUse() - before;
                // The size is returned only so the reader has a result type; nothing checks it.
                return body.size();
            },
            [call](const auto &result) { *call = result.call; });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(call->has_value(), 10000); }();
        return held;
    }

private Q_SLOTS:
    void init()
    {
        m_sim = std::make_unique<ServiceSimulator>();
        // Without a listening simulator every request would fail with Transport, so the test stops
        // here.
        QVERIFY(m_sim->listen());
        m_answer = 7;
        // Post-increment: the first unfaulted Probe gets 7, the next 8.
        m_sim->addOperation(QStringLiteral("Probe"), [this](const auto &) { return QJsonValue(m_answer++); }, true);
        m_client = std::make_unique<ServiceClient>();
        m_client->setServiceRoot(m_sim->root().toString());
    }
    void cleanup()
    {
        m_client.reset();
        m_sim.reset();
    }

    // A deadline of 0 keeps the request's default; value is checked only when failure is None.
    void readOutcome_data()
    {
        QTest::addColumn<std::optional<SimFault>>("fault");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("value");

        const int none = int(Failure::None);
        QTest::newRow("result") << std::optional<SimFault>() << 0 << none << 7;
        QTest::newRow("500") << std::optional(SimFault::status(500)) << 0 << int(Failure::Status) << 0;
        QTest::newRow("HTML 200") << std::optional(SimFault::html()) << 0 << int(Failure::Unreadable) << 0;
        QTest::newRow("d null") << std::optional(SimFault::nullD()) << 0 << int(Failure::Unreadable) << 0;
        QTest::newRow("not JSON") << std::optional(SimFault::nonJson()) << 0 << int(Failure::Unreadable) << 0;
        QTest::newRow("dropped") << std::optional(SimFault::drop()) << 0 << int(Failure::Transport) << 0;
        // Nothing ever arrives, so the 250 ms deadline ends the call.
        QTest::newRow("no answer") << std::optional(SimFault::noAnswer()) << 250 << int(Failure::Deadline) << 0;
        // The answer comes at 2000 ms, long after the 250 ms deadline.
        QTest::newRow("late answer") << std::optional(SimFault::delay(2000)) << 250 << int(Failure::Deadline) << 0;
        // Bytes keep coming, so only the total deadline ends this. The trickle's 7 bytes take 700 ms.
        QTest::newRow("trickle") << std::optional(SimFault::trickle(100)) << 250 << int(Failure::Deadline) << 0;
        // Only the cap ends this, with the normal deadline: a short one would race the cap on a loaded machine.
        QTest::newRow("endless") << std::optional(SimFault::endless()) << 0 << int(Failure::TooLarge) << 0;
        // The 70 MB answer is far past the 8 MB cap that readOutcome sets.
        QTest::newRow("oversize") << std::optional(SimFault::oversize(70LL << 20)) << 0 << int(Failure::TooLarge)
                                  << 0;
        // An empty body cannot be read as a number; commands take the same body as a success
        // (commandOutcome_data).
        QTest::newRow("empty 200") << std::optional(SimFault::empty()) << 0 << int(Failure::Unreadable) << 0;
    }

    void readOutcome()
    {
        QFETCH(std::optional<SimFault>, fault);
        QFETCH(int, deadlineMs);
        QFETCH(int, failure);
        QFETCH(int, value);
        // With no fault the simulator's handler answers, giving {"d":7}.
        if (fault)
            m_sim->scriptFault(QStringLiteral("Probe"), *fault);
        ServiceRequest request = probe();
        if (deadlineMs)
            request.deadline(deadlineMs);
        // Every row runs under an 8 MB cap; only "endless" and "oversize" reach it.
        request.maxBytes(8 << 20);

        const ReadOutcome outcome = readNow(request);
        QCOMPARE(int(outcome.failure), failure);
        // A value is present exactly when there was no failure, so a failed read never carries a
        // stale number.
        QCOMPARE(outcome.value.has_value(), failure == int(Failure::None));
        if (outcome.value)
            QCOMPARE(*outcome.value, value);
    }

    // The cap applies to an ordinary small answer too, not only to big ones.
    void bodiesOverTheCapFail()
    {
        ServiceRequest request = probe();
        request.maxBytes(4);   // {"d":7} is 7 bytes
        QCOMPARE(int(readNow(request).failure), int(Failure::TooLarge));
    }

    // For commands, "d" false is a Refused outcome and not Unreadable; a null "d" and an empty 200
    // count as success, while a missing "d" does not.
    void commandOutcome_data()
    {
        QTest::addColumn<SimFault>("answer");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<int>("failure");

        QTest::newRow("d false") << SimFault::status(200, R"({"d":false})") << false << int(Failure::Refused);
        QTest::newRow("d true") << SimFault::status(200, R"({"d":true})") << true << int(Failure::None);
        QTest::newRow("d null") << SimFault::nullD() << true << int(Failure::None);
        QTest::newRow("no d") << SimFault::status(200, R"({"x":1})") << false << int(Failure::Unreadable);
        QTest::newRow("HTML") << SimFault::html() << false << int(Failure::Unreadable);
        QTest::newRow("500") << SimFault::status(500, R"({"d":true})") << false << int(Failure::Status);
        QTest::newRow("dropped") << SimFault::drop() << false << int(Failure::Transport);
        QTest::newRow("empty 200") << SimFault::empty() << true << int(Failure::None);
    }

    void commandOutcome()
    {
        QFETCH(SimFault, answer);
        QFETCH(bool, succeeded);
        QFETCH(int, failure);
        m_sim->scriptFault(QStringLiteral("Probe"), answer);

        std::optional<bool> outcome;
        Failure kind = Failure::None;
        // The callback gets the yes/no verdict and the call; the failure kind comes from the call.
        probe().command(this, [&](bool ok, const ServiceCall &call) {
            outcome = ok;
            kind = call.failure;
        });
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
        QCOMPARE(*outcome, succeeded);
        QCOMPARE(int(kind), failure);
    }

    // One answer has no end and one declares a size past the cap; both must end as TooLarge
    // without the process growing with them.
    void memoryStaysBoundedPastTheCap_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("endless") << SimFault::endless();
        // Its length is declared up front, one more reason for the client to stop early.
        QTest::newRow("oversize") << SimFault::oversize(kCap + (6LL << 20));
    }

    void memoryStaysBoundedPastTheCap()
    {
        // The client's cap, against an answer past it: the process must not grow much past the cap while it
        // arrives.
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's quarantine keeps freed blocks resident; the bound is measured without it");
#endif
        QFETCH(SimFault, fault);
        // Both answer caps go to the 8 MB kCap.
        m_client->setAnswerCaps(kCap, kCap);
        m_sim->scriptFault(QStringLiteral("Probe"), fault);
        // Resident size before the read; the growth is compared against it afterwards.
        const qint64 before = residentBytes();
        QCOMPARE(int(readNow(probe()).failure), int(Failure::TooLarge));
        // Allowed growth is the cap plus 48 MB, 56 MB in all; the message gives the growth in MB
        // by shifting right 20 bits.
        QVERIFY2(residentBytes() - before < kCap + (48LL << 20),
                 qPrintable(QString::number((residentBytes() - before) >> 20) + QStringLiteral(" MB more")));
    }

    // A reader of the bytes (the route trace's) never has the answer decoded: while it runs the process holds
    // less, by more than the answer's size, than while a reader of the text runs, whose UTF-16 text is twice
    // that size. The text is still there when asked for.
    void aBytesReaderLeavesTheAnswerUndecoded()
    {
#if defined(__SANITIZE_ADDRESS__)
        // Without glibc's statistics, heapInUse would not reflect this allocator.
        QSKIP("AddressSanitizer's allocator keeps no glibc statistics");
#endif
        // On platforms other than glibc, heapInUse is -1.
        if (heapInUse() < 0)
            QSKIP("the allocator tells nothing of its use here");
        std::optional<ServiceCall> textCall;
        // The text reader runs first and the bytes reader second, each on a fresh 16 MB answer.
        const qint64 withText = heldWhileReading<QString>(&textCall);
        std::optional<ServiceCall> bytesCall;
        const qint64 withBytes = heldWhileReading<QByteArray>(&bytesCall);
        QVERIFY(textCall && bytesCall);
        // The raw answer length, about 16 MB, is the margin the bytes reader must beat the text
        // reader by.
        const qsizetype size = bytesCall->responseBytes.size();
        QCOMPARE(int(bytesCall->failure), int(Failure::None));
        // A decoded text takes two bytes per character, about 32 MB here; if the bytes reader
        // holds close to nothing extra, 0 + 16 MB < 32 MB passes.
        QVERIFY2(withBytes + size < withText, qPrintable(QStringLiteral("%1 MB with the bytes, %2 MB with the text")
                                                             .arg(withBytes >> 20)
                                                             .arg(withText >> 20)));
        // The answer is all ASCII, so its text has one UTF-16 unit per byte and the same length.
        QCOMPARE(bytesCall->responseText().size(), size);
        // The closing x"} shows the whole answer was decoded, not a prefix.
        QVERIFY(bytesCall->responseText().endsWith(QStringLiteral("x\"}")));
    }

    // A call with no bytes and one with only whitespace both count as command successes; an HTML
    // body fails and marks the call Unreadable.
    void emptyBodyIsACommandSuccess()
    {
        ServiceCall call;
        QVERIFY(ServiceRequest::judgeCommand(call));
        call.responseBytes = " \r\n";
        QVERIFY(ServiceRequest::judgeCommand(call));
        call.responseBytes = "<html></html>";
        QVERIFY(!ServiceRequest::judgeCommand(call));
        QCOMPARE(int(call.failure), int(Failure::Unreadable));
    }

    // The trailing 1 scripts the delay for one answer only, so the first request of each pair
    // answers at 400 ms and after the second.
    void olderReadIsDroppedOlderCommandIsKept()
    {
        // The first of each pair answers after the second.
        m_sim->scriptFault(QStringLiteral("Probe"), SimFault::delay(400), 1);
        auto first = std::make_shared<ReadOutcome>();
        auto second = std::make_shared<ReadOutcome>();
        read(probe(), this, first);
        read(probe(), this, second);
        QTRY_COMPARE_WITH_TIMEOUT(second->calls, 1, 10000);
        // Waiting until nothing is in flight makes the zero below mean dropped, not still pending.
        QTRY_COMPARE_WITH_TIMEOUT(m_client->requestsInFlight(), 0, 10000);   // the first answer came too
        QCOMPARE(first->calls, 0);

        // Commands get the same reversed order, but each callback must still run.
        m_sim->scriptFault(QStringLiteral("Probe"), SimFault::delay(400), 1);
        int commands = 0;
        probe().command(this, [&](bool, const ServiceCall &) { ++commands; });
        probe().command(this, [&](bool, const ServiceCall &) { ++commands; });
        QTRY_COMPARE_WITH_TIMEOUT(commands, 2, 10000);
    }

    // Reads from different contexts, or with a different kind, do not make one another stale: all
    // three answer.
    void staleIsPerContextAndKind()
    {
        QObject otherScreen;
        auto here = std::make_shared<ReadOutcome>();
        auto there = std::make_shared<ReadOutcome>();
        auto otherKind = std::make_shared<ReadOutcome>();
        read(probe(), this, here);
        read(probe(), &otherScreen, there);
        read(probe().kind(QStringLiteral("other")), this, otherKind);
        QTRY_VERIFY_WITH_TIMEOUT(here->calls == 1 && there->calls == 1 && otherKind->calls == 1, 10000);

        auto invalidated = std::make_shared<ReadOutcome>();
        m_sim->scriptFault(QStringLiteral("Probe"), SimFault::delay(200), 1);
        read(probe(), this, invalidated);
        // Invalidating "Probe" for this context covers this read, which set no kind, so its later
        // answer is dropped.
        ServiceRequest::invalidate(this, QStringLiteral("Probe"));
        QTRY_COMPARE_WITH_TIMEOUT(m_client->requestsInFlight(), 0, 10000);
        QCOMPARE(invalidated->calls, 0);
    }

    // The read's context dies before its delayed answer arrives; the callback must not run, and
    // the shared outcome outlives the context to show it.
    void goneContextGetsNothing()
    {
        auto outcome = std::make_shared<ReadOutcome>();
        auto context = std::make_unique<QObject>();
        m_sim->scriptFault(QStringLiteral("Probe"), SimFault::delay(200), 1);
        read(probe(), context.get(), outcome);
        context.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_client->requestsInFlight(), 0, 10000);
        QCOMPARE(outcome->calls, 0);
    }

    // Four operations expect a leading slash after the root and the rest none; the expected
    // address is the root text followed by the path exactly.
    void operationAddresses_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::newRow("login") << "Login" << "Server/Mobileservice.asmx/Login";
        QTest::newRow("trace") << "GetDeviceTraceDataStr" << "Server/Mobileservice.asmx/GetDeviceTraceDataStr";
        QTest::newRow("speed cameras") << "SearchEDOGData" << "Server/Mobileservice.asmx/SearchEDOGData";
        QTest::newRow("token") << "SaveAppleToken" << "/Server/Mobileservice.asmx/SaveAppleToken";
        QTest::newRow("fence") << "SheFang" << "/Server/Mobileservice.asmx/SheFang";
        QTest::newRow("command") << "KVD008SetCenter" << "/Server/Mobileservice.asmx/KVD008SetCenter";
        QTest::newRow("speed camera delete") << "DeleteEDOGData" << "/Server/Mobileservice.asmx/DeleteEDOGData";
        QTest::newRow("speed camera report") << "SaveEDOGData1" << "Server/Mobileservice.asmx/SaveEDOGData1";
        QTest::newRow("device list") << "GetDeviceList" << "Server/Mobileservice.asmx/GetDeviceList";
    }

    void operationAddresses()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QCOMPARE(ServiceRequest::operationURL(operation, *m_client), m_sim->root().toString() + path);
    }

    // The client is set to Form, yet the body sent is JSON, and the client's own setting is left
    // as it was.
    void bodyIsJsonWhateverTheClientSays()
    {
        m_client->setBodyEncoding(ServiceClient::Form);
        QCOMPARE(readNow(probe()).failure, Failure::None);
        // The last recorded request for Probe is the one this read sent.
        const RecordedRequest sent = m_sim->requestsFor(QStringLiteral("Probe")).constLast();
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(sent.json.toObject(), QJsonObject({{QStringLiteral("n"), 1}}));
        QCOMPARE(m_client->bodyEncoding(), int(ServiceClient::Form));
    }
};

VG_TEST(ServiceRequestTest)
#include "ServiceRequestTest.moc"
