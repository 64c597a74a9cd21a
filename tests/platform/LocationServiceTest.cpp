/*
 * Tests LocationService on top of pushed or replayed positions. FakeLocationSource lets a test
 * push positions and errors directly, and the service's distance filter decides which of them
 * reach didUpdateLocation. NmeaSentence parses single RMC and GGA lines, and NmeaLocationSource
 * merges a log into per-second fixes, replaying them at a chosen speed. withChecksum builds lines
 * with a correct NMEA checksum, so only the deliberately broken ones fail.
 */
#include "FakeLocationSource.h"
#include "LocationService.h"
#include "NmeaLocationSource.h"
#include "NmeaSentence.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// A coordinate the given metres north of another.
QGeoCoordinate north(const QGeoCoordinate &from, double metres)
{
    // An azimuth of 0 degrees points due north, so each step changes only the latitude.
    return from.atDistanceAndAzimuth(metres, 0.0);
}

QByteArray withChecksum(const QByteArray &body)
{
    // The NMEA checksum is the XOR of every byte between $ and *, written as two upper-case hex
    // digits; a sum of 0x0A is written as "0A".
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

} // namespace

class LocationServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clears the factory so that services built by later tests do not use a source made by this
    // one.
    void cleanup() { LocationService::setSourceFactory({}); }

    // Each step's distance from the last position reported decides: 5 m or more is reported.
    void distanceFilter_data()
    {
        // Steps go north from the previous position. In "small steps add up", 3 m is not reported
        // but the next 3 m is 6 m from the last report. In "a walk", the 6 m is reported, and the
        // three 2 m steps reach 6 m on the third. With the 10 m step, that makes 4 reports.
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<int>("reported");
        QTest::newRow("first fix always") << QList<double>{} << 1;
        QTest::newRow("three metres") << QList<double>{3} << 1;
        QTest::newRow("eight metres") << QList<double>{8} << 2;
        QTest::newRow("small steps add up") << QList<double>{3, 3} << 2;
        QTest::newRow("standing still") << QList<double>{0, 0, 0, 1} << 1;
        QTest::newRow("a walk") << QList<double>{6, 2, 2, 2, 10} << 4;
    }
    void distanceFilter()
    {
        QFETCH(QList<double>, steps);
        QFETCH(int, reported);
        auto *source = new FakeLocationSource;
        LocationService service(source);
        // The default filter is 5 metres.
        QCOMPARE(service.distanceFilter(), 5.0);
        QSignalSpy updates(&service, &LocationService::didUpdateLocation);
        service.startUpdatingLocation();
        QVERIFY(source->isStarted());
        QGeoCoordinate at(22.5431, 114.0579);
        source->setPosition(at);
        for (double step : steps) {
            at = north(at, step);
            source->setPosition(at);
        }
        QCOMPARE(updates.size(), reported);
        QVERIFY(service.location().has_value());
    }

    void noFilterReportsEverything()
    {
        auto *source = new FakeLocationSource;
        LocationService service(source);
        // With no filter, even a 1 m step is reported.
        service.setDistanceFilter(LocationService::kDistanceFilterNone);
        QSignalSpy updates(&service, &LocationService::didUpdateLocation);
        service.startUpdatingLocation();
        source->setPosition(QGeoCoordinate(22.5, 114.0));
        source->setPosition(north(QGeoCoordinate(22.5, 114.0), 1));
        QCOMPARE(updates.size(), 2);
        // The previous position travels with the new one.
        QVERIFY(updates.at(1).at(1).value<std::optional<QGeoPositionInfo>>().has_value());
    }

    void stoppedServiceReportsNothingAndErrorsAreReported()
    {
        auto *source = new FakeLocationSource;
        LocationService service(source);
        QSignalSpy updates(&service, &LocationService::didUpdateLocation);
        QSignalSpy failures(&service, &LocationService::didFail);
        service.startUpdatingLocation();
        // Stopping the service also stops its source. Positions pushed afterwards are dropped, but
        // errors still reach didFail with a non-empty message.
        service.stopUpdatingLocation();
        QVERIFY(!source->isStarted());
        source->setPosition(QGeoCoordinate(22.5, 114.0));
        QCOMPARE(updates.size(), 0);
        source->failWith(QGeoPositionInfoSource::AccessError);
        QCOMPARE(failures.size(), 1);
        QVERIFY(!failures.at(0).at(0).toString().isEmpty());
    }

    void factoryGivesNewServicesTheirSource()
    {
        QPointer<FakeLocationSource> made;
        // The factory gets the parent the service hands it, and a service built with no source
        // takes what the factory returns.
        LocationService::setSourceFactory([&made](QObject *parent) {
            made = new FakeLocationSource(parent);
            return made.data();
        });
        LocationService service;
        QVERIFY(made);
        QCOMPARE(service.source(), made.data());
    }

    // Degrees and minutes are split as ddmm.mmm: 4807.038 N gives 48 + 7.038/60 = 48.1173. S and W
    // negate the value, so 3351.5 S gives -(33 + 51.5/60). A void status still parses but has no
    // fix. A wrong checksum, an unhandled sentence type, minutes of 61 or a missing star are all
    // rejected.
    void sentences_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("fix");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("RMC")
            << withChecksum("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W") << true << true
            << 48.1173 << 11.516666666666667;
        QTest::newRow("GGA south-west")
            << withChecksum("GNGGA,010203.50,3351.5000,S,07040.0000,W,1,08,0.9,545.4,M,46.9,M,,") << true << true << -33.858333333333334
            << -70.66666666666667;
        QTest::newRow("void status") << withChecksum("GPRMC,123519,V,,,,,,,230394,,") << true << false << 0.0 << 0.0;
        QTest::newRow("wrong checksum") << QByteArray("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00")
                                        << false << false << 0.0 << 0.0;
        QTest::newRow("other sentence") << withChecksum("GPGSV,3,1,11,03,03,111,00") << false << false << 0.0 << 0.0;
        QTest::newRow("minutes beyond 60") << withChecksum("GPRMC,123519,A,4861.000,N,01131.000,E,0,0,230394,,") << false
                                           << false << 0.0 << 0.0;
        QTest::newRow("no star") << QByteArray("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W") << false
                                 << false << 0.0 << 0.0;
    }
    void sentences()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, read);
        QFETCH(bool, fix);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        // Each line gets the CR LF ending it would have in a real stream.
        const auto sentence = NmeaSentence::parse(line + "\r\n");
        QCOMPARE(sentence.has_value(), read);
        if (!sentence)
            return;
        QCOMPARE(sentence->hasFix, fix);
        QVERIFY(std::abs(sentence->latitude - latitude) < 1e-9);
        QVERIFY(std::abs(sentence->longitude - longitude) < 1e-9);
    }

    // A short log replayed fast: one position per second of the log, RMC and GGA merged, bad lines skipped.
    void nmeaReplay()
    {
        // The RMC and GGA lines at 10:15:00 merge into one fix, with the altitude coming from GGA.
        // The 10:15:01 line has a wrong checksum and the 10:15:03 line is void, so the fixes at
        // 00, 02 and 04 seconds remain.
        const QByteArray log = withChecksum("GPRMC,101500.00,A,2232.5860,N,11403.4740,E,20.0,90.0,140325,,,A") + "\r\n"
                               + withChecksum("GPGGA,101500.00,2232.5860,N,11403.4740,E,1,09,0.9,18.0,M,-2.9,M,,") + "\r\n"
                               + "$GPRMC,101501.00,A,2232.5860,N,11403.4900,E,20.0,90.0,140325,,,A*00\r\n"
                               + withChecksum("GPRMC,101502.00,A,2232.5860,N,11403.5060,E,20.0,90.0,140325,,,A") + "\r\n"
                               + withChecksum("GPRMC,101503.00,V,,,,,,,140325,,,N") + "\r\n"
                               + withChecksum("GPRMC,101504.00,A,2232.5860,N,11403.5220,E,0.0,90.0,140325,,,A") + "\r\n";
        auto *source = NmeaLocationSource::fromText(log);
        QCOMPARE(source->fixes().size(), 3);
        const QGeoPositionInfo first = source->fixes().first();
        QCOMPARE(first.coordinate().altitude(), 18.0);
        // RMC speed is in knots and is converted to metres per second: 20 kn × 0.514444 ≈ 10.29
        // m/s.
        QVERIFY(std::abs(first.attribute(QGeoPositionInfo::GroundSpeed) - 20.0 * 0.514444) < 1e-6);
        // The timestamp combines the RMC date field with its time of day, in UTC.
        QCOMPARE(first.timestamp(), QDateTime(QDate(2025, 3, 14), QTime(10, 15), Qt::UTC));

        // Replaying at 100 times speed makes fixes one second apart arrive in about 10 ms, well
        // within the QTRY timeout.
        source->setReplaySpeed(100.0);
        LocationService service(source);
        QSignalSpy updates(&service, &LocationService::didUpdateLocation);
        service.startUpdatingLocation();
        QTRY_COMPARE(updates.size(), 3);
        const auto last = updates.at(2).at(0).value<QGeoPositionInfo>();
        // The last fix's 11403.5220 E is 114 degrees plus 3.5220 minutes.
        QVERIFY(std::abs(last.coordinate().longitude() - (114 + 3.5220 / 60)) < 1e-9);
    }

    void unreadableFileFails()
    {
        // A path that cannot be opened makes startUpdates emit errorOccurred once, at once, and
        // leaves error() at AccessError.
        NmeaLocationSource source(QStringLiteral("/nonexistent/drive.nmea"));
        QSignalSpy errors(&source, &QGeoPositionInfoSource::errorOccurred);
        source.startUpdates();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(source.error(), QGeoPositionInfoSource::AccessError);
    }

    // The demo drive: a few minutes around the demo city, every second a fix, ending where it began.
    void demoDrive()
    {
        NmeaLocationSource source(QString::fromLatin1(NmeaLocationSource::kDemoDrive));
        const QList<QGeoPositionInfo> &fixes = source.fixes();
        // At one fix per second, 180 fixes are at least three minutes of driving. Every fix must
        // lie within 3 km of the city, and the last within 50 m of the first.
        QVERIFY(fixes.size() >= 180);
        const QGeoCoordinate city(22.5431, 114.0579);
        for (const QGeoPositionInfo &fix : fixes)
            QVERIFY(fix.coordinate().distanceTo(city) < 3000);
        QVERIFY(fixes.first().coordinate().distanceTo(fixes.last().coordinate()) < 50);
        QCOMPARE(fixes.first().timestamp().msecsTo(fixes.at(1).timestamp()), 1000);
    }
};

VG_TEST(LocationServiceTest)
#include "LocationServiceTest.moc"
