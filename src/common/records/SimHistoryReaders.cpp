/*
 * Reads a page of SIM card bill records from a "SearchEUnicomHistory" answer: ServiceAnswer::d
 * takes the member "d" and ServiceAnswer::page builds the page with a row reader that maps member
 * spellings onto MobileCartHistore fields through one shared RecordFields table.
 */
#include "SimHistoryReaders.h"

#include "ServiceAnswer.h"
#include "ServiceDates.h"

namespace SimHistoryFields {

// The table is built once, on first call, as a function-local static, and lives for the whole
// program; both dates go through Helper::getDateString, while "C_time" is kept as the service's
// value.
const RecordFields<MobileCartHistore> &mobileCartHistore()
{
    using R = MobileCartHistore;
    // "C_time" and "F_bill" have a lower-case second word; "F_Monthlyrent" a lower-case l.
    static const auto fields = RecordFields<R>()
                                   .text("_id", &R::guid)
                                   .text("ReportId", &R::reportID)
                                   .text("C_time", &R::cTime)
                                   .text("C_PhoneNum", &R::cPhoneNum)
                                   .text("C_State", &R::cState)
                                   .text("C_ProductName", &R::cProductName)
                                   .date("C_OpenTime", &R::cOpenTime, Helper::getDateString)
                                   .text("F_bill", &R::fBill)
                                   .text("F_Monthlyrent", &R::fMonthLyrent)
                                   .text("F_Sound", &R::fSound)
                                   .text("F_SMS", &R::fSMS)
                                   .text("F_GPRS", &R::fGPRS)
                                   .text("F_OverGPRS", &R::fOverGPRS)
                                   .text("F_Arrearage", &R::fArrearage)
                                   .text("F_Balance", &R::fBalance)
                                   .date("UpdateTime", &R::updateTime, Helper::getDateString);
    return fields;
}

} // namespace SimHistoryFields

namespace Tool {

std::optional<EasyUIDataGrid<MobileCartHistore>> readMobileCartHistoryFromJson(const QString &text)
{
    // Every row reuses the same static table, so reading a page builds no new field list.
    return ServiceAnswer::page<MobileCartHistore>(ServiceAnswer::d(text), [](const QJsonObject &row) {
        return SimHistoryFields::mobileCartHistore().read(row);
    });
}

} // namespace Tool
