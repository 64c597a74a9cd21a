/*
 * Answers "SearchEUnicomHistory" with made-up SIM bills drawn from a seed of the device's phone
 * number, so a phone always gets the same figures for a month. searchHistory looks the phone up
 * among the devices the login may see and builds kMonths bills counting back from the simulator's
 * anchor day. When "RepId" is given, it keeps only the bill with that ReportId. It then pages what
 * is left through ReportQuery, and an unknown phone gives an empty page.
 */
#include "SimHistoryOperations.h"

#include "AspNetJson.h"
#include "DemoPictures.h"
#include "ReportQuery.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

namespace {
// One bill per month, the newest (index 0) for the month of the anchor.
QJsonObject bill(const ReportQuery::Device &device, const QDate &anchorDay, int monthsBack)
{
    const quint32 seed = DemoPictures::seedOf(device.phone);
    // First day of the month, counted back: anchor 2024-03-17 with monthsBack 2 gives 2024-01-01,
    // charged at 09:00 that day.
    const QDate month = QDate(anchorDay.year(), anchorDay.month(), 1).addMonths(-monthsBack);
    const QDateTime charged = month.startOfDay().addSecs(9 * 3600);
    // The opening date is fixed per phone: the seed picks a month 1–12 and a day 1–28 in 2012, so
    // every pick is a valid date.
    const QDateTime opened = QDate(2012, 1 + int(seed % 12), 1 + int((seed >> 4) % 28)).startOfDay();
    // Adding year*12+month gives each month its own, still repeatable usage: sound comes out
    // 0.0–4.9 and SMS 0.0–2.9, in steps of 0.1.
    const quint32 monthSeed = seed + quint32(month.year() * 12 + month.month());

    const double monthlyRent = 10.0;
    const double sound = (monthSeed % 50) / 10.0;
    const double sms = ((monthSeed >> 3) % 30) / 10.0;
    const double gprs = 5.0;
    // Over-quota data is charged only in months whose seed is a multiple of 5, and then comes to
    // 0.0–3.9.
    const double overGprs = monthSeed % 5 == 0 ? ((monthSeed >> 5) % 40) / 10.0 : 0.0;
    const double total = monthlyRent + sound + sms + gprs + overGprs;
    // Each month's top-up keeps the balance above zero; it falls towards the newest bill.
    const double balance = 20.0 + monthsBack * 3.5 + (seed % 100) / 10.0;

    return QJsonObject{
        {QStringLiteral("_id"), ReportQuery::objectId(seed, quint64(charged.toMSecsSinceEpoch()))},
        {QStringLiteral("ReportId"), QStringLiteral("R%1").arg(month.toString(QStringLiteral("yyyyMM")))},
        {QStringLiteral("C_time"), QLocale::c().toString(charged, QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {QStringLiteral("C_PhoneNum"), device.phone},
        {QStringLiteral("C_State"), QStringLiteral("Normal")},
        {QStringLiteral("C_ProductName"), QStringLiteral("IoT data plan 30 MB")},
        {QStringLiteral("C_OpenTime"), AspNetJson::date(opened.toMSecsSinceEpoch())},
        {QStringLiteral("F_bill"), total},
        {QStringLiteral("F_Monthlyrent"), monthlyRent},
        {QStringLiteral("F_Sound"), sound},
        {QStringLiteral("F_SMS"), sms},
        {QStringLiteral("F_GPRS"), gprs},
        {QStringLiteral("F_OverGPRS"), overGprs},
        {QStringLiteral("F_Arrearage"), 0},
        {QStringLiteral("F_Balance"), balance},
        {QStringLiteral("UpdateTime"), AspNetJson::date(charged.addDays(1).toMSecsSinceEpoch())},
    };
}

QJsonValue searchHistory(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    const QJsonObject opt = call.body().value(QLatin1String("opt")).toObject();
    const QString phone = AspNetJson::toText(opt.value(QLatin1String("PhoneNum"))).trimmed();
    const std::optional<ReportQuery::Device> device = ReportQuery::deviceByPhone(simulator, call.loginName, phone);
    // A phone the login can't see, or that is unknown, gets an empty page with a count of 0.
    if (!device)
        return ReportQuery::page(0, {});

    const QString report = AspNetJson::toText(opt.value(QLatin1String("RepId"))).trimmed();
    // Bills count back from the simulator's anchor time, not the wall clock.
    const QDate anchorDay = QDateTime::fromMSecsSinceEpoch(simulator.anchorMs()).date();
    QList<QJsonObject> bills;
    for (int back = 0; back < SimHistoryOperations::kMonths; ++back) {
        QJsonObject row = bill(*device, anchorDay, back);
        if (report.isEmpty() || row.value(QLatin1String("ReportId")).toString() == report)
            bills.append(row);
    }
    const ReportQuery::Window window =
        ReportQuery::window(opt.value(QLatin1String("PageIndex")), opt.value(QLatin1String("PageSize")), bills.size());
    QJsonArray rows;
    for (qsizetype i = window.first; i < window.first + window.count; ++i)
        rows.append(bills.at(i));
    return ReportQuery::page(bills.size(), rows);
}
} // namespace

void SimHistoryOperations::install(ServiceSimulator &simulator)
{
    // The handler holds simulator by reference, so it may only run while that simulator exists.
    simulator.addOperation(QStringLiteral("SearchEUnicomHistory"),
                           [&simulator](const ServiceSimulator::Call &call) { return searchHistory(simulator, call); });
}
