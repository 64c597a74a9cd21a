/*
 * Generates a device's drive as a pure function of time, a seed and a home position. The
 * constructor picks a per-device phase, builds a closed loop of grid-snapped corners (buildLoop)
 * and one hour's speed profile with its running distance (buildHour); nothing changes afterwards.
 * Queries turn a moment into a step index relative to the phase, turn the step into unwrapped
 * metres driven, wrap that onto the loop and interpolate between corners. All noise is drawn from
 * DemoGeo keyed by the seed plus a stream offset and an index, so repeated queries return
 * identical fixes. traceText formats fixes as the service's text.
 */
#include "TraceGenerator.h"

#include "DemoGeo.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

namespace {
// 3600000 / 5000 = 720 steps an hour: 600 driving, 120 parked.
constexpr int kHourSteps = int(TraceGenerator::kHourMs / TraceGenerator::kStepMs);
constexpr double kGridDegrees = 0.004;   // about 400 m: the street grid the loop keeps to

// Noise streams of one seed, apart from each other.
enum Stream : quint64 {
    kPhase = 1,
    kCorners = 100,
    kRadius = 200,
    kAngle = 300,
    kElbow = 400,
    kTarget = 1000,
    kFast = 2000,
    kCruise = 3000,
    kStop = 4000,
    kWobble = 5000,
    kJitter = 1'000'000,
};

// Rounds toward negative infinity, so floorDiv(-1, 5) is -1 where plain division gives 0; times
// before the phase then fall in the previous step.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Ceiling through the floor of the negation: ceilDiv(7, 5) = -floorDiv(-7, 5) = 2.
qint64 ceilDiv(qint64 a, qint64 b)
{
    return -floorDiv(-a, b);
}

double snap(double value)
{
    return std::round(value / kGridDegrees) * kGridDegrees;
}

// Writes exactly width digits, zero-padded, from the right; the value must be non-negative.
char *writeDigits(char *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

char *writeFixed(char *out, char *end, double value, int decimals)
{
    return std::to_chars(out, end, value, std::chars_format::fixed, decimals).ptr;
}

// "yyyy-MM-dd HH:mm:ss" of a local time in ms, without a time-zone database or the process locale.
char *writeLocalTime(char *out, qint64 localMs)
{
    using namespace std::chrono;
    // Days since the epoch, floored so a negative time falls on the previous day; the chrono
    // calendar turns the day count into year, month and day.
    const qint64 day = floorDiv(localMs, 86400000);
    const year_month_day date{sys_days{days{day}}};
    // Seconds into the day, 0 to 86399.
    const qint64 second = (localMs - day * 86400000) / 1000;
    out = writeDigits(out, int(date.year()), 4);
    *out++ = '-';
    out = writeDigits(out, int(unsigned(date.month())), 2);
    *out++ = '-';
    out = writeDigits(out, int(unsigned(date.day())), 2);
    *out++ = ' ';
    out = writeDigits(out, int(second / 3600), 2);
    *out++ = ':';
    out = writeDigits(out, int(second / 60 % 60), 2);
    *out++ = ':';
    return writeDigits(out, int(second % 60), 2);
}
} // namespace

TraceGenerator::TraceGenerator(quint64 seed, double homeLat, double homeLng)
    : m_seed(seed)
{
    // Phase is a whole number of steps, between 0 and 3595000 ms, so devices start their hours at
    // different moments.
    m_phaseMs = qint64(DemoGeo::mix(seed, kPhase) % kHourSteps) * kStepMs;
    buildLoop(homeLat, homeLng);
    buildHour();
}

void TraceGenerator::buildLoop(double homeLat, double homeLng)
{
    // Waypoints around home in angle order, joined by L-shaped legs along the grid.
    const int waypoints = 10 + int(DemoGeo::mix(m_seed, kCorners) % 4);
    const double perLat = DemoGeo::metresPerDegreeLat();
    const double perLng = DemoGeo::metresPerDegreeLng(homeLat);
    std::vector<std::pair<double, double>> turns;
    for (int i = 0; i < waypoints; ++i) {
        // Even spacing plus up to ±0.25 rad of noise per waypoint.
        const double angle = 2 * DemoGeo::kPi * i / waypoints + DemoGeo::between(m_seed, kAngle + i, -0.25, 0.25);
        // A radius of 2.5 to 9 km is turned into degrees per axis and snapped to the street grid.
        const double radius = DemoGeo::between(m_seed, kRadius + i, 2500, 9000);
        turns.emplace_back(snap(homeLat + radius * std::cos(angle) / perLat),
                           snap(homeLng + radius * std::sin(angle) / perLng));
    }
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < waypoints; ++i) {
        const auto &[lat, lng] = turns[i];
        const auto &[nextLat, nextLng] = turns[(i + 1) % waypoints];
        corners.emplace_back(lat, lng);
        // The elbow decides which axis the leg follows first: (lat, nextLng) moves east-west, then
        // north-south.
        if (DemoGeo::mix(m_seed, kElbow + i) & 1)
            corners.emplace_back(lat, nextLng);
        else
            corners.emplace_back(nextLat, lng);
    }

