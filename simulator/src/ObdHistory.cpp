/*
 * Generates a repeatable driving past for one device and turns it into OBD readings. The
 * constructor walks the period oldest day first with a generator seeded from the serial number,
 * makes zero to two drives a day, and keeps only drives that end before the anchor; each kept
 * drive adds its km and fuel to its day and to the km counter. The three reading methods fill a
 * Levels record in their own way and pass it to reading(), which lays it over seed-derived filler
 * values.
 */
#include "ObdHistory.h"

#include "DemoPictures.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {
// One minute in milliseconds, the unit of every offset added to a clock below.
constexpr qint64 kMinute = 60 * 1000;

const char *const kStreets[] = {
    "Harbour Road", "Lotus Avenue", "Riverside Drive", "Garden Street", "Science Park Road",
    "Market Lane", "Station Square", "North Ring Road", "Hill View Road", "Binhe Boulevard",
};

// House number 1 to 300 on one of the ten streets, drawn from the caller's generator so the
// sequence stays repeatable.
QString address(QRandomGenerator &random)
{
    const int street = int(random.bounded(int(std::size(kStreets))));
    return QStringLiteral("No. %1 %2").arg(1 + random.bounded(300)).arg(QLatin1String(kStreets[street]));
}
} // namespace

ObdHistory::ObdHistory(const QString &serialNumber, double lat, double lng, qint64 anchorMs)
    : m_serialNumber(serialNumber)
    , m_seed(DemoPictures::seedOf(serialNumber))
{
    QRandomGenerator random(m_seed);
    // Km counter before the period, 8000 to 47999; each kept drive raises it, so it ends as the
    // mileage now.
    int counter = 8000 + int(random.bounded(40000));
    const QDate today = QDateTime::fromMSecsSinceEpoch(anchorMs).date();
    double hereLat = lat;
    double hereLng = lng;

    // Counting back from kDays - 1 to 0 appends days oldest first; back = 0 is the anchor's own
    // local day.
    for (int back = kDays - 1; back >= 0; --back) {
        Day day;
        day.startMs = today.addDays(-back).startOfDay().toMSecsSinceEpoch();
        // bounded(3) gives 0, 1 or 2 drives.
        const int drivesToday = int(random.bounded(3));
        // The first drive starts between 07:00 and 08:29 local time.
        qint64 clock = day.startMs + (7 * 60 + random.bounded(90)) * kMinute;
        for (int i = 0; i < drivesToday; ++i) {
            Drive drive;
            drive.startMs = clock;
            // Drives last 10 to 89 minutes and cover 3 to 57 km at 65 to 109 ml per km; for
            // example 20 km at 80 ml gives 1600 ml.
            drive.endMs = clock + (10 + random.bounded(80)) * kMinute;
            drive.km = 3 + int(random.bounded(55));
            drive.fuelMl = drive.km * (65 + int(random.bounded(45)));
            drive.startMileage = counter;
            drive.startLat = hereLat;
            drive.startLng = hereLng;
            drive.startAddress = address(random);
            // Back and forth around the device's home, so the drives stay in one city.
            hereLat = lat + (random.bounded(2000) - 1000) / 20000.0;
            // Each offset lies between -0.05 and 0.04995 degrees: (0 - 1000) / 20000 to (1999 -
            // 1000) / 20000.
            hereLng = lng + (random.bounded(2000) - 1000) / 20000.0;
            drive.endLat = hereLat;
            drive.endLng = hereLng;
            drive.endAddress = address(random);
            // The next drive starts 2 to about 8 hours after this one ends.
            clock = drive.endMs + (120 + random.bounded(360)) * kMinute;
            // A drive ending at or after the anchor is dropped, but all its random draws are
            // already made, so the drives before it come out the same whatever time of day the
            // anchor has.
            if (drive.endMs >= anchorMs)
                continue;
            counter += drive.km;
            day.km += drive.km;
            day.fuelMl += drive.fuelMl;
            // Days run oldest first, so prepending leaves m_drives newest first.
            m_drives.prepend(drive);
        }
        m_days.append(day);
    }
    m_mileage = counter;
}

