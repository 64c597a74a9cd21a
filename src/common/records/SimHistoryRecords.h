#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

// The query of "SearchEUnicomHistory": one SIM card's bills, page by page. Each sender builds the "opt"
// object from these four fields ("PhoneNum", "RepId", "PageIndex", "PageSize").
struct MobileCartHistoreSearchOpt
{
    QJsonValue phoneNum;                  // the card's phone number; set by the sender
    QJsonValue repID = QString();
    int pageIndex = 1;                    // counted from 1
    int pageSize = 10;

    static MobileCartHistoreSearchOpt init() { return {}; }

    bool operator==(const MobileCartHistoreSearchOpt &) const = default;
};

// One bill and balance record of a SIM card, a row of "SearchEUnicomHistory".
struct MobileCartHistore
{
    QJsonValue guid;
    QJsonValue reportID;
    QJsonValue cTime;                     // the service's text, never converted to a date
    QJsonValue cPhoneNum;
    QJsonValue cState;
    QJsonValue cProductName;
    std::optional<QDateTime> cOpenTime;
    QJsonValue fBill;
    QJsonValue fMonthLyrent;
    QJsonValue fSound;
    QJsonValue fSMS;
    QJsonValue fGPRS;
    QJsonValue fOverGPRS;
    QJsonValue fArrearage;                // total arrears
    QJsonValue fBalance;                  // total balance; the home screen shows the first record's
    std::optional<QDateTime> updateTime;

    bool operator==(const MobileCartHistore &) const = default;
};

// One SIM card. The device record carries one; nothing fills it.
struct MobileCart
{
    QJsonValue telNo;
    QJsonValue money;
    std::optional<QDateTime> lastUpdateTime;

    bool operator==(const MobileCart &) const = default;
};
