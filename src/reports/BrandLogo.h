#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The brand logos below "images/CarBrand/" on the service's host: a plain GET without the session, of
// bounded size and time, decoded into a picture.
namespace BrandLogo {

inline constexpr qint64 kMaxBytes = 2LL << 20;
inline constexpr int kDeadlineMs = 30'000;

// The logo's address: the service root, "images/CarBrand/" and name, as text. None when the text is no
// valid address (a blank, a control character, ".." or a name that leads off the service's host).
std::optional<QString> address(const QString &name);

// Fetches url and hands done the decoded picture, a null one when the fetch or the decoding failed. Only
// the newest fetch on context answers; none once context is gone.
void fetch(QObject *context, const QString &url, int deadlineMs, std::function<void(const QImage &logo)> done);

} // namespace BrandLogo
