#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// What the report operations share: paging of {"total", "rows"} answers and the date texts of requests.
class ServiceSimulator;

class ReportQuery
{
public:
    // A device as the report operations see it.
    struct Device
    {
        QString serialNumber;
        QString name;
        int typeId = 0;
        QString owner;       // login name of the account the device belongs to
        QString phone;       // the SIM card's number
        double lat = 0;      // plain pair of the last position
        double lng = 0;

        bool isObd() const { return typeId == 13 || typeId == 21; }
    };

    // The device with that serial number when the session's account may read it (its own devices and
    // those of the accounts below it).
    static std::optional<Device> device(ServiceSimulator &simulator, const QString &loginName,
                                        const QString &serialNumber);
    // The device whose SIM card has that number, under the same rule.
    static std::optional<Device> deviceByPhone(ServiceSimulator &simulator, const QString &loginName,
                                               const QString &phone);
    // The devices that belong to the account itself.
    static QList<Device> devicesOf(ServiceSimulator &simulator, const QString &owner);

    struct Window
    {
        qsizetype first = 0;
        qsizetype count = 0;
    };

    // Pages count from 1; an index of 0 or less asks for the first page (the alarm list of the security
    // settings sends 0). A page size of 0 or less gives every row.
    static Window window(const QJsonValue &pageIndex, const QJsonValue &pageSize, qsizetype rowCount);
    static QJsonObject page(qsizetype total, const QJsonArray &rows);

    // "MM/dd/yyyy HH:mm:ss" in the local time of the machine (the phone and the simulator share it) or a
    // service date text; none for null, absent, blank or unreadable values.
    static std::optional<QDateTime> requestTime(const QJsonValue &value);

    // A 24-digit hexadecimal identifier, as the service's "_id" members are.
    static QString objectId(quint32 high, quint64 low);

    // Start of the local day that holds the moment, as ms since 1970.
    static qint64 dayStart(qint64 msecsSinceEpoch);
};
