#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

// The session lives in the "Cookie" header the callers set; Qt's jar must neither keep nor add cookies.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};