    m_loop.clear();
    double along = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto &[lat, lng] = corners[i];
        const auto &[nextLat, nextLng] = corners[(i + 1) % corners.size()];
        // Flat-earth distance using the home latitude's longitude scale.
        const double leg = std::hypot((nextLat - lat) * perLat, (nextLng - lng) * perLng);
        if (leg < 1.0)
            continue;   // an elbow on a straight line
        // from grows with each corner kept, which the upper_bound lookup in pointAtStep relies on.
        m_loop.push_back({lat, lng, along});
        along += leg;
    }
    // Includes the closing leg back to the first corner.
    m_loopLength = along;
}

void TraceGenerator::buildHour()
{
    // Steps never written stay at 0: the waits at lights and the parked tail.
    m_hourSpeed.assign(kHourSteps, 0.0f);
    int step = 0;
    // Each leg is a cruise of cruise steps followed by a stop, until the 600 driving steps are
    // used.
    for (quint64 leg = 0; step < kDriveSteps; ++leg) {
        double target = DemoGeo::between(m_seed, kTarget + leg, 25, 65);
        // About 15% of legs become expressway, drawing from the same kTarget stream with a higher
        // range.
        if (DemoGeo::unit(m_seed, kFast + leg) < 0.15)
            target = DemoGeo::between(m_seed, kTarget + leg, 70, 95);   // a stretch of expressway
        // 24 to 59 steps, i.e. 2 to just under 5 minutes.
        const int cruise = 24 + int(DemoGeo::mix(m_seed, kCruise + leg) % 36);
        for (int j = 0; j < cruise && step < kDriveSteps; ++j, ++step) {
            double speed = target + DemoGeo::between(m_seed, kWobble + step, -3, 3);
            // The first three steps run at 25%, 50% and 75% of speed; the last two at 2/3 and 1/3.
            if (j < 3)
                speed *= (j + 1) / 4.0;   // pulling away
            else if (j >= cruise - 2)
                speed *= (cruise - j) / 3.0;   // braking
            // A 3 km/h floor keeps every driving step distinguishable from a standstill.
            m_hourSpeed[step] = float(std::max(speed, 3.0));
        }
        step += 4 + int(DemoGeo::mix(m_seed, kStop + leg) % 6);   // waiting at a light: 20-45 s
    }

    // Running sum of metres: km/h ÷ 3.6 × 5 s, so 36 km/h adds 50 m per step. back() is the
    // distance of a whole hour.
    m_hourDistance.assign(kHourSteps + 1, 0.0);
    for (int k = 0; k < kHourSteps; ++k)
        m_hourDistance[k + 1] = m_hourDistance[k] + m_hourSpeed[k] / 3.6 * (kStepMs / 1000.0);
}

qint64 TraceGenerator::stepOf(qint64 ms) const
{
    return floorDiv(ms - m_phaseMs, kStepMs);
}

double TraceGenerator::alongAtStep(qint64 step) const
{
    const qint64 hour = floorDiv(step, kHourSteps);
    // Unwrapped: step 1450 is hour 2, index 10, giving 2 × hour distance + m_hourDistance[10].
    // Negative steps give negative distances.
    return double(hour) * m_hourDistance.back() + m_hourDistance[step - hour * kHourSteps];
}

