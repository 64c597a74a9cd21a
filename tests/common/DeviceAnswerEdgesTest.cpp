/*
 * Runs the device, device-list, location and trace readers on null, absent, mistyped and broken
 * answers, and checks what each one gives back. In nullAndAbsent, each row pairs an answer with a
 * Probe. The probe reads the answer with one reader and turns one field into text through the show
 * overloads or showRecord, so values of different kinds compare as plain strings. The device and
 * firstRow helpers put a default record in place of a missing result. The place-list, row-list and
 * trace probes render a missing result as "none". malformed runs every reader on the same bytes
 * and compares only whether a result exists and its size, with -1 meaning no result.
 */
#include "DeviceListReaders.h"
#include "DeviceReaders.h"
#include "ServiceAnswer.h"
#include "TestRegistry.h"
#include "TraceReader.h"
#include "ValueKinds.h"

#include <QTest>

namespace {

// Reads an answer with one reader and shows the part of the result a row looks at.
struct Probe
{
    // A plain function pointer, so only lambdas that capture nothing convert to it. Every lambda
    // in the data table captures nothing, which is why the probes can be stored in a Probe.
    QString (*show)(const QString &answer);
};

// Null and Undefined both render as "null", so a member sent as null and one never set compare
// alike. Strings get single quotes so the text 0 renders as '0' and stays distinct from the number
// 0, and an empty text renders as ''. Every other kind goes through ValueKinds::display.
QString show(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::String:
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    default:
        return ValueKinds::display(value);
    }
}

// An empty optional renders as "none". The rows expect this for a null, an absent and a numeric
// CreateTime alike.
QString show(const std::optional<QDateTime> &date)
{
    return date ? date->toString(Qt::ISODate) : QStringLiteral("none");
}

