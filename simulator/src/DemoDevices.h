#pragma once

#include "TraceGenerator.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class DemoData;
class ServiceSimulator;

// One device of the demo data. Family settings are computed from the seed; only what the file or an
// operation changed is stored, so thousands of devices stay small.
struct DemoDevice
{
    enum class Motion {
        Driving,   // drives its loop for 50 minutes of every hour, live
        Parked,    // online, standing at home
        Offline,   // silent since lastSeenMs, standing where it was then
        Never,     // never sent a position
    };

    QString Serialnumber;
    QString DeviceName;
    QString LoginName;     // owner account
    int DeviceTypeID = 0;
    QString TelPhoneNum;   // SIM card; may be empty
    QString SOSPhoneNum;
    QString DeviceIcon;
    QString Address;       // of the home, shown while parked there; elsewhere the street of the position
    QString AlarmStr;
    int Electricity = 100;
    int Signal = 4;
    double homeLat = 0;    // plain pair
    double homeLng = 0;
    Motion motion = Motion::Driving;
    qint64 lastSeenMs = 0;   // Offline only
    qint64 createMs = 0;
    qint64 outMs = 0;        // end of the paid service
    quint64 seed = 0;

    // Geofence: a width below 1 means disarmed.
    int gfWidth = 0;
    double gfLat = 0;        // plain pair of the centre
    double gfLng = 0;

    // Members changed from the computed family settings, per family member ("KVD007Device_Config", ...).
    QHash<QString, QJsonObject> configChanges;
    // Settings the device holds that no detail answer shows: operation name -> the members last accepted.
    QHash<QString, QJsonObject> heldSettings;
};

// The last fix of a device at a moment.
struct DemoFix
{
    bool located = false;
    qint64 gpsMs = 0;
    qint64 activityMs = 0;
    double lat = 0;          // plain pair
    double lng = 0;
    double speed = 0;
    int course = 0;
    bool online = false;
};

// Every device of the simulator: the hand-written ones (section "Devices" of the demo data, else the
// built-in devices.json) and the generated fleets of the dealers. Built on first use, kept with the
// simulator; other operations reach it through of().
class DemoDevices : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kBuiltInFile = ":/simulator/devices.json";
    static constexpr int kDealerFleet = 5000;

    // The one instance of this simulator, made on first call.
    static DemoDevices &of(ServiceSimulator &simulator);

    // madeMs: the present they are made at; offline devices went silent hours before it.
    DemoDevices(const DemoData &data, qint64 madeMs, QObject *parent = nullptr);

    const QList<DemoDevice> &all();
    DemoDevice *find(const QString &serialnumber);
    // The device whose SIM card has that number; none for the empty text.
    DemoDevice *findByPhone(const QString &phone);
    // True when session may see the device: its owner is session or an account below it.
    bool mayRead(const QString &session, const QString &serialnumber);
    // Devices owned by the given accounts, in list order.
    QList<const DemoDevice *> ownedBy(const QSet<QString> &owners);

    DemoFix fix(const DemoDevice &device, qint64 nowMs) const;
    TraceGenerator route(const DemoDevice &device) const;

    // The family settings objects of the detail answer: member -> object, or null for the families the
    // device does not belong to.
    QJsonObject familyConfigs(const DemoDevice &device) const;
    // Stores one changed setting; false when the device has no such family member.
    bool setConfigValue(const QString &serialnumber, const QString &familyMember, const QString &key,
                        const QJsonValue &value);
    // The command password of every demo device: "DevicePassword" of the demo data, else of the built-in
    // devices.json. Commands that need one refuse any other text, and every text when there is none.
    QString devicePassword();
    bool isDevicePassword(const QString &text);
    static QString builtInDevicePassword();
    // The members of the last accepted operation of a device whose setting no answer shows; empty when
    // none was accepted. holdSetting is false for an unknown device.
    bool holdSetting(const QString &serialnumber, const QString &operation, const QJsonObject &members);
    QJsonObject heldSetting(const QString &serialnumber, const QString &operation);

    static bool isObd(int typeId) { return typeId == 13 || typeId == 21; }
    static QString typeName(int typeId);
    static QStringList familyMembers();
    // A street address near a position (plain pair), the same for the same block.
    static QString addressAt(double lat, double lng);

private:
    static QJsonObject builtInFile();
    void ensureBuilt();
    void loadHandWritten();
    void generateFleet(const QString &root, int count, quint64 seed, int number);
    QJsonObject computedConfig(const DemoDevice &device, const QString &member) const;

    const DemoData &m_data;
    qint64 m_madeMs = 0;
    bool m_built = false;
    QList<DemoDevice> m_devices;
    QHash<QString, qsizetype> m_bySerial;
    QString m_devicePassword;
};
