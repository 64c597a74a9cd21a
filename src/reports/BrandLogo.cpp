/*
 * Builds brand logo addresses under images/CarBrand/ from the shared service client and fetches
 * them as pictures. address() accepts a name only when the result parses strictly, has the service
 * root's scheme, host and effective port, and has no ".." path segment. fetch() sends a
 * session-less GET bounded by kMaxBytes and the deadline, then decodes the body.
 */
#include "BrandLogo.h"

#include "ReportsLogging.h"
#include "ServiceClient.h"
#include "ServiceRequest.h"

#include <QUrl>

namespace BrandLogo {

namespace {

const QString kFolder = QStringLiteral("images/CarBrand/");

int portOf(const QUrl &url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

std::optional<QString> address(const QString &name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    for (const QChar c : name) {
        // Any control character, such as a line break, rejects the name before a URL is built.
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    const QString text = ServiceClient::sharedClient().operationURL(kFolder + name);
    const QUrl url(text, QUrl::StrictMode);
    const QUrl root(ServiceClient::sharedClient().serviceRoot());
    if (!url.isValid() || !root.isValid() || url.scheme().compare(root.scheme(), Qt::CaseInsensitive) != 0
        || url.host().compare(root.host(), Qt::CaseInsensitive) != 0 || portOf(url) != portOf(root))
        return std::nullopt;
    // A name that climbs out of the logo folder is no logo.
    if (url.path().split(QLatin1Char('/')).contains(QLatin1String("..")))
        return std::nullopt;
    return text;
}

void fetch(QObject *context, const QString &url, int deadlineMs, std::function<void(const QImage &)> done)
{
    ServiceRequest::address(url)
        .get()
        .session(ServiceRequest::Session::None)
        .maxBytes(kMaxBytes)
        .deadline(deadlineMs)
        .kind(QStringLiteral("brandLogo"))
        .fetch(context, [done = std::move(done)](const ServiceCall &call) {
            if (call.failure != ServiceCall::Failure::None) {
                qCDebug(lcReports) << "logo not loaded, status" << call.status << "kind" << int(call.failure);
                // Every failed call still answers done, with a null picture.
                done(QImage());
                return;
            }
            const QImage logo = QImage::fromData(call.responseBytes);
            // An undecodable body is passed on as the null picture that fromData returned.
            if (logo.isNull())
                qCDebug(lcReports) << "logo not decodable," << call.responseBytes.size() << "bytes";
            done(logo);
        });
}

} // namespace BrandLogo
