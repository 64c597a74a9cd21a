#pragma once

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QList>
#include <QTimer>

// Replays a file of GPS sentences (RMC and GGA) as positions, paced by their time stamps: the demo
// drive for runs without a positioning device, and NMEA logs in tests (at a higher replay speed).
class NmeaLocationSource : public QGeoPositionInfoSource
{
    Q_OBJECT
public:
    static constexpr const char *kDemoDrive = ":/nmea/demo.nmea";
    static constexpr int kLongestPauseMs = 10000;

    // An unreadable file gives a source without fixes, whose start reports AccessError.
    explicit NmeaLocationSource(const QString &fileName, QObject *parent = nullptr);
    static NmeaLocationSource *fromText(QByteArrayView text, QObject *parent = nullptr);

    // One fix per time stamp: RMC gives the position, speed, course and date, GGA of the same second the
    // altitude. Sentences without a fix or with a wrong checksum are skipped.
    static QList<QGeoPositionInfo> readFixes(QByteArrayView text);
    const QList<QGeoPositionInfo> &fixes() const { return m_fixes; }

    // 1.0 replays in real time; 10 ten times faster.
    void setReplaySpeed(double factor);
    // Starts again from the first fix after the last one (the demo drive loops).
    void setLooping(bool looping) { m_looping = looping; }

    QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly = false) const override;
    PositioningMethods supportedPositioningMethods() const override;
    int minimumUpdateInterval() const override;
    Error error() const override { return m_error; }

public Q_SLOTS:
    void startUpdates() override;
    void stopUpdates() override;
    void requestUpdate(int timeout = 0) override;

private:
    NmeaLocationSource(QList<QGeoPositionInfo> fixes, QObject *parent);
    void emitNext();
    int pauseAfter(qsizetype index) const;
    void fail(Error error);

    QList<QGeoPositionInfo> m_fixes;
    QGeoPositionInfo m_last;
    qsizetype m_next = 0;
    double m_speed = 1.0;
    bool m_looping = false;
    bool m_readable = true;
    Error m_error = NoError;
    QTimer m_timer;
};
