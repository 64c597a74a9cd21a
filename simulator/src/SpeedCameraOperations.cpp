/*
 * Serves the speed-camera search, save and delete operations from one in-memory store that the
 * three handlers share. The store seeds itself on first use with repeatable points near the home
 * positions of demo detectors, and keeps them newest first by creation time. Save inserts in that
 * order and search pages over it. Each operation checks the session account against the point's
 * account through mayRead, so a caller sees or changes only points of its own account or of
 * accounts below it.
 */
#include "SpeedCameraOperations.h"

#include "AspNetJson.h"
#include "DemoDevices.h"
#include "DemoGeo.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUuid>

#include <algorithm>
#include <array>
#include <memory>

namespace {
struct SpeedCamera
{
    QString id;
    QString name;        // serial number of the device that reported it
    QString loginName;   // account that reported it
    double lat = 0;      // plain pair
    double lng = 0;
    double angle = 0;
    int type = 1;
    double speed = 0;    // limit, km/h
    qint64 createMs = 0;
};

// Points seeded for the demo account's detector, then for the branch detectors in turn.
constexpr int kDemoPoints = 14;
constexpr int kBranchPoints = 40;

class SpeedCameraStore
{
public:
    explicit SpeedCameraStore(ServiceSimulator &simulator)
        : m_simulator(simulator)
    {
    }

    // Seeds on first access, so seeded times follow nowMs at the first request, not at install.
    QList<SpeedCamera> &points()
    {
        if (!m_seeded) {
            m_seeded = true;
            seed();
        }
        return m_points;
    }

    bool mayRead(const QString &session, const QString &account) const
    {
        // An empty session reads nothing; otherwise an account may read itself and any account the
        // data places below it.
        return !session.isEmpty() && (account == session || m_simulator.data().isBelow(account, session));
    }

    QJsonValue search(const ServiceSimulator::Call &call);
    QJsonValue save(const ServiceSimulator::Call &call);
    QJsonValue remove(const ServiceSimulator::Call &call);

private:
    void seed();

    ServiceSimulator &m_simulator;
    bool m_seeded = false;
    QList<SpeedCamera> m_points;   // newest first
};

// Reports from the demo account's OBD detector and from detectors across the dealer's branch.
void SpeedCameraStore::seed()
{
    // Types and limits cycle with n: n 9 takes index 1, a type 2 camera with a limit of 50.
    static constexpr std::array<int, 8> kTypes{1, 2, 1, 4, 5, 3, 1, 6};
    static constexpr std::array<int, 8> kLimits{60, 50, 80, 100, 100, 70, 40, 60};
    DemoDevices &devices = DemoDevices::of(m_simulator);
    QList<const DemoDevice *> reporters;
    const DemoDevice *demoReporter = nullptr;
    for (const DemoDevice &device : devices.all()) {
        // Only type 13 devices report here: the first demo one, and up to 12 from other accounts.
        if (device.DeviceTypeID != 13)
            continue;
        if (device.LoginName == QLatin1String("demo")) {
            if (!demoReporter)
                demoReporter = &device;
        } else if (reporters.size() < 12) {
            reporters.append(&device);
        }
    }

    // Now, rounded down to the minute: 125,999 ms becomes 120,000.
    const qint64 now = m_simulator.nowMs() / 60000 * 60000;
    // A fixed namespace, so the name-based id of a serial and n comes out the same on every run.
    const QUuid space(QStringLiteral("{5c3a2f61-8d4e-4b0a-9f1e-2a7c6d9e0b13}"));
    auto add = [&](const DemoDevice &reporter, int n) {
        const quint64 s = DemoGeo::mix(reporter.seed, 7000 + quint64(n));
        SpeedCamera camera;
        camera.id = QUuid::createUuidV5(space, QStringLiteral("%1/%2").arg(reporter.Serialnumber).arg(n))
                        .toString(QUuid::WithoutBraces);
        camera.name = reporter.Serialnumber;
        camera.loginName = reporter.LoginName;
        // Up to ±0.05° of latitude and ±0.06° of longitude from home, rounded to 6 decimals.
        camera.lat = std::round((reporter.homeLat + DemoGeo::between(s, 1, -0.05, 0.05)) * 1e6) / 1e6;
        camera.lng = std::round((reporter.homeLng + DemoGeo::between(s, 2, -0.06, 0.06)) * 1e6) / 1e6;
        camera.angle = double(DemoGeo::mix(s, 3) % 360);
        camera.type = kTypes[n % kTypes.size()];
        camera.speed = kLimits[n % kLimits.size()];
        // Point n is 5(n+1) hours before now, less up to another hour: point 0 falls 5 to 6 hours
        // back.
        camera.createMs = now - qint64(n + 1) * 5 * 3600000 - qint64(DemoGeo::mix(s, 4) % 3600) * 1000;
        m_points.append(camera);
    };
    if (demoReporter) {
        for (int n = 0; n < kDemoPoints; ++n)
            add(*demoReporter, n);
    }
    // Branch points go round-robin over the reporters: with 3 reporters, n 0, 3, 6… go to the
    // first.
    for (int n = 0; n < kBranchPoints && !reporters.isEmpty(); ++n)
        add(*reporters.at(n % reporters.size()), n);
    // A stable sort, so points with equal times keep the order they were added in.
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const SpeedCamera &a, const SpeedCamera &b) { return a.createMs > b.createMs; });
}