QString show(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A nested record: none, one equal to a fresh record ("empty"), or one holding values ("filled").
template<typename Pointer>
QString showRecord(const Pointer &record)
{
    using Record = std::decay_t<decltype(*record)>;
    // Works for shared_ptr, optional and raw pointers, since each of them tests as bool and
    // dereferences to the record.
    if (!record)
        return QStringLiteral("none");
    // "empty" relies on the record's operator==: every member must equal its value in a fresh
    // record. So a family read from an absent member or from a value of the wrong kind counts as
    // empty, as long as a record exists at all.
    return *record == Record{} ? QStringLiteral("empty") : QStringLiteral("filled");
}

std::shared_ptr<Device> device(const QString &answer)
{
    // If the reader rejects the answer, a fresh Device is used instead, so a device probe shows
    // the defaults rather than dereferencing null.
    const auto read = Tool::readDeviceDetailFromJson(answer);
    return read ? read : std::make_shared<Device>();
}

MobileDeviceAndLocation firstRow(const QString &answer)
{
    const auto page = Tool::readDeviceListFromJson(answer);
    // No page, or a page without rows, gives a default row. Probes on such answers therefore show
    // the row's initial values.
    return page && !page->rows.isEmpty() ? page->rows.first() : MobileDeviceAndLocation{};
}

std::optional<Lo_Location> location(const QString &answer)
{
    // Reads whatever ServiceAnswer::d returns. In the malformed table, the only answer for which
    // this reader gives no record is {"d":null}.
    return Tool::readLo_LocationFromObj(ServiceAnswer::d(answer));
}

QString nested(const QByteArray &d)
{
    // Puts the raw JSON text in as the "d" member. For example, nested("{}") gives {"d":{}}. The
    // argument is not checked, so an invalid fragment makes the whole answer fail to parse.
    return QStringLiteral(R"({"d":%1})").arg(QString::fromUtf8(d));
}

QByteArray deeplyNested(int depth)
{
    // depth counts list brackets inside "d". For example, deeplyNested(2) gives {"d":[[]]}, so "d"
    // is a list with one element whatever the depth.
    return "{\"d\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

} // namespace

// QTest::addColumn and QFETCH need a custom column type to be registered as a meta-type.
Q_DECLARE_METATYPE(Probe)

class DeviceAnswerEdgesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What every reader gives for null and absent members, side by side.
    void nullAndAbsent_data()
    {
        // The answer is text in the service's {"d":...} form, and shown is the text the probe must
        // produce for it.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<Probe>("probe");
        QTest::addColumn<QString>("shown");

        // The probes are built once and reused by many rows. Each call reads its answer afresh, so
        // no row sees another row's result.
        const Probe deviceName{[](const QString &a) { return show(device(a)->deviceName); }};
        const Probe createTime{[](const QString &a) { return show(device(a)->createTime); }};
        const Probe filterLbs{[](const QString &a) { return show(device(a)->filterLbs); }};
        const Probe serialNumber{[](const QString &a) { return show(device(a)->serialNumber); }};
        const Probe lastLocation{[](const QString &a) { return showRecord(device(a)->lastLocation); }};
        const Probe kvd007{[](const QString &a) { return showRecord(device(a)->kVD007DeviceConfig); }};
        const Probe kvd008{[](const QString &a) { return showRecord(device(a)->kVD008DeviceConfig); }};
        // Joins six members into one string so a single row checks them all. In the expected "null
        // null 5 0 1 3", setting1Vol and msg become null, while setting8Vol, setting9Bright,
        // configModify and traffic keep the values a fresh record holds.
        const Probe dog{[](const QString &a) {
            const auto opt = device(a)->kVD910Opt;
            return opt ? QStringList{show(opt->setting1Vol), show(opt->msg), show(opt->setting8Vol),
                                     show(opt->setting9Bright), show(opt->configModify), show(opt->traffic)}
                             .join(QLatin1Char(' '))
                       : QStringLiteral("none");
        }};
        // A missing KVD911 family renders as "none", so "null" can only come from a record whose
        // heartBeat was set to null.
        const Probe heartBeat{[](const QString &a) {
            const auto config = device(a)->kVD911Config;
            return config ? show(config->heartBeat) : QStringLiteral("none");
        }};
        QTest::newRow("device text null") << nested(R"({"DeviceName":null})") << deviceName << "null";
        QTest::newRow("device text absent") << nested("{}") << deviceName << "null";
        QTest::newRow("device date null") << nested(R"({"CreateTime":null})") << createTime << "none";
        QTest::newRow("device date absent") << nested("{}") << createTime << "none";
        // A number under CreateTime is expected to be ignored, so only the /Date(...)/ text form
        // produces a date.
        QTest::newRow("device date as a number") << nested(R"({"CreateTime":1389189000000})") << createTime << "none";
        QTest::newRow("device boolean null") << nested(R"({"FilterLbs":null})") << filterLbs << "false";
        QTest::newRow("device boolean absent") << nested("{}") << filterLbs << "false";
        // The device's serialNumber is read only under "SerialNumber". The lower-case-n spelling
        // leaves it null.
        QTest::newRow("device Serialnumber is not its member") << nested(R"({"Serialnumber":"x"})") << serialNumber
                                                               << "null";
        // Contrast in the next three rows: an explicit null gives no record at all, while an
        // absent member or a text gives a default record.
        QTest::newRow("last position null") << nested(R"({"LastLocation":null})") << lastLocation << "none";
        QTest::newRow("last position absent") << nested("{}") << lastLocation << "empty";
        QTest::newRow("last position a text") << nested(R"({"LastLocation":"x"})") << lastLocation << "empty";
        QTest::newRow("last position members null")
            << nested(R"({"LastLocation":{"Lat":null,"GpsTime":null}})") << lastLocation << "empty";
        // The KVD007 family follows the same pattern as LastLocation: null gives none, while
        // absence or a list gives a default record.
        QTest::newRow("family null") << nested(R"({"KVD007Device_Config":null})") << kvd007 << "none";
        QTest::newRow("family absent") << nested("{}") << kvd007 << "empty";
        QTest::newRow("family a list") << nested(R"({"KVD007Device_Config":[1]})") << kvd007 << "empty";
        QTest::newRow("KVD008 null") << nested(R"({"KVD008_DeviceConfig":null})") << kvd008 << "none";
        QTest::newRow("KVD008 absent: texts null, booleans false") << nested("{}") << kvd008 << "empty";
        QTest::newRow("KVD910 null") << nested(R"({"KVD910Opt":null})") << dog << "none";
        // The four members that are never read keep 5, 0, 1 and 3 even when the whole family is
        // missing.
        QTest::newRow("KVD910 absent keeps the unread defaults") << nested("{}") << dog << "null null 5 0 1 3";
        QTest::newRow("KVD910 members null") << nested(R"({"KVD910Opt":{"Setting1_vol":null,"msg":null}})") << dog
                                             << "null null 5 0 1 3";
        // A fresh KVD911Config holds 0 in heartBeat, yet an absent family yields null. So the
        // reader writes that member even when there is nothing to read.
        QTest::newRow("KVD911 absent replaces the initial 0") << nested("{}") << heartBeat << "null";

        // These probes go through firstRow, so an answer without rows shows a default row's
        // values.
        const Probe rowName{[](const QString &a) { return show(firstRow(a).DeviceName); }};
        const Probe alarmStr{[](const QString &a) { return show(firstRow(a).AlarmStr); }};
        const Probe telPhoneNum{[](const QString &a) { return show(firstRow(a).telPhoneNum); }};
        const Probe deviceState{[](const QString &a) { return show(firstRow(a).deviceState); }};
        const Probe electricity{[](const QString &a) { return QString::number(firstRow(a).Electricity); }};
        const Probe row{[](const QString &a) {
            const auto page = Tool::readDeviceListFromJson(a);
            return page ? showRecord(page->rows.isEmpty() ? nullptr : &page->rows.first()) : QStringLiteral("none");
        }};
        // Wraps one row's JSON in a page with total 1. For example, rows("{}") gives
        // {"d":{"total":1,"rows":[{}]}}.
        const auto rows = [](const char *row) { return nested(QByteArray("{\"total\":1,\"rows\":[" + QByteArray(row) + "]}")); };
        // The row's DeviceName is filled from "DeviecName", as DeviceListReadersTest shows. A row
        // spelled "DeviceName" therefore leaves it null.
        QTest::newRow("row name only under the right spelling") << rows(R"({"DeviceName":"x"})") << rowName << "null";
        // For AlarmStr, null, absent and an empty text all give an empty text. TelPhoneNum
        // differs: there, an empty text gives null.
        QTest::newRow("row alarm null") << rows(R"({"AlarmStr":null})") << alarmStr << "''";
        QTest::newRow("row alarm absent") << rows("{}") << alarmStr << "''";
        QTest::newRow("row alarm empty") << rows(R"({"AlarmStr":""})") << alarmStr << "''";
        QTest::newRow("row phone empty") << rows(R"({"TelPhoneNum":""})") << telPhoneNum << "null";
        QTest::newRow("row phone null") << rows(R"({"TelPhoneNum":null})") << telPhoneNum << "null";
        // deviceState becomes the text "0" when the member is missing or null, which is why it
        // renders quoted.
        QTest::newRow("row state absent") << rows("{}") << deviceState << "'0'";
        QTest::newRow("row state null") << rows(R"({"DeviceState":null})") << deviceState << "'0'";
        QTest::newRow("row battery null") << rows(R"({"Electricity":null})") << electricity << "0";
        // A row that is null or a number still counts as a row and reads as a default row.
        QTest::newRow("row null") << rows("null") << row << "empty";
        QTest::newRow("row a number") << rows("5") << row << "empty";
        // "none" here can come either from no page or from a page with no rows. This probe does
        // not tell the two apart.
        QTest::newRow("rows null") << nested(R"({"total":1,"rows":null})") << row << "none";

        // placeSerial and the probes after it dereference the result directly, so their rows
        // always put an object under "d".
        const Probe place{[](const QString &a) { return showRecord(location(a)); }};
        const Probe placeSerial{[](const QString &a) { return show(location(a)->Serialnumber); }};
        const Probe placeCell{[](const QString &a) { return show(location(a)->CLID); }};
        const Probe placeAddress{[](const QString &a) { return show(location(a)->address); }};
        const Probe placeTime{[](const QString &a) { return show(location(a)->GpsTime); }};
        const Probe placeOffset{[](const QString &a) { return QString::number(location(a)->OffsetLat); }};
        const Probe placeList{[](const QString &a) {
            const auto list = Tool::readLocationArrayFromJson(a);
            return list ? showRecord(list->isEmpty() ? nullptr : &list->first()) : QStringLiteral("none");
        }};
        QTest::newRow("position null") << nested("null") << place << "none";
        // An answer with no "d" member at all still yields a default location.
        QTest::newRow("position absent") << QStringLiteral("{}") << place << "empty";
        QTest::newRow("position a text") << nested(R"("x")") << place << "empty";
        QTest::newRow("position serial null") << nested(R"({"Serialnumber":null})") << placeSerial << "null";
        QTest::newRow("position cell null") << nested(R"({"CLID":null})") << placeCell << "null";
        QTest::newRow("position address null") << nested(R"({"Address":null})") << placeAddress << "null";
        // An address made only of blanks and tabs counts as null. DeviceListReadersTest shows that
        // an address with text between blanks is kept as sent.
        QTest::newRow("position address blanks") << nested(R"({"Address":" \t "})") << placeAddress << "null";
        // A number under Address also gives null, so only a text can fill the address.
        QTest::newRow("position address a number") << nested(R"({"Address":5})") << placeAddress << "null";
        QTest::newRow("position time null") << nested(R"({"GpsTime":null})") << placeTime << "none";
        // OffsetLat is a plain number, so null gives 0 rather than a null value.
        QTest::newRow("position real null") << nested(R"({"OffsetLat":null})") << placeOffset << "0";
        // A null element still produces a default record, so the list keeps one entry per element
        // of the answer.
        QTest::newRow("position list, null element") << nested("[null]") << placeList << "empty";
        QTest::newRow("position list null") << nested("null") << placeList << "none";

        // Lists the trace entries joined by '|'. A missing trace renders as "none".
        const Probe trace{[](const QString &a) {
            const auto entries = Tool::readLocationsFromJson(a);
            return entries ? entries->toStringList().join(QLatin1Char('|')) : QStringLiteral("none");
        }};
        QTest::newRow("trace null") << nested("null") << trace << "none";
        QTest::newRow("trace absent") << QStringLiteral("{}") << trace << "none";
        // An empty text gives no trace, while the malformed row {"d":"x"} gives one entry.
        QTest::newRow("trace empty") << nested(R"("")") << trace << "none";
    }
    void nullAndAbsent()
    {
        QFETCH(QString, answer);
        QFETCH(Probe, probe);
        QFETCH(QString, shown);
        // Only the probe's text is compared, so a failure message shows both renderings side by
        // side.
        QCOMPARE(probe.show(answer), shown);
    }

    // Answers that are broken or of the wrong shape, against every reader: no crash, and the stated result.
    void malformed_data()
    {
        // Each row holds the expected outcome for every reader, so one broken answer is checked
        // against all of them at once.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("device");
        QTest::addColumn<int>("listRows");      // -1: no page
        QTest::addColumn<int>("positions");     // -1: no list
        QTest::addColumn<int>("traceEntries");  // -1: no trace
        QTest::addColumn<bool>("position");     // readLo_LocationFromObj of "d"

        // Nothing comes from the device, list or trace readers here, yet readLo_LocationFromObj
        // still gives a record for whatever ServiceAnswer::d returns. Of the rows below, only "d
        // null" makes it give none.
        QTest::newRow("empty") << QByteArray() << false << -1 << -1 << -1 << true;
        QTest::newRow("null") << QByteArray("null") << false << -1 << -1 << -1 << true;
        QTest::newRow("root list") << QByteArray("[]") << false << -1 << -1 << -1 << true;
        QTest::newRow("no d") << QByteArray("{}") << false << -1 << -1 << -1 << true;
        QTest::newRow("d null") << QByteArray(R"({"d":null})") << false << -1 << -1 << -1 << false;
        // Any text under "d" counts as a trace of one entry, whatever that text holds.
        QTest::newRow("d a text") << QByteArray(R"({"d":"x"})") << false << -1 << -1 << 1 << true;
        QTest::newRow("d a number") << QByteArray(R"({"d":5})") << false << -1 << -1 << -1 << true;
        QTest::newRow("d true") << QByteArray(R"({"d":true})") << false << -1 << -1 << -1 << true;
        // An empty object is enough for both a device and a page with no rows.
        QTest::newRow("d an empty object") << QByteArray(R"({"d":{}})") << true << 0 << -1 << -1 << true;
        // An empty list is read as a location list with no entries, not as missing.
        QTest::newRow("d an empty list") << QByteArray(R"({"d":[]})") << false << -1 << 0 << -1 << true;
        // JSON that fails to parse gives no result from any reader that needs "d".
        QTest::newRow("truncated object") << QByteArray(R"({"d":{"total":1,"rows":[{"Serialnumber":"a"})") << false
                                          << -1 << -1 << -1 << true;
        QTest::newRow("truncated text") << QByteArray("{\"d\":\"1,2,3,4;") << false << -1 << -1 << -1 << true;
        QTest::newRow("html page") << QByteArray("<html><body>500</body></html>") << false << -1 << -1 << -1 << true;
        // The outer list holds one element, the nested list, which is read as one default location
        // in the same way the null element is read in nullAndAbsent.
        QTest::newRow("nesting within the parser's limit") << deeplyNested(200) << false << -1 << 1 << -1 << true;
        // Nesting this deep makes the JSON parse fail. The row expects every reader to report no
        // result rather than crash.
        QTest::newRow("deep nesting") << deeplyNested(100000) << false << -1 << -1 << -1 << true;
        // Unclosed braces inside a row must end in a failed parse, with no page.
        QTest::newRow("deep nesting in a row")
            << "{\"d\":{\"total\":1,\"rows\":[" + QByteArray(100000, '{') << false << -1 << -1 << -1 << true;
    }
    void malformed()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, device);
        QFETCH(int, listRows);
        QFETCH(int, positions);
        QFETCH(int, traceEntries);
        QFETCH(bool, position);
        // Decoded once for the text readers. The trace reader is also called on the raw bytes, and
        // both calls must agree.
        const QString text = QString::fromUtf8(answer);
        QCOMPARE(bool(Tool::readDeviceDetailFromJson(text)), device);
        const auto page = Tool::readDeviceListFromJson(text);
        QCOMPARE(page ? int(page->rows.size()) : -1, listRows);
        const auto list = Tool::readLocationArrayFromJson(text);
        QCOMPARE(list ? int(list->size()) : -1, positions);
        const auto trace = Tool::readLocationsFromJson(text);
        QCOMPARE(trace ? int(trace->size()) : -1, traceEntries);
        const auto traceFromBytes = Tool::readLocationsFromJson(answer);
        QCOMPARE(traceFromBytes ? int(traceFromBytes->size()) : -1, traceEntries);
        // The coordinate reader gives a result exactly when the trace reader does, which the -1
        // convention of traceEntries expresses.
        QCOMPARE(bool(Tool::readTraceCoordinatesFromJson(answer)), traceEntries >= 0);
        QCOMPARE(bool(Tool::readLo_LocationFromObj(ServiceAnswer::d(text))), position);
    }
};

VG_TEST(DeviceAnswerEdgesTest)
#include "DeviceAnswerEdgesTest.moc"
