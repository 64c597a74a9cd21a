/*
 * Builds the web engine's flags so that a root process adds the no-sandbox switch exactly once,
 * and writes them back to the environment only when they change.
 */
#include "WebEngineSandbox.h"

#include <QList>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWeb, "vg.web", QtInfoMsg)

namespace {

constexpr char kVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
const QByteArray kNoSandbox = QByteArrayLiteral("--no-sandbox");

} // namespace

namespace WebEngineSandbox {

QByteArray flags(uid_t userId, const QByteArray &given)
{
    // The text is simplified and split on spaces, so the switch is found only as a whole word:
    // "--foo  --no-sandbox" is returned unchanged.
    if (userId != 0 || given.simplified().split(' ').contains(kNoSandbox))
        return given;
    return given.trimmed().isEmpty() ? kNoSandbox : given + ' ' + kNoSandbox;
}

void apply(uid_t userId)
{
    const QByteArray given = qgetenv(kVariable);
    const QByteArray wanted = flags(userId, given);
    if (wanted == given)
        return;
    qputenv(kVariable, wanted);
    qCWarning(lcWeb, "running as root: the web engine cannot start its sandbox there, so web pages run without it");
}

} // namespace WebEngineSandbox
