/*
 * Tests how Set-Cookie fields become the stored session cookie and the client's Cookie header.
 * SessionCookie::accept decides from the fields alone, capture applies an accepted cookie to both
 * the settings store and the client, and applyStored copies a stored cookie onto a client. The
 * table shows the first field must begin with "ASP.NET" or "asp.net" in that exact case, and
 * fields are joined with ", ". Any line feed, carriage return, NUL or tab refuses the whole set.
 */
#include "HelperSettings.h"
#include "ServiceClient.h"
#include "SessionCookie.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TestRegistry.h"

#include <QTest>

using Fields = QList<QByteArray>;

class SessionCookieTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // "ASP.NE" is refused and "ASP.NET" kept, so seven characters is the shortest field that
    // passes.
    void capture_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("kept");   // null: refused
        QTest::newRow("six characters") << Fields{"ASP.NE"} << QString();
        QTest::newRow("seven characters") << Fields{"ASP.NET"} << QStringLiteral("ASP.NET");
        QTest::newRow("mixed case refused") << Fields{"Asp.Net_SessionId=abc"} << QString();
        QTest::newRow("upper case") << Fields{"ASP.NET_SessionId=abc; path=/; HttpOnly"}
                                    << QStringLiteral("ASP.NET_SessionId=abc; path=/; HttpOnly");
        QTest::newRow("lower case") << Fields{"asp.net_sessionid=abc"} << QStringLiteral("asp.net_sessionid=abc");
        QTest::newRow("absent") << Fields{} << QString();
        QTest::newRow("two fields joined") << Fields{"ASP.NET_SessionId=abc; path=/", "lang=en; path=/"}
                                           << QStringLiteral("ASP.NET_SessionId=abc; path=/, lang=en; path=/");
        // Only the first field is checked, so a session cookie in second place does not rescue a
        // set that starts with another cookie.
        QTest::newRow("second field decides nothing") << Fields{"lang=en", "ASP.NET_SessionId=abc"} << QString();
        // A line feed kept in the value would start a new header line when the cookie is sent
        // back, so the whole set is refused.
        QTest::newRow("line feed refused") << Fields{"ASP.NET_SessionId=abc\nX-Injected: 1"} << QString();
        QTest::newRow("carriage return refused") << Fields{"ASP.NET_SessionId=abc\r"} << QString();
        // The explicit length of 21 keeps the embedded NUL; built from the literal alone the array
        // would end at it.
        QTest::newRow("NUL refused") << Fields{QByteArray("ASP.NET_SessionId=a\0b", 21)} << QString();
        QTest::newRow("tab refused") << Fields{"ASP.NET_SessionId=\tabc"} << QString();
    }
    void capture()
    {
        QFETCH(Fields, fields);
        QFETCH(QString, kept);
        // A null kept means accept must give nullopt rather than an empty string.
        QCOMPARE(SessionCookie::accept(fields), kept.isNull() ? std::nullopt : std::optional<QString>(kept));
    }

    // An accepted cookie is stored and becomes the header; a refused one changes neither.
    void applyToStoreAndClient()
    {
        // The store and the client both start with the old cookie, so a refused capture can be
        // seen to change neither.
        SettingsStore::reset();
        Helper::saveSettingValue(QStringLiteral("ASP.NET_SessionId=old"), SettingsKeys::kCookie);
        ServiceClient client;
        client.setHeader("Cookie", QStringLiteral("ASP.NET_SessionId=old"));

        ServiceCall refused;
        refused.responseHeaders.append(QNetworkReply::RawHeaderPair("Set-Cookie", "Asp.Net_SessionId=new"));
        QVERIFY(!SessionCookie::capture(refused, client));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kCookie), QStringLiteral("ASP.NET_SessionId=old"));
        QCOMPARE(client.header("Cookie"), QStringLiteral("ASP.NET_SessionId=old"));

        ServiceCall accepted;
        accepted.responseHeaders.append(QNetworkReply::RawHeaderPair("Set-Cookie", "ASP.NET_SessionId=new; path=/"));
        QVERIFY(SessionCookie::capture(accepted, client));
        // A new store reads only what was saved, so this shows capture persisted the cookie and
        // not just the old store's memory.
        SettingsStore::reset();
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kCookie), QStringLiteral("ASP.NET_SessionId=new; path=/"));
        QCOMPARE(client.header("Cookie"), QStringLiteral("ASP.NET_SessionId=new; path=/"));
    }

    // Qt hands repeated fields over joined with "\n"; they must come apart as fields, not as a line break.
    void qtJoinedFieldsAreSplit()
    {
        ServiceCall call;
        // The name is in lower case, yet headerFields("Set-Cookie") finds it.
        call.responseHeaders.append(QNetworkReply::RawHeaderPair("set-cookie", "ASP.NET_SessionId=abc\nlang=en"));
        QCOMPARE(SessionCookie::accept(call.headerFields("Set-Cookie")), QStringLiteral("ASP.NET_SessionId=abc, lang=en"));
    }

    // A stored empty cookie sets an empty Cookie header, while a removed key leaves the client
    // with no header at all.
    void storedCookieOrNone()
    {
        SettingsStore::reset();
        ServiceClient client;
        Helper::saveSettingValue(QString(), SettingsKeys::kCookie);
        SessionCookie::applyStored(client);
        QCOMPARE(client.header("Cookie"), QString());
        SettingsStore::instance().remove(SettingsKeys::kCookie);
        SessionCookie::applyStored(client);
        QCOMPARE(client.header("Cookie"), std::nullopt);
    }
};

VG_TEST(SessionCookieTest)
#include "SessionCookieTest.moc"
