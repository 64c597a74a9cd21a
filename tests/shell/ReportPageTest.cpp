/*
 * Tests the report page reached from the more-functions menu. Two data-driven tests call
 * MoreAppVC's static helpers directly: the language chosen from the preferred languages and the
 * percent-encoded report address. The other tests use ReportFixture, which sets the demo account's
 * password on the simulator, remembers a password setting, limits the menu to four entries and
 * opens the report row in a WebBrowserVC. They then inspect the simulator's recorded requests, the
 * page text read through JavaScript, the web view's private profile, the log capture and the
 * shared text. The fixture puts back the menu configuration and removes the remembered password
 * when it is destroyed.
 */
#include "DeviceScreensSession.h"
#include "MoreAppVC.h"
#include "PrivateWebView.h"
#include "ScreenHost.h"
#include "SettingsStore.h"
#include "TestRegistry.h"
#include "WebBrowserVC.h"
#include "WebEngineTestSupport.h"
#include "WebView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>
#include <optional>

namespace {

const QString kPassword = QStringLiteral("p&=#+ %w");
// web_report is third in the menu list the fixture sets, so row index 2 opens it.
constexpr int kReportRow = 2;
// The timeout is generous because the web engine's first load can be slow.
constexpr int kLoadTimeoutMs = 30000;

// The more-functions menu on a session of the demo user, whose password (remembered at login) holds
// every character that means something in an address.
struct ReportFixture
{
    // By default the remembered password matches the account; passing a different one makes the
    // page's login fail.
    explicit ReportFixture(const QString &rememberedPassword = kPassword)
        : savedConfig(Singleton::shared().plistDic())
    {
        // The demo account is copied, given the new password and written back, so the simulated
        // server checks against kPassword.
        DemoData::Account demo = *session.sim().data().account(QStringLiteral("demo"));
        demo.Password = kPassword;
        session.sim().data().setAccount(demo);
        Helper::saveSettingValue(rememberedPassword, SettingsKeys::kPassword2);
        // The whole configuration is replaced with a four-entry menu; the original, saved in the
        // initializer list, is put back by the destructor.
        Singleton::shared().setPlistDic(QJsonObject{
            {QStringLiteral("moreAppList"), QJsonArray{QStringLiteral("nearby_search"), QStringLiteral("route_planning"),
                                                       QStringLiteral("web_report"), QStringLiteral("product_manual")}}});
    }

    ~ReportFixture()
    {
        Singleton::shared().setPlistDic(savedConfig);
        SettingsStore::instance().remove(SettingsKeys::kPassword2);
    }

    // Opens the report page from the menu and waits until it has loaded.
    bool openReport()
    {
        more = new MoreAppVC;
        host.open(more);
        more->didSelectRow(kReportRow);
        // didSelectRow pushes the browser; if the top screen is anything else, the open fails
        // without waiting.
        browser = qobject_cast<WebBrowserVC *>(host.nav->topViewController());
        if (!browser)
            return false;
        QSignalSpy loaded(browser.data(), &WebBrowserVC::loadFinished);
        // Returns false when no load finishes within kLoadTimeoutMs.
        return loaded.wait(kLoadTimeoutMs);
    }

    QList<RecordedRequest> reportRequests() const
    {
        QList<RecordedRequest> found;
        // The const_cast lets this const method reach session.sim(); only requests whose path ends
        // in the report page are kept.
        for (const RecordedRequest &request : const_cast<ReportFixture *>(this)->session.sim().requests()) {
            if (request.path.endsWith(QLatin1String("Server/mobileweb/report.aspx")))
                found << request;
        }
        return found;
    }

    QString pageText(const QString &elementId)
    {
        // Shared with the callback, which may come after a timed-out wait.
        auto text = std::make_shared<std::optional<QString>>();
        // A missing element reads as an empty string instead of making the script fail.
        browser->webView()->runJavaScript(
            QStringLiteral("(document.getElementById('%1') || {}).textContent || ''").arg(elementId),
            [text](const QVariant &result) { *text = result.toString(); });
        if (!QTest::qWaitFor([text] { return text->has_value(); }, 10000))
            return QStringLiteral("<no answer>");
        return **text;
    }

    QJsonObject savedConfig;
    DeviceScreensSession session;
    ScreenHost host;
    // The QPointer members become null instead of dangling if the screens are deleted elsewhere.
    QPointer<MoreAppVC> more;
    QPointer<WebBrowserVC> browser;
};

} // namespace

class ReportPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theLanguageFollowsTheFirstPreferredLanguage_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("language");
        // Only the first entry counts, and only the bare code en maps to en-us; en-US, other
        // languages and an empty list all fall back to zh-cn.
        QTest::newRow("English") << QStringList{QStringLiteral("en"), QStringLiteral("zh-Hans")} << QStringLiteral("en-us");
        QTest::newRow("regional English") << QStringList{QStringLiteral("en-US"), QStringLiteral("en")}
                                          << QStringLiteral("zh-cn");
        QTest::newRow("Chinese") << QStringList{QStringLiteral("zh-Hans"), QStringLiteral("en")} << QStringLiteral("zh-cn");
        QTest::newRow("French") << QStringList{QStringLiteral("fr")} << QStringLiteral("zh-cn");
        QTest::newRow("none") << QStringList() << QStringLiteral("zh-cn");
    }

    void theLanguageFollowsTheFirstPreferredLanguage()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QString, language);
        QCOMPARE(MoreAppVC::reportLanguage(preferred), language);
    }

    void everyValueIsPercentEncoded_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("query");
        QTest::newRow("delimiters and blanks")
            << kPassword << QStringLiteral("language=en-us&UserName=d%C3%A9mo&Password=p%26%3D%23%2B%20%25w&Key=K%2B1");
        // An empty password still produces an empty Password item; the item is not dropped.
        QTest::newRow("not remembered") << QString() << QStringLiteral("language=en-us&UserName=d%C3%A9mo&Password=&Key=K%2B1");
    }

    void everyValueIsPercentEncoded()
    {
        QFETCH(QString, password);
        QFETCH(QString, query);
        const QUrl address = MoreAppVC::reportPageAddress(QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("en-us"),
                                                          QStringLiteral("démo"), password, QStringLiteral("K+1"));
        QVERIFY(address.isValid());
        QCOMPARE(address.path(), QStringLiteral("/Server/mobileweb/report.aspx"));
        QCOMPARE(address.query(QUrl::FullyEncoded), query);
        // Decoding the query returns the password unchanged, so the encoding loses nothing.
        QCOMPARE(QUrlQuery(address).queryItemValue(QStringLiteral("Password"), QUrl::FullyDecoded), password);
    }

    void thePasswordArrivesIntactAndNothingOfItIsLogged()
    {
        ReportFixture f;
        LogCapture log;
        QVERIFY(f.openReport());

        const QList<RecordedRequest> requests = f.reportRequests();
        // Exactly one GET of the report page is made.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.constFirst().method, QByteArray("GET"));
        const QUrlQuery query(requests.constFirst().query);
        // The simulated server decodes the password to exactly the characters set on the account.
        QCOMPARE(query.queryItemValue(QStringLiteral("Password"), QUrl::FullyDecoded), kPassword);
        QCOMPARE(query.queryItemValue(QStringLiteral("UserName"), QUrl::FullyDecoded), QStringLiteral("demo"));
        QCOMPARE(query.queryItemValue(QStringLiteral("Key"), QUrl::FullyDecoded),
                 QString::fromLatin1(ServiceSimulator::kDefaultAccessKey));
        QCOMPARE(f.pageText(QStringLiteral("account")), QStringLiteral("demo"));
        // The page title carries the account's display name, which shows the server accepted the
        // credentials.
        QVERIFY(f.browser->title().contains(QLatin1String("Demo User")));

        // The capture sees the app's debug output.
        static const QLoggingCategory probe("vg.probe");
        qCDebug(probe) << "probe line";
        // This proves the capture is live, so the empty results below mean nothing sensitive was
        // logged.
        QCOMPARE(log.linesWith(QStringLiteral("probe line")).size(), 1);

        const QString encodedQuery = f.browser->address().query(QUrl::FullyEncoded);
        // No captured line may contain the password, the access key, the page name or the full
        // encoded query.
        for (const QString &secret : {kPassword, QString::fromLatin1(ServiceSimulator::kDefaultAccessKey),
                                      QStringLiteral("report.aspx"), encodedQuery})
            QCOMPARE(log.linesWith(secret), QStringList());
    }

    void thePageLeavesNoCacheAndNoHistory()
    {
        ReportFixture f;
        QVERIFY(f.openReport());
        auto *view = qobject_cast<PrivateWebView *>(f.browser->webView()->engineView());
        QVERIFY(view);
        QWebEngineProfile *profile = view->privateProfile();
        // An off-the-record profile with no HTTP cache and no persistent cookies keeps nothing of
        // the page on disk.
        QVERIFY(profile->isOffTheRecord());
        QCOMPARE(profile->httpCacheType(), QWebEngineProfile::NoCache);
        QCOMPARE(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
        // The page must use that private profile and not the default one.
        QCOMPARE(view->page()->profile(), profile);
        // History may hold at most the report page itself, with nothing to go back to.
        QTRY_VERIFY(view->history()->count() <= 1);
        QVERIFY(!view->history()->canGoBack());
    }

    void aWrongPasswordShowsTheErrorPage()
    {
        // The remembered password differs from the account's, so the page shows its error element
        // and no account.
        ReportFixture f(QStringLiteral("not the password"));
        QVERIFY(f.openReport());
        QVERIFY(!f.pageText(QStringLiteral("error")).isEmpty());
        QCOMPARE(f.pageText(QStringLiteral("account")), QString());
    }

    void sharingHandsOnNoCredential()
    {
        ReportFixture f;
        QVERIFY(f.openReport());
        // For this page sharing is on and the progress indicator is off.
        QVERIFY(f.browser->sharingEnabled());
        QVERIFY(!f.browser->showsProgress());
        QPushButton *share = f.browser->shareItem();
        QVERIFY(share && share->isVisibleTo(f.browser));

        share->click();
        const QString shared = QGuiApplication::clipboard()->text();
        // The shared text is built from the loaded address by shareText.
        QCOMPARE(shared, WebBrowserVC::shareText(f.browser->address()));
        // The text ends at the language value, so the credential items that follow it in the
        // address are cut off.
        QVERIFY(shared.endsWith(QLatin1String("/Server/mobileweb/report.aspx?language=") + f.more->language()));
        // No item name, the user name, or the password's encoded & may survive in the shared text.
        for (const QString &credential : {QStringLiteral("UserName"), QStringLiteral("Password"), QStringLiteral("Key"),
                                          QStringLiteral("demo"), QStringLiteral("%26")})
            QVERIFY2(!shared.contains(credential), qPrintable(credential));
    }
};

VG_TEST(ReportPageTest)
#include "ReportPageTest.moc"
