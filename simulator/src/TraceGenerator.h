#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <functional>
#include <vector>

// One fix of a generated drive, plain pair.
struct TracePoint
{
    qint64 ms = 0;        // since the epoch
    double lat = 0;
    double lng = 0;
    double speed = 0;     // km/h
    int course = 0;       // degrees clockwise from north
    bool parked = false;  // in the parked part of the hour: the device sends nothing then
};

// A device's drive, as a function of time: a loop of city streets around its home, driven for 50 minutes
// of every hour (with stops at lights) and parked for the rest. Position depends on the moment alone, so
// overlapping windows, the live position and the replay all agree.
class TraceGenerator
{
public:
    static constexpr qint64 kStepMs = 5000;       // the device reports every 5 s while driving
    static constexpr qint64 kHourMs = 3600000;
    static constexpr int kDriveSteps = 600;       // 50 min of each hour

    TraceGenerator(quint64 seed, double homeLat, double homeLng);

    // The fix at the last report step at or before ms.
    TracePoint at(qint64 ms) const;
    // The last fix the device sent at or before ms: while parked, the one that ended the drive.
    TracePoint lastSent(qint64 ms) const;
    // Metres driven between two moments.
    double distanceMetres(qint64 fromMs, qint64 toMs) const;
    // The fixes sent in [startMs, endMs] (parked steps send nothing), thinned evenly to at most maxPoints.
    QList<TracePoint> points(qint64 startMs, qint64 endMs, int maxPoints) const;

    // The answer of "GetDeviceTraceDataStr": each fix as "<local time>,<speed>,<lat>,<lng>,<course>;" with the
    // display pair. utcOffsetAt gives the local zone's offset in seconds at a moment; it is asked once an hour.
    static QByteArray traceText(const QList<TracePoint> &points, const std::function<int(qint64)> &utcOffsetAt);

    double loopLengthMetres() const { return m_loopLength; }

private:
    struct Corner
    {
        double lat;
        double lng;
        double from;   // metres along the loop where the leg to the next corner starts
    };

    void buildLoop(double homeLat, double homeLng);
    void buildHour();
    qint64 stepOf(qint64 ms) const;   // floor((ms - phase) / step)
    TracePoint pointAtStep(qint64 step) const;
    double alongAtStep(qint64 step) const;   // metres driven since the epoch's hour, not wrapped

    quint64 m_seed;
    qint64 m_phaseMs = 0;                 // where this device's hour begins
    std::vector<Corner> m_loop;           // closed: the last leg returns to the first corner
    double m_loopLength = 0;
    std::vector<double> m_hourDistance;   // metres driven before each step of the hour; one more at the end
    std::vector<float> m_hourSpeed;       // km/h at each step of the hour
};
