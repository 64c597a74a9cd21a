#pragma once

#include <QString>
#include <QStringList>

// Every key of the settings store. The texts are the stored keys and must not change.
namespace SettingsKeys {

inline const QString kNotificationSwitch = QStringLiteral("notification_switch"); // "1"/"0", push wanted
inline const QString kDeviceToken = QStringLiteral("DeviceToken");                // push token, plain hex
inline const QString kCookie = QStringLiteral("kCookie");                         // session cookie (secret)
inline const QString kAutoLogin = QStringLiteral("kAutoLogin");                   // "1"/"0"
inline const QString kRememberPWD = QStringLiteral("kRememberPWD");               // "1"/"0"
inline const QString kLoginName = QStringLiteral("kLoginName");                   // remembered login name
inline const QString kPassword2 = QStringLiteral("kPassword2");                   // remembered password (secret)
inline const QString kLoginName2 = QStringLiteral("kLoginName2");                 // login name in use
inline const QString kPassword = QStringLiteral("kPassword");                     // password in use (secret)
inline const QString kLastSerialNumber = QStringLiteral("kLastSerialNumber");     // last chosen device
inline const QString kPlayerSpeed = QStringLiteral("PlayerSpeed");                // replay speed, "%g"
inline const QString kAppleLanguages = QStringLiteral("AppleLanguages");          // preferred languages

// Replay window of one device, "MM/dd/yyyy HH:mm:ss".
inline QString startTimeKey(const QString &serialNumber) { return QStringLiteral("kStartTime_") + serialNumber; }
inline QString endTimeKey(const QString &serialNumber) { return QStringLiteral("kEndTime_") + serialNumber; }

// Keys whose values are kept in the secret store, never in the settings file.
inline QStringList secretKeys() { return {kPassword, kPassword2, kCookie}; }
inline bool isSecret(const QString &key) { return key == kCookie || key == kPassword || key == kPassword2; }

} // namespace SettingsKeys
