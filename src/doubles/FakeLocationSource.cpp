/*
 * Holds a position and an error set by the test and emits them as the positioning source's
 * signals. setPosition always stores the position but emits it only while updates are started.
 * requestUpdate answers from the stored position or fails with a timeout.
 */
#include "FakeLocationSource.h"

FakeLocationSource::FakeLocationSource(QObject *parent)
    : QGeoPositionInfoSource(parent)
{
}

void FakeLocationSource::setPosition(const QGeoCoordinate &coordinate)
{
    // Stamped with the current UTC time, because a QGeoPositionInfo needs a valid timestamp to
    // count as valid in requestUpdate.
    setPosition(QGeoPositionInfo(coordinate, QDateTime::currentDateTimeUtc()));
}

void FakeLocationSource::setPosition(const QGeoPositionInfo &info)
{
    m_last = info;
    if (m_started)
        Q_EMIT positionUpdated(info);
}

void FakeLocationSource::failWith(Error error)
{
    m_error = error;
    Q_EMIT errorOccurred(error);
}

QGeoPositionInfo FakeLocationSource::lastKnownPosition(bool) const
{
    return m_last;
}

void FakeLocationSource::startUpdates()
{
    m_started = true;
    ++m_startCount;
    // A new start clears any earlier failure.
    m_error = NoError;
}

void FakeLocationSource::stopUpdates()
{
    m_started = false;
}

void FakeLocationSource::requestUpdate(int)
{
    // Answered at once, started or not; with no valid position it reports UpdateTimeoutError.
    if (m_last.isValid())
        Q_EMIT positionUpdated(m_last);
    else
        failWith(UpdateTimeoutError);
}