QJsonObject row(const SpeedCamera &camera)
{
    return QJsonObject{
        {QStringLiteral("_id"), camera.id},
        {QStringLiteral("Name"), camera.name},
        {QStringLiteral("TypeName"), SpeedCameraOperations::typeName(camera.type)},
        {QStringLiteral("Lat"), camera.lat},
        {QStringLiteral("Lng"), camera.lng},
        {QStringLiteral("Angle"), camera.angle},
        {QStringLiteral("Type"), camera.type},
        {QStringLiteral("Speed"), camera.speed},
        {QStringLiteral("LoginName"), camera.loginName},
        {QStringLiteral("CreteTime"), AspNetJson::date(camera.createMs)},   // so spelt, as in the report
    };
}

// A number sent as a JSON number or as a text.
std::optional<double> number(const QJsonValue &value)
{
    // A JSON number is taken as is; text that doesn't parse, or a value that isn't text, gives
    // nullopt.
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double parsed = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

QJsonValue SpeedCameraStore::search(const ServiceSimulator::Call &call)
{
    const QJsonObject opt = call.body().value(QLatin1String("Opt")).toObject();
    // Without an account, the session's own account is searched.
    QString account = AspNetJson::toText(opt.value(QLatin1String("Loginname")));   // lower-case n
    if (account.isEmpty())
        account = call.loginName;
    const QString name = AspNetJson::toText(opt.value(QLatin1String("Name")));
    const double maxLat = number(opt.value(QLatin1String("MaxLat"))).value_or(0);
    const double maxLng = number(opt.value(QLatin1String("MaxLng"))).value_or(0);
    const double minLat = number(opt.value(QLatin1String("MinLat"))).value_or(0);
    const double minLng = number(opt.value(QLatin1String("MinLng"))).value_or(0);
    // All four bounds 0 means anywhere.
    const bool bounded = maxLat != 0 || maxLng != 0 || minLat != 0 || minLng != 0;

    QList<const SpeedCamera *> found;
    // The session must be able to read the asked account, and each point must be readable from
    // that account.
    if (mayRead(call.loginName, account)) {
        for (const SpeedCamera &camera : points()) {
            // The name filter is a case-insensitive substring of the reporter's serial number.
            if (!mayRead(account, camera.loginName) || (!name.isEmpty() && !camera.name.contains(name, Qt::CaseInsensitive)))
                continue;
            // Bounds are inclusive, and a bound left out counts as 0: sending only MaxLat and
            // MaxLng keeps points between 0 and those values.
            if (bounded && (camera.lat < minLat || camera.lat > maxLat || camera.lng < minLng || camera.lng > maxLng))
                continue;
            found.append(&camera);
        }
    }

    const int pageSize = AspNetJson::toInt(opt.value(QLatin1String("PageSize")));
    // A PageIndex below 1 counts as 1, and a page size of 0 or less returns every row. With 30
    // found, size 10 and index 4, first is 30, so no rows come back and the total is still 30.
    const qsizetype pageIndex = qMax(1, AspNetJson::toInt(opt.value(QLatin1String("PageIndex")), 1));
    const qsizetype first = pageSize > 0 ? qMin(found.size(), (pageIndex - 1) * pageSize) : 0;
    const qsizetype last = pageSize > 0 ? qMin(found.size(), first + pageSize) : found.size();
    QJsonArray rows;
    for (qsizetype i = first; i < last; ++i)
        rows.append(row(*found.at(i)));
    return QJsonObject{{QStringLiteral("total"), qint64(found.size())}, {QStringLiteral("rows"), rows}};
}

QJsonValue SpeedCameraStore::save(const ServiceSimulator::Call &call)
{
    const QJsonValue data = call.body().value(QLatin1String("Data"));
    // A missing Data object answers false, like every refusal here.
    if (!data.isObject())
        return false;
    const QJsonObject o = data.toObject();
    SpeedCamera camera;
    camera.id = AspNetJson::toText(o.value(QLatin1String("_id"))).trimmed();
    // Without an _id the point gets a random id, so it is always added as a new point.
    if (camera.id.isEmpty())
        camera.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    camera.name = AspNetJson::toText(o.value(QLatin1String("Name"))).trimmed();
    camera.loginName = AspNetJson::toText(o.value(QLatin1String("LoginName")));
    if (camera.loginName.isEmpty())
        camera.loginName = call.loginName;
    const std::optional<double> lat = number(o.value(QLatin1String("Lat")));
    const std::optional<double> lng = number(o.value(QLatin1String("Lng")));
    const std::optional<double> speed = number(o.value(QLatin1String("Speed")));
    camera.angle = number(o.value(QLatin1String("Angle"))).value_or(0);
    camera.type = AspNetJson::toInt(o.value(QLatin1String("Type")));

    // The report goes out with 0, 0 before the phone has a fix: such a point is refused, as are points
    // off the globe, without a type or a limit, or for a device or account outside the session's branch.
    if (!lat || !lng || !speed || (*lat == 0 && *lng == 0) || std::abs(*lat) > 90 || std::abs(*lng) > 180
        || *speed < 0 || camera.type < 1 || !mayRead(call.loginName, camera.loginName)
        || !DemoDevices::of(m_simulator).mayRead(call.loginName, camera.name))
        return false;
    camera.lat = *lat;
    camera.lng = *lng;
    camera.speed = *speed;
    // A missing or unreadable CreteTime falls back to the current time.
    camera.createMs = AspNetJson::localTime(o.value(QLatin1String("CreteTime"))).value_or(m_simulator.nowMs());

    QList<SpeedCamera> &all = points();
    const auto same = std::find_if(all.begin(), all.end(), [&](const SpeedCamera &c) { return c.id == camera.id; });
    if (same != all.end()) {
        // A repeated report (same "_id") replaces the first, within the branch only.
        if (!mayRead(call.loginName, same->loginName))
            return false;
        all.erase(same);
    }
    // Inserted before the first point that is not newer, so the list stays newest first and a new
    // point precedes older ones with an equal time.
    const auto place = std::find_if(all.begin(), all.end(),
                                    [&](const SpeedCamera &c) { return c.createMs <= camera.createMs; });
    all.insert(place, camera);
    return true;
}

QJsonValue SpeedCameraStore::remove(const ServiceSimulator::Call &call)
{
    const QString id = AspNetJson::toText(call.body().value(QLatin1String("id")));
    QList<SpeedCamera> &all = points();
    const auto found = std::find_if(all.begin(), all.end(), [&](const SpeedCamera &c) { return c.id == id; });
    // An empty id, an unknown id or a point outside the session's branch all answer false.
    if (id.isEmpty() || found == all.end() || !mayRead(call.loginName, found->loginName))
        return false;
    all.erase(found);
    return true;
}
} // namespace

