#include "Logout.h"

#include "DBManager.h"
#include "DeviceScreensLogging.h"
#include "DeviceTokenUpload.h"
#include "HelperSettings.h"
#include "Screen.h"
#include "ServiceClient.h"
#include "SessionEpoch.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "Singleton.h"
#include "UsersVC.h"

namespace Logout {

void run(Screen *mainInterface)
{
    // A relogin or message fetch still on its way then finds its session gone and changes nothing.
    SessionEpoch::end();
    DeviceTokenUpload::uploadDeviceToken(std::nullopt);
    Helper::saveSettingValue(QString(), SettingsKeys::kCookie);
    Helper::saveSettingValue(QStringLiteral("0"), SettingsKeys::kAutoLogin);
    // The relogin credential goes with the session; the remembered password stays for the form.
    if (!SettingsStore::instance().remove(SettingsKeys::kPassword))
        qCWarning(lcHome) << "the session password could not be removed";
    UsersVC::clearSessionHeaders(ServiceClient::sharedClient());
    Singleton::shared().setLastSerialnumber(QString());
    if (!DBManager::deleteAllMobileDevice())
        qCWarning(lcHome) << "the stored current device could not be deleted";
    if (mainInterface)
        mainInterface->dismissViewControllerAnimated(true);
}

} // namespace Logout
