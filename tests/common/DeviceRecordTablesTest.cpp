/*
 * Checks each JSON field table that fills a record. An object with no members gives a baseline
 * record. For every member a table lists, a null value must leave that baseline unchanged, at
 * least one probe value must change it, and each probe placed under a near spelling of the member
 * must not. checkTable runs these checks on one table, and the single test slot calls it once for
 * each table.
 */
#include "DeviceListReaders.h"
#include "DeviceReaders.h"
#include "FamilyConfigReaders.h"
#include "TestRegistry.h"

#include <QJsonObject>
#include <QTest>

namespace {

// Values that change a field of any kind: a number for numbers and booleans, a date text for dates and texts.
const QList<QJsonValue> probes = {QJsonValue(1), QJsonValue(QStringLiteral("/Date(1389189000000)/"))};

// Expects a non-empty member, since the first character is indexed. removeAll drops variants equal
// to the member, e.g. for "ID" the upper-case variant is "ID" itself and is removed, so each
// spelling returned differs from the member.
QStringList nearSpellings(const QString &member)
{
    QStringList spellings{member.toLower(), member.toUpper(), member + QLatin1Char(' ')};
    QString flipped = member;
    flipped[0] = flipped[0].isUpper() ? flipped[0].toLower() : flipped[0].toUpper();
    spellings.append(flipped);
    spellings.removeAll(member);
    return spellings;
}

// Every member of a table is read under its exact spelling only, and null reads as absent.
template<typename Record>
void checkTable(const RecordFields<Record> &fields)
{
    // The baseline that every check compares against, so Record needs operator== for these
    // comparisons.
    const Record none = fields.read(QJsonObject());
    for (const QString &member : fields.members()) {
        QVERIFY2(fields.read(QJsonObject{{member, QJsonValue()}}) == none, qPrintable(member));
        bool read = false;
        for (const QJsonValue &value : probes) {
            // Once any probe has changed the record, read stays true; both probes are tried
            // because one kind of value may not move a field of the other kind.
            read = read || !(fields.read(QJsonObject{{member, value}}) == none);
            for (const QString &spelling : nearSpellings(member))
                QVERIFY2(fields.read(QJsonObject{{spelling, value}}) == none, qPrintable(spelling));
        }
        // Fails the member when neither probe changed the record.
        QVERIFY2(read, qPrintable(member + QStringLiteral(" is never read")));
    }
}

} // namespace

class DeviceRecordTablesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void membersAreExactAndNullIsAbsent()
    {
        checkTable(DeviceFields::lastLocation());
        checkTable(FamilyConfigFields::kvd007DeviceConfig());
        checkTable(FamilyConfigFields::kvd008Config());
        checkTable(FamilyConfigFields::kvd913DeviceConfig());
        checkTable(FamilyConfigFields::kvd100DeviceConfig());
        checkTable(FamilyConfigFields::coundDogOpt());
        checkTable(FamilyConfigFields::kvd912Opt());
        checkTable(FamilyConfigFields::kvd911Config());
        checkTable(DeviceListFields::deviceListRow());
        checkTable(DeviceListFields::lo_Location());
    }
};

VG_TEST(DeviceRecordTablesTest)
#include "DeviceRecordTablesTest.moc"