void SpeedCameraOperations::install(ServiceSimulator &simulator)
{
    // Shared by the three handlers, so all of them see and change the same points.
    auto store = std::make_shared<SpeedCameraStore>(simulator);
    simulator.addOperation(QStringLiteral("SearchEDOGData"),
                           [store](const ServiceSimulator::Call &call) { return store->search(call); });
    simulator.addOperation(QStringLiteral("SaveEDOGData1"),
                           [store](const ServiceSimulator::Call &call) { return store->save(call); });
    simulator.addOperation(QStringLiteral("DeleteEDOGData"),
                           [store](const ServiceSimulator::Call &call) { return store->remove(call); });
}

QString SpeedCameraOperations::typeName(int type)
{
    // Types outside 1–10 get a generic name with the number: 12 gives "Camera type 12".
    switch (type) {
    case 1: return QStringLiteral("Fixed speed camera");
    case 2: return QStringLiteral("Red-light camera");
    case 3: return QStringLiteral("Mobile speed trap");
    case 4: return QStringLiteral("Average speed start");
    case 5: return QStringLiteral("Average speed end");
    case 6: return QStringLiteral("Bus lane camera");
    case 7: return QStringLiteral("Traffic monitoring");
    case 8: return QStringLiteral("Tunnel camera");
    case 9: return QStringLiteral("Railway crossing");
    case 10: return QStringLiteral("School zone");
    default: return QStringLiteral("Camera type %1").arg(type);
    }
}
