// The tour's message screens: the dealer's conversation of the demo data and one alarm's detail.

#include "TourStages.h"

#include "MessageRecords.h"
#include "ReportRecords.h"
#include "ScreenTable.h"
#include "TourScreens.h"
#include "TourUi.h"

#include <QDateTime>

namespace TourStages {

QList<TourStage> messages(TourScreens &screens)
{
    return {
        // Texts, two pictures and a voice, once the list and its pictures have arrived.
        {QStringLiteral("messages-conversation.png"),
         [&screens] {
             UserMessageList row;
             row.from = QStringLiteral("dealer");
             row.msgType = 3;
             return screens.push(ScreenName::kMessageInfoVC, {{ScreenArg::kCurrentRelativeUser, QVariant::fromValue(row)}});
         },
         [&screens] {
             QWidget *conversation = screens.top(ScreenName::kMessageInfoVC);
             return TourUi::rowCount(TourUi::find(conversation, QStringLiteral("tableView"))) > 0 && TourUi::networkIdle();
         },
         20000},
        // One alarm of the current device, as the security screen opens it.
        {QStringLiteral("alarm-detail.png"),
         [&screens] {
             RepAlarmInfo alarm;
             alarm.alarmTypeStr = QStringLiteral("Vibration alarm");
             const std::optional<MobileDeviceAndLocation> device = TourScreens::current();
             alarm.serialNumber = device ? device->Serialnumber : QJsonValue(QStringLiteral("860000000020001"));
             alarm.gpsTime = QDateTime::currentDateTime().addSecs(-600);
             alarm.electricity = 80;
             alarm.signal = 100;
             alarm.lat = 22.5431;
             alarm.lng = 114.0579;
             return screens.push(ScreenName::kAlarmDetailInfoVC, {{ScreenArg::kAlarmInfo, QVariant::fromValue(alarm)}});
         },
         [&screens] { return TourUi::find(screens.top(ScreenName::kAlarmDetailInfoVC), QStringLiteral("AlarmDetailInfoCell")) != nullptr; },
         5000},
    };
}

} // namespace TourStages
