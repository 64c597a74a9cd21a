#pragma once

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>

// A positioning source driven by tests: it reports what it is told while it is started.
class FakeLocationSource : public QGeoPositionInfoSource
{
    Q_OBJECT
public:
    explicit FakeLocationSource(QObject *parent = nullptr);

    // Reported at once while started; remembered as the last known position in any case.
    void setPosition(const QGeoCoordinate &coordinate);
    void setPosition(const QGeoPositionInfo &info);
    void failWith(Error error);

    bool isStarted() const { return m_started; }
    int startCount() const { return m_startCount; }

    QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly = false) const override;
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }

public Q_SLOTS:
    void startUpdates() override;
    void stopUpdates() override;
    void requestUpdate(int timeout = 0) override;

private:
    QGeoPositionInfo m_last;
    Error m_error = NoError;
    bool m_started = false;
    int m_startCount = 0;
};
