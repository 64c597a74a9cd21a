/*
 * Checks NotificationCenter::defaultCenter, which hands each post under a name to the callbacks
 * registered for that name, together with the sender and the user info. The center is shared by
 * every test, so each observer is a local object whose subscription ends with it or through
 * removeObserver.
 */
#include "NotificationCenter.h"
#include "TestRegistry.h"

#include <QTest>
#include <QThread>

class NotificationCenterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deliversByNameWithSenderAndInfo()
    {
        QObject observer;
        QObject sender;
        QList<Notification> seen;
        NotificationCenter::defaultCenter().addObserver(QStringLiteral("notice_recover_from"), &observer,
                                                        [&](const Notification &n) { seen.append(n); });
        // A post under another name reaches no callback registered here, so only the second post
        // is seen.
        NotificationCenter::defaultCenter().post(QStringLiteral("other"));
        NotificationCenter::defaultCenter().post(QStringLiteral("notice_recover_from"), &sender,
                                                 {{QStringLiteral("k"), 1}});
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().sender.data(), &sender);
        QCOMPARE(seen.first().userInfo.value(QStringLiteral("k")).toInt(), 1);
    }

    void observerEndsWithItsContext()
    {
        int calls = 0;
        auto *observer = new QObject;
        NotificationCenter::defaultCenter().addObserver(QStringLiteral("n"), observer, [&](const Notification &) { ++calls; });
        NotificationCenter::defaultCenter().post(QStringLiteral("n"));
        // Deleting the context object ends its subscription, and the next post calls nothing.
        delete observer;
        NotificationCenter::defaultCenter().post(QStringLiteral("n"));
        QCOMPARE(calls, 1);

        QObject kept;
        const auto connection =
            NotificationCenter::defaultCenter().addObserver(QStringLiteral("n"), &kept, [&](const Notification &) { ++calls; });
        // addObserver returns a connection that ends the subscription while its context still
        // lives.
        NotificationCenter::defaultCenter().removeObserver(connection);
        NotificationCenter::defaultCenter().post(QStringLiteral("n"));
        QCOMPARE(calls, 1);
    }

    void postFromAnotherThreadArrivesOnTheMainThread()
    {
        QObject observer;
        QThread *deliveredOn = nullptr;
        NotificationCenter::defaultCenter().addObserver(QStringLiteral("threaded"), &observer,
                                                        [&](const Notification &) { deliveredOn = QThread::currentThread(); });
        // The post runs on a worker thread; delivery happens later on the test's own thread, so it
        // is awaited with QTRY after the worker ends.
        QThread *worker = QThread::create([] { NotificationCenter::defaultCenter().post(QStringLiteral("threaded")); });
        worker->start();
        worker->wait();
        delete worker;
        QTRY_VERIFY(deliveredOn);
        QCOMPARE(deliveredOn, QThread::currentThread());
    }
};

VG_TEST(NotificationCenterTest)
#include "NotificationCenterTest.moc"
