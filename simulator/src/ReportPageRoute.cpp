/*
 * Serves the web report page. install registers page for kPath, and page reads language, UserName,
 * Password and Key from the query string, checks them against the simulator's access key and demo
 * data, and builds a small HTML document. Labels come from one of two wording tables. A refused
 * check gives a 403 page whose message has the id "error". A passed check gives a 200 table whose
 * value cells carry the ids account, name, devices, expired and balance. Both answers pass through
 * html.
 */
#include "ReportPageRoute.h"

#include "RecordedRequest.h"
#include "ServiceSimulator.h"

#include <QLocale>
#include <QUrlQuery>

namespace {

// Labels for one language; each member points at a UTF-8 literal that lives for the whole run.
struct Wording
{
    const char *title;
    const char *account;
    const char *name;
    const char *devices;
    const char *expired;
    const char *balance;
    const char *refused;
};

const Wording kEnglish{"Report", "Account", "Name", "Devices", "Expired devices", "Balance",
                       "The report cannot be shown: the login is not valid."};
const Wording kChinese{"报表", "账号", "名称", "设备总数", "过期设备数", "余额", "无法显示报表：登录信息无效。"};

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Builds a full page. Only language and title are escaped here; body goes in as given, so callers
// must escape any text they put into it.
QString document(const QString &language, const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>%2</title>"
                          "<style>body{font-family:sans-serif;margin:16px;color:#333}"
                          "table{border-collapse:collapse;width:100%}td{padding:6px 4px;border-bottom:1px solid #ddd}"
                          "td.value{text-align:right}</style></head><body>%3</body></html>")
        .arg(escaped(language), escaped(title), body);
}

// The label and id go in unescaped, so they must be fixed texts without markup; only value is
// escaped.
QString row(const char *label, const QString &value, const QString &id)
{
    return QStringLiteral("<tr><td>%1</td><td class=\"value\" id=\"%2\">%3</td></tr>")
        .arg(QString::fromUtf8(label), id, escaped(value));
}

// Both the refusal and the report go through here, so neither is ever cached.
SimAnswer html(int status, const QString &text)
{
    SimAnswer answer = SimAnswer::text(status, "text/html; charset=utf-8", text.toUtf8());
    answer.headers.append({QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")});
    return answer;
}

} // namespace

namespace ReportPageRoute {

void install(ServiceSimulator &simulator)
{
    // The lambda holds the simulator by reference, so the simulator must outlive the route it
    // stores.
    simulator.addRoute(QString::fromLatin1(kPath),
                       [&simulator](const RecordedRequest &request) { return page(simulator, request); });
}

SimAnswer page(ServiceSimulator &simulator, const RecordedRequest &request)
{
    // "+" stays a plus: the page's own client percent-encodes blanks.
    const QUrlQuery query(request.query);
    // A missing item gives an empty string, which then fails the key, account or password check.
    const auto value = [&query](const char *name) {
        return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
    };
    const QString language = value("language");
    // The comparison is case-sensitive: only "en-us" gives English, while "en-US", an absent
    // language or any other value gives the Chinese wording.
    const Wording &words = language == QLatin1String("en-us") ? kEnglish : kChinese;
    const QString userName = value("UserName");

    const std::optional<DemoData::Account> account = simulator.data().account(userName);
    // The checks short-circuit in order: a wrong key refuses before any account lookup is used,
    // and the password is checked only for a known user name.
    if (value("Key") != simulator.accessKey() || !account
        || !simulator.data().checkPassword(userName, value("Password"))) {
        return html(403, document(language, QString::fromUtf8(words.title),
                                  QStringLiteral("<h1>%1</h1><p id=\"error\">%2</p>")
                                      .arg(QString::fromUtf8(words.title), QString::fromUtf8(words.refused))));
    }

    // The balance uses the C locale with two decimals, so Mo = 12.5 shows as "12.50" whatever the
    // machine's locale; the counts are plain integers.
    const QString body =
        QStringLiteral("<h1>%1</h1><table>").arg(QString::fromUtf8(words.title))
        + row(words.account, account->LoginName, QStringLiteral("account"))
        + row(words.name, account->UserName, QStringLiteral("name"))
        + row(words.devices, QString::number(account->AllDeviceCount), QStringLiteral("devices"))
        + row(words.expired, QString::number(account->OverDateDevice), QStringLiteral("expired"))
        + row(words.balance, QLocale::c().toString(account->Mo, 'f', 2), QStringLiteral("balance"))
        + QStringLiteral("</table>");
    // The title joins the wording title and the account's user name, e.g. "Report - Alice";
    // document escapes the whole title.
    return html(200, document(language, QString::fromUtf8(words.title) + QStringLiteral(" - ") + account->UserName,
                              body));
}

} // namespace ReportPageRoute