// Every member from "V001" to "V067" is present as text; only the slots set from levels carry
// meaning.
QJsonObject ObdHistory::reading(const Levels &levels) const
{
    QJsonObject values;
    // Filler: (seed >> (n % 20)) % 97 + n, so Vn lies between n and n + 96.
    for (int n = 1; n <= 67; ++n) {
        // Values nobody interprets: small numbers that differ from device to device.
        values.insert(QStringLiteral("V%1").arg(n, 3, 10, QLatin1Char('0')),
                      QString::number((m_seed >> (n % 20)) % 97 + n));
    }
    // Same three-digit naming as the filler, so set(41, ...) overwrites "V041".
    auto set = [&values](int n, const QString &text) {
        values.insert(QStringLiteral("V%1").arg(n, 3, 10, QLatin1Char('0')), text);
    };
    // The four doors go to V008 to V011.
    for (int door = 0; door < 4; ++door)
        set(8 + door, levels.doorOpen[door] ? QStringLiteral("1") : QStringLiteral("0"));
    set(41, QString::number(levels.mileage));
    set(45, QString::number(levels.fuelMl));
    set(46, QString::number(levels.coolant));
    set(49, levels.voltage);
    set(54, QString::number(levels.speed));
    set(55, QString::number(levels.rpm));
    set(56, levels.fuelUsed);
    return values;
}

QJsonObject ObdHistory::currentReading() const
{
    // fuelMl is the newest drive's fuel; speed comes out 30 to 119, rpm 1200 to 4199 and coolant
    // 82 to 93.
    Levels levels;
    levels.mileage = m_mileage;
    levels.fuelMl = m_drives.isEmpty() ? 0 : m_drives.constFirst().fuelMl;
    levels.speed = 30 + int(m_seed % 90);
    levels.rpm = 1200 + int((m_seed >> 7) % 3000);
    levels.coolant = 82 + int((m_seed >> 3) % 12);
    // Voltage "13.0" to "13.9"; fuel used "20.0" to "49.9".
    levels.voltage = QStringLiteral("13.%1").arg((m_seed >> 5) % 10);
    levels.fuelUsed = QStringLiteral("%1.%2").arg(20 + (m_seed >> 11) % 30).arg((m_seed >> 2) % 10);
    // Only doors 0 and 3 can show open; doors 1 and 2 stay closed.
    levels.doorOpen[0] = m_seed % 2 == 1;
    levels.doorOpen[3] = (m_seed >> 1) % 3 == 0;
    return reading(levels);
}

QJsonObject ObdHistory::startReading(const Drive &drive) const
{
    // Speed, fuel and doors keep their zero defaults: a car standing with its engine just started.
    Levels levels;
    levels.mileage = drive.startMileage;
    levels.rpm = 800;
    levels.coolant = 40;
    levels.voltage = QStringLiteral("12.6");
    levels.fuelUsed = QStringLiteral("0");
    return reading(levels);
}

QJsonObject ObdHistory::endReading(const Drive &drive) const
{
    Levels levels;
    levels.mileage = drive.startMileage + drive.km;
    levels.fuelMl = drive.fuelMl;
    levels.rpm = 750;
    levels.coolant = 90;
    levels.voltage = QStringLiteral("13.9");
    // Fuel in litres with one decimal, for example 1600 ml gives "1.6".
    levels.fuelUsed = QString::number(drive.fuelMl / 1000.0, 'f', 1);
    return reading(levels);
}

const QList<ObdHistory::Item> &ObdHistory::examinationItems()
{
    // Built once on first call; items 12 to 17 point at slots reading() never sets, so they show
    // filler values.
    static const QList<Item> items{
        {55, "Engine speed", "rpm"},
        {54, "Vehicle speed", "km/h"},
        {46, "Coolant temperature", "°C"},
        {49, "Battery voltage", "V"},
        {41, "Mileage", "KM"},
        {56, "Fuel used", "L"},
        {12, "Engine load", "%"},
        {13, "Throttle position", "%"},
        {14, "Intake air temperature", "°C"},
        {15, "Intake manifold pressure", "kPa"},
        {16, "Fuel level", "%"},
        {17, "Fault codes", ""},
    };
    return items;
}