TracePoint TraceGenerator::pointAtStep(qint64 step) const
{
    // Index within the hour, always 0..719, even for negative steps.
    const int k = int(step - floorDiv(step, kHourSteps) * kHourSteps);

    TracePoint point;
    // The step's own time, at or before the moment asked for.
    point.ms = m_phaseMs + step * kStepMs;
    point.speed = m_hourSpeed[k];
    point.parked = k >= kDriveSteps;

    // fmod keeps the sign of a negative distance, so it is moved back into [0, loop length).
    double along = std::fmod(alongAtStep(step), m_loopLength);
    if (along < 0)
        along += m_loopLength;
    // The first corner has from = 0 and along is not negative, so next is past the first element
    // and next − 1 is valid.
    const auto next = std::upper_bound(m_loop.cbegin(), m_loop.cend(), along,
                                       [](double value, const Corner &corner) { return value < corner.from; });
    const Corner &from = *(next - 1);
    // Past the last corner the position is on the closing leg, which ends at the loop length.
    const Corner &to = next == m_loop.cend() ? m_loop.front() : *next;
    const double legEnd = next == m_loop.cend() ? m_loopLength : next->from;
    const double t = (along - from.from) / (legEnd - from.from);

    const double perLat = DemoGeo::metresPerDegreeLat();
    const double perLng = DemoGeo::metresPerDegreeLng(from.lat);
    // A metre or two of GPS scatter; none while parked, so a parked device stands still.
    const double jitter = point.parked ? 0.0 : 1.5;
    point.lat = from.lat + (to.lat - from.lat) * t
                + DemoGeo::between(m_seed, kJitter + quint64(step) * 2, -jitter, jitter) / perLat;
    point.lng = from.lng + (to.lng - from.lng) * t
                + DemoGeo::between(m_seed, kJitter + quint64(step) * 2 + 1, -jitter, jitter) / perLng;
    // atan2(east, north) measures clockwise from north: due east gives 90, due west −90.
    const double bearing = std::atan2((to.lng - from.lng) * perLng, (to.lat - from.lat) * perLat) * 180 / DemoGeo::kPi;
    // Adding 360 before the modulo maps −90 to 270 and keeps the result in 0..359.
    point.course = (int(std::lround(bearing)) + 360) % 360;
    return point;
}

TracePoint TraceGenerator::at(qint64 ms) const
{
    return pointAtStep(stepOf(ms));
}

TracePoint TraceGenerator::lastSent(qint64 ms) const
{
    qint64 step = stepOf(ms);
    const qint64 k = step - floorDiv(step, kHourSteps) * kHourSteps;
    // A parked step is moved back to index 599 of the same hour: k = 650 moves back 51 steps.
    if (k >= kDriveSteps)
        step -= k - (kDriveSteps - 1);
    return pointAtStep(step);
}

double TraceGenerator::distanceMetres(qint64 fromMs, qint64 toMs) const
{
    // Both ends are unwrapped, so whole laps count; the result moves in 5-second steps and is 0
    // for an empty or reversed window.
    return toMs <= fromMs ? 0.0 : alongAtStep(stepOf(toMs)) - alongAtStep(stepOf(fromMs));
}

QList<TracePoint> TraceGenerator::points(qint64 startMs, qint64 endMs, int maxPoints) const
{
    QList<TracePoint> result;
    // Fewer than two corners leave no leg to follow.
    if (endMs < startMs || m_loop.size() < 2)
        return result;
    // First step at or after the start, last at or before the end.
    const qint64 first = ceilDiv(startMs - m_phaseMs, kStepMs);
    const qint64 last = stepOf(endMs);
    const qint64 steps = last - first + 1;
    // A maxPoints below 1 counts as 1. A two-hour window of 1440 steps with maxPoints 500 gives
    // stride 3.
    const qint64 stride = std::max<qint64>(1, ceilDiv(steps, std::max(1, maxPoints)));
    result.reserve(qsizetype(std::min<qint64>(steps / stride + 1, std::max(1, maxPoints))));
    for (qint64 step = first; step <= last; step += stride) {
        const qint64 k = step - floorDiv(step, kHourSteps) * kHourSteps;
        // Parked steps are dropped after thinning, so the result may hold fewer than maxPoints
        // fixes.
        if (k < kDriveSteps)
            result.append(pointAtStep(step));
    }
    return result;
}

QByteArray TraceGenerator::traceText(const QList<TracePoint> &points, const std::function<int(qint64)> &utcOffsetAt)
{
    // Zones change their offset on the hour: one look-up per hour keeps a window across a change right.
    qint64 hour = std::numeric_limits<qint64>::min();
    qint64 offsetMs = 0;
    QByteArray text;
    text.reserve(points.size() * 56);
    // 128 bytes per fix; end keeps the last 16 free for the separators written after each number.
    char entry[128];
    // Room left after each number for the separators that follow it.
    char *const end = entry + sizeof entry - 16;
    for (const TracePoint &point : points) {
        if (floorDiv(point.ms, kHourMs) != hour) {
            hour = floorDiv(point.ms, kHourMs);
            offsetMs = qint64(utcOffsetAt(hour * kHourMs + kHourMs / 2)) * 1000;   // clear of the change itself
        }
        // Local time is the UTC moment plus the zone offset.
        char *out = writeLocalTime(entry, point.ms + offsetMs);
        *out++ = ',';
        out = writeFixed(out, end, point.speed, 1);
        *out++ = ',';
        out = writeFixed(out, end, DemoGeo::offsetLat(point.lat), 6);
        *out++ = ',';
        out = writeFixed(out, end, DemoGeo::offsetLng(point.lng), 6);
        *out++ = ',';
        out = std::to_chars(out, end, point.course).ptr;
        *out++ = ';';
        // Only the written bytes are appended; no terminator is needed.
        text.append(entry, out - entry);
    }
    return text;
}
