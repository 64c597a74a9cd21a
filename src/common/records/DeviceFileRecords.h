#pragma once

#include <QDateTime>
#include <QJsonValue>

#include <optional>

// The KVD009 family's data files and samples. No answer of the service carries them, so nothing reads
// them yet.

// One data file of a device.
struct KVD009DataItem
{
    QJsonValue _id;
    QJsonValue serialNumber;
    QJsonValue fileName;
    QJsonValue fileLength;
    std::optional<QDateTime> createTime;

    bool operator==(const KVD009DataItem &) const = default;
};

// One entry of a device's file history; the time is "createdTime" here, unlike KVD009DataItem.
struct KVD009DataItemHistory
{
    QJsonValue _id;
    QJsonValue serialNumber;
    QJsonValue fileName;
    QJsonValue fileLength;
    QJsonValue fileIndex;
    QJsonValue fileIndexHistory;
    std::optional<QDateTime> createdTime;

    bool operator==(const KVD009DataItemHistory &) const = default;
};

// One sample of measurements: band powers of an electroencephalogram, attention and heart values,
// and eight raw channels. All numbers as they came, except positivity, a text.
struct KVD009Entity
{
    QJsonValue time;
    QJsonValue raw;
    QJsonValue eegPowerDelta;
    QJsonValue eegPowereta;               // spelt so
    QJsonValue eegPowerAlpha1;
    QJsonValue eegPowerAlpha2;
    QJsonValue eegPowerBeta1;
    QJsonValue eegPowerBeta2;
    QJsonValue eegPowerGamma1;
    QJsonValue eegPowerGamma2;
    QJsonValue attention;
    QJsonValue meditation;
    QJsonValue poorSignal;                // signal quality
    QJsonValue blinkStrength;
    QJsonValue mindWandering;
    QJsonValue heartAge;
    QJsonValue positivity;
    QJsonValue rawCh1;
    QJsonValue rawCh2;
    QJsonValue rawCh3;
    QJsonValue rawCh4;
    QJsonValue rawCh5;
    QJsonValue rawCh6;
    QJsonValue rawCh7;
    QJsonValue rawCh8;
    QJsonValue heartRate;
    QJsonValue rrInt;

    bool operator==(const KVD009Entity &) const = default;
};
