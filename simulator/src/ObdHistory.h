#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The generated OBD past of one device: drives, their days and the latest reading. The serial number
// seeds it, so every start of the simulator gives the same history relative to its anchor time.
class ObdHistory
{
public:
    struct Drive
    {
        qint64 startMs = 0;
        qint64 endMs = 0;
        double startLat = 0, startLng = 0, endLat = 0, endLng = 0;
        QString startAddress, endAddress;
        int startMileage = 0;   // km counter at the start
        int km = 0;
        int fuelMl = 0;         // thousandths of a litre
    };
    struct Day
    {
        qint64 startMs = 0;     // local midnight
        int km = 0;
        int fuelMl = 0;
    };

    static constexpr int kDays = 45;

    // anchorMs: "now" of the history; every drive ends before it.
    ObdHistory(const QString &serialNumber, double lat, double lng, qint64 anchorMs);

    const QString &serialNumber() const { return m_serialNumber; }
    const QList<Drive> &drives() const { return m_drives; }   // newest first
    const QList<Day> &days() const { return m_days; }         // oldest first, every day of the period
    int mileage() const { return m_mileage; }                 // km counter now

    // The 67 texts "V001" to "V067" of the latest reading and of a drive's start and end.
    QJsonObject currentReading() const;
    QJsonObject startReading(const Drive &drive) const;
    QJsonObject endReading(const Drive &drive) const;

    struct Item
    {
        int value;   // n of "V" + n
        const char *name;
        const char *unit;
    };
    // The items of the vehicle examination, each tied to one value of the reading.
    static const QList<Item> &examinationItems();

private:
    struct Levels
    {
        int mileage = 0;
        int fuelMl = 0;
        int speed = 0;
        int rpm = 0;
        int coolant = 0;
        QString voltage;
        QString fuelUsed;
        bool doorOpen[4] = {false, false, false, false};
    };
    QJsonObject reading(const Levels &levels) const;

    QString m_serialNumber;
    quint32 m_seed = 0;
    QList<Drive> m_drives;
    QList<Day> m_days;
    int m_mileage = 0;
};
