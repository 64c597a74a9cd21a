/*
 * Tests the vehicle record sheet, which reads the device's detail, then the model sheet named by
 * that detail's model key, fills four segments of labels and fetches a brand logo. A SheetFixture
 * opens the sheet on a shared Device record. It makes the sheet appear again by covering and
 * uncovering the host, reads each segment's labels by tag and picks the logo GETs out of the
 * recorded requests. The slots script faults on the detail, sheet and logo operations and compare
 * the requests, labels, logo and alerts. initTestCase registers the report screens so the sheet's
 * button can push the chooser, and cleanupTestCase removes only the names it added.
 */
#include "ReportsFixture.h"

#include "FaultRows.h"
#include "ReportScreens.h"
#include "ScreenFactory.h"
#include "SegmentedControl.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "ValueKinds.h"
#include "VehicleModelReaders.h"
#include "VehicleModelSettingVC.h"
#include "VehicleModelSheet.h"
#include "VehicleModelVC.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>

using namespace ReportsTest;

namespace {

// Operation names of the chain; kLogos is a path fragment that both filters logo requests and
// targets logo faults.
const QString kDetail = QStringLiteral("GetDeviceDetial");
const QString kSheet = QStringLiteral("GetCarData");
const QString kLogos = QStringLiteral("images/CarBrand/");

// Wraps any JSON value as {"d": value}, the shape both chain operations answer with.
QByteArray answer(const QJsonValue &d)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("d"), d}}).toJson(QJsonDocument::Compact);
}

// A detail of the SUV whose KVD913 settings are config (none: no such member).
QJsonObject detail(const std::optional<QJsonObject> &config)
{
    // Without a config the member is left out entirely, not set to null; the "none" case in
    // withoutAModelKeyOneRequest relies on this.
    QJsonObject d{{QStringLiteral("SerialNumber"), kObdSuv}, {QStringLiteral("DeviceTypeID"), 13}};
    if (config)
        d.insert(QStringLiteral("KVD913Device_Config"), *config);
    return d;
}

// A sheet whose every member holds its own name, so a label shows which member it was given.
QJsonObject namedSheet()
{
    // Each member maps to its own name, so a label showing "A05" proves it was bound to member
    // A05.
    QJsonObject d;
    for (const VehicleModelFields::Member &member : VehicleModelFields::members())
        d.insert(member.name, member.name);
    // BrandLogo is overwritten with a real file name so the sheet can still build a logo address.
    d.insert(QStringLiteral("BrandLogo"), QStringLiteral("aurora.png"));
    return d;
}

// Zero-pads the number to two digits except for the letter "S": ("A", 5, 7) gives A05, A06, A07
// and ("S", 1, 3) gives S1, S2, S3.
QStringList numbered(const QString &letter, int from, int to)
{
    QStringList names;
    for (int n = from; n <= to; ++n)
        names.append(letter + QStringLiteral("%1").arg(n, letter == QLatin1String("S") ? 1 : 2, 10, QLatin1Char('0')));
    return names;
}

struct SheetFixture : ScreenFixture
{
    void open()
    {
        // Kept non-const and held by the fixture, so a test can check the opener's own record
        // after the sheet replaces its copy.
        given = std::make_shared<Device>();
        given->serialNumber = kObdSuv;
        sheet = new VehicleModelVC;
        sheet->setDeviceDetail(given);
        host.push(sheet);
    }

    // Covering and uncovering the host makes the sheet appear again, which restarts its request
    // chain.
    void reappear()
    {
        host.cover();
        host.uncover();
    }

    // Tags run from 1 to the segment's row count, so index 0 of the result is tag 1.
    QStringList labels(int segment) const
    {
        QStringList texts;
        const int tags = int(VehicleModelSheet::segments().at(segment).rows.size());
        for (int tag = 1; tag <= tags; ++tag)
            texts.append(sheet->valueLabel(segment, tag)->text());
        return texts;
    }

    // Only requests whose path contains the logo folder; the chain's own requests are left out.
    QList<RecordedRequest> logoRequests()
    {
        QList<RecordedRequest> logos;
        for (const RecordedRequest &request : session.sim().requests()) {
            if (request.path.contains(kLogos))
                logos.append(request);
        }
        return logos;
    }

    bool hasLogo() const
    {
        // A null pixmap means no logo is shown.
        return !sheet->imageView()->pixmap().isNull();
    }

    std::shared_ptr<Device> given;   // the opener's record, shared with the sheet
    QPointer<VehicleModelVC> sheet;
};

} // namespace

class VehicleModelVCTest : public QObject
{
    Q_OBJECT
    QStringList m_registeredBefore;

private Q_SLOTS:
    // The sheet opens the chooser through the screen factory, as the app registers it.
    void initTestCase()
    {
        // Names registered earlier, by the registry or another test, are remembered so cleanup
        // leaves them alone.
        m_registeredBefore = ScreenFactory::registeredNames();
        registerReportScreens();
    }

    void cleanupTestCase()
    {
        // Unregisters only what registerReportScreens added, so later test classes find the
        // factory as it was.
        for (const QString &name : ScreenFactory::registeredNames()) {
            if (!m_registeredBefore.contains(name))
                ScreenFactory::unregisterScreen(name);
        }
    }

    void segmentsHaveTheirCaptionsInEveryLanguage()
    {
        const QList<VehicleModelSheet::Segment> &segments = VehicleModelSheet::segments();
        // The four segments hold 10, 13, 10 and 21 rows, 54 labels in all.
        QCOMPARE(segments.size(), 4);
        QList<int> rows;
        for (const VehicleModelSheet::Segment &segment : segments)
            rows.append(int(segment.rows.size()));
        QCOMPARE(rows, (QList<int>{10, 13, 10, 21}));
        // Every title and caption key must have a non-empty text in each shipped language, not
        // only the current one.
        for (const QString &language : Texts::shippedLanguages()) {
            const QHash<QString, QString> table = Texts::table(language);
            for (const VehicleModelSheet::Segment &segment : segments) {
                QVERIFY2(!table.value(segment.titleKey).isEmpty(), qPrintable(language + u' ' + segment.titleKey));
                for (const VehicleModelSheet::Row &row : segment.rows)
                    QVERIFY2(!table.value(row.captionKey).isEmpty(), qPrintable(language + u' ' + row.captionKey));
            }
        }

        SheetFixture f;
        f.open();
        QCOMPARE(f.sheet->title(), Texts::text(QStringLiteral("vehicle_record")));
        QCOMPARE(f.sheet->segment()->titleForSegment(3), Texts::text(QStringLiteral("engine_parameters")));
        // Object names are looked up exactly as the sheet sets them.
        QCOMPARE(f.sheet->findChild<QLabel *>(QStringLiteral("zhengbeizhiliang1"))->text(),
                 Texts::text(QStringLiteral("service_quality")));
        QCOMPARE(f.sheet->findChild<QLabel *>(QStringLiteral("gangticailiao"))->text(),
                 Texts::text(QStringLiteral("cylinder_meterisl")));
    }

    // Each tag shows the member the sheet names for it, in all four segments at once.
    void labelsShowTheirMembersByTag()
    {
        SheetFixture f;
        // Scripted before open, so the very first sheet answer is the named one.
        f.session.sim().scriptFault(kSheet, SimFault::status(200, answer(namedSheet())));
        f.open();
        QTRY_COMPARE(f.labels(VehicleModelSheet::Basic).constFirst(), QStringLiteral("CarSeriesName"));
        // Basic is CarSeriesName, BrandName and S1 to S8: 10 tags.
        QCOMPARE(f.labels(VehicleModelSheet::Basic),
                 QStringList({QStringLiteral("CarSeriesName"), QStringLiteral("BrandName")}) + numbered(QStringLiteral("S"), 1, 8));
        // Comprehensive is A01, A03 and A05 to A15 (13 tags); Body is A19 to A28 (10); Engine is
        // A29 and A32 to A51 (21).
        QCOMPARE(f.labels(VehicleModelSheet::Comprehensive),
                 QStringList({QStringLiteral("A01"), QStringLiteral("A03")}) + numbered(QStringLiteral("A"), 5, 15));
        QCOMPARE(f.labels(VehicleModelSheet::Body), numbered(QStringLiteral("A"), 19, 28));
        QCOMPARE(f.labels(VehicleModelSheet::Engine),
                 QStringList{QStringLiteral("A29")} + numbered(QStringLiteral("A"), 32, 51));

        // A change of segment shows that segment's view and asks nothing.
        const qsizetype requests = f.session.sim().requests().size();
        // The segmented control's Engine button swaps the scroll area's widget to that segment's
        // view.
        f.sheet->segment()->segment(VehicleModelSheet::Engine)->click();
        QCOMPARE(f.sheet->scrollView()->widget(), f.sheet->segmentView(VehicleModelSheet::Engine));
        QCOMPARE(f.sheet->scrollView()->widget()->objectName(), QStringLiteral("engineView"));
        f.sheet->segment()->segment(VehicleModelSheet::Basic)->click();
        QCOMPARE(f.sheet->scrollView()->widget()->objectName(), QStringLiteral("basicView"));
        // Switching segments sends no request.
        QCOMPARE(f.session.sim().requests().size(), requests);
    }

    // The chain: the record again, then its model's sheet by the key exactly as the record holds it.
    void theChainSendsTheKeyAsItCame_data()
    {
        QTest::addColumn<bool>("scripted");
        QTest::addColumn<QJsonValue>("id");
        // The demo device's own record holds its key as a text.
        QTest::newRow("text, from the demo device") << false << QJsonValue();
        // A number key must go out as a number, not turned into text.
        QTest::newRow("number") << true << QJsonValue(1010101);
    }

    void theChainSendsTheKeyAsItCame()
    {
        QFETCH(bool, scripted);
        QFETCH(QJsonValue, id);
        SheetFixture f;
        if (scripted)
            f.session.sim().scriptFault(kDetail, SimFault::status(200, answer(detail(QJsonObject{{QStringLiteral("CartTId"), id}}))));
        f.open();
        QTRY_COMPARE(f.requests(kSheet).size(), 1);
        const RecordedRequest first = f.requests(kDetail).constFirst();
        // The detail is asked again by serial number, with the session cookie.
        QCOMPARE(first.json.toObject(), (QJsonObject{{QStringLiteral("SerialNumber"), kObdSuv}}));
        QCOMPARE(QString::fromLatin1(first.header("Cookie")), f.session.cookie());
        const RecordedRequest sheet = f.requests(kSheet).constFirst();
        QCOMPARE(QString::fromLatin1(sheet.header("Cookie")), f.session.cookie());
        if (!scripted) {
            // Unscripted, the key comes from the record the sheet now holds, and the demo's key is
            // a text.
            id = f.sheet->deviceDetail()->kvd913DeviceConfig->cartTID;
            QVERIFY(id.isString());
        }
        QCOMPARE(sheet.json.toObject(), (QJsonObject{{QStringLiteral("_id"), id}}));
        // Comparing the JSON type as well catches a key sent as text when it came as a number, or
        // the reverse.
        QCOMPARE(sheet.json.toObject().value(QStringLiteral("_id")).type(), id.type());
        // The answer's record replaced the sheet's; the opener's stays as it was.
        QVERIFY(f.sheet->deviceDetail() != f.given);
        QVERIFY(!f.given->kvd913DeviceConfig);

        // Waits until the demo sheet fills the labels; the series name label must match the parsed
        // carData.
        QTRY_VERIFY(!f.labels(VehicleModelSheet::Basic).constFirst().isEmpty());
        QCOMPARE(f.sheet->carData().carSeriesName, std::optional<QString>(f.labels(VehicleModelSheet::Basic).constFirst()));
        // The demo sheet fills every engine parameter, so no dash appears.
        QVERIFY(!f.labels(VehicleModelSheet::Engine).contains(QStringLiteral("-")));
        QTRY_VERIFY(f.hasLogo());
        QVERIFY(alertMessages().isEmpty());

        // Each appearance runs the chain again.
        f.reappear();
        QTRY_COMPARE(f.requests(kSheet).size(), 2);
        QCOMPARE(f.requests(kDetail).size(), 2);
    }

    void withoutAModelKeyOneRequest_data()
    {
        QTest::addColumn<QJsonValue>("config");
        QTest::newRow("no KVD913 settings") << QJsonValue();
        QTest::newRow("no CartTId") << QJsonValue(QJsonObject{{QStringLiteral("CarCode"), QStringLiteral("B-1")}});
        QTest::newRow("CartTId null") << QJsonValue(QJsonObject{{QStringLiteral("CartTId"), QJsonValue::Null}});
    }

    void withoutAModelKeyOneRequest()
    {
        QFETCH(QJsonValue, config);
        SheetFixture f;
        f.open();
        // Waits for the first full chain: tag 3 of Basic is S1, which the demo sheet fills.
        QTRY_COMPARE(f.labels(VehicleModelSheet::Basic).at(2).isEmpty(), false);
        const QStringList shown = f.labels(VehicleModelSheet::Engine);

        // Cleared so the counts below cover only this reappearance.
        f.session.sim().clearRequests();
        f.session.sim().scriptFault(kDetail, SimFault::status(200, answer(detail(config.isObject() ? std::optional(config.toObject()) : std::nullopt))));
        f.reappear();
        QTRY_COMPARE(f.requests(kDetail).size(), 1);
        QTRY_VERIFY(DeviceScreensSession::idle());
        // Without a model key the chain stops after the detail: no sheet request and no alert.
        QCOMPARE(f.requests(kSheet).size(), 0);
        // The labels of the earlier sheet stay as they were.
        QCOMPARE(f.labels(VehicleModelSheet::Engine), shown);
        QVERIFY(alertMessages().isEmpty());
    }

    // Only an absent or null key means no model: a blank or empty text is a key, sent as it stands.
    void aBlankModelKeyIsSent_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("one blank") << QStringLiteral(" ");
        QTest::newRow("empty") << QString();
    }

    void aBlankModelKeyIsSent()
    {
        QFETCH(QString, id);
        SheetFixture f;
        f.session.sim().scriptFault(kDetail, SimFault::status(200, answer(detail(QJsonObject{{QStringLiteral("CartTId"), id}}))));
        f.open();
        QTRY_COMPARE(f.requests(kSheet).size(), 1);
        // The blank or empty key is sent as it stands, not dropped.
        QCOMPARE(f.requests(kSheet).constFirst().json.toObject(), (QJsonObject{{QStringLiteral("_id"), id}}));
    }

    // Missing, null and empty parameters show "-", a blank one stays; missing names show nothing.
    void missingParametersShowADash()
    {
        SheetFixture f;
        // Covers each case once: a null name, a blank, an empty and a null parameter, and two real
        // values.
        QJsonObject d{{QStringLiteral("BrandName"), QJsonValue::Null},
                      {QStringLiteral("S1"), QStringLiteral(" ")},
                      {QStringLiteral("S2"), QString()},
                      {QStringLiteral("S3"), QJsonValue::Null},
                      {QStringLiteral("S5"), QStringLiteral("1.5L")},
                      {QStringLiteral("A51"), QStringLiteral("Euro 5")}};
        f.session.sim().scriptFault(kSheet, SimFault::status(200, answer(d)));
        f.open();
        QTRY_COMPARE(f.labels(VehicleModelSheet::Basic).at(2), QStringLiteral(" "));
        // The two names show an empty label when missing or null, while the parameters S1 to S8
        // show "-" when missing, null or empty; S1's blank stays.
        QCOMPARE(f.labels(VehicleModelSheet::Basic),
                 (QStringList{"", "", " ", "-", "-", "-", "1.5L", "-", "-", "-"}));
        QCOMPARE(f.labels(VehicleModelSheet::Engine).constLast(), QStringLiteral("Euro 5"));
        // No Body member is given, so all 10 labels show "-".
        QCOMPARE(f.labels(VehicleModelSheet::Body), QStringList(10, QStringLiteral("-")));
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(f.logoRequests().isEmpty());   // no logo name, nothing fetched
        QVERIFY(!f.hasLogo());
    }

    // A failure or an answer without a record or a sheet: "loading_failed", and record and labels stay.
    void failuresKeepRecordAndLabels_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<SimFault>("fault");
        // Every fault is tried on both chain operations.
        for (const QString &operation : {kDetail, kSheet}) {
            // A Latin-1 copy so the row name can be formatted with %s.
            const QByteArray name = operation.toLatin1();
            QTest::addRow("%s: 500", name.constData()) << operation << SimFault::status(500);
            QTest::addRow("%s: HTML", name.constData()) << operation << SimFault::html();
            QTest::addRow("%s: d null", name.constData()) << operation << SimFault::nullD();
            QTest::addRow("%s: empty", name.constData()) << operation << SimFault::empty();
            QTest::addRow("%s: dropped", name.constData()) << operation << SimFault::drop();
            QTest::addRow("%s: endless", name.constData()) << operation << SimFault::endless();
            QTest::addRow("%s: trickle", name.constData()) << operation << SimFault::trickle(kFaultTrickleMs);
            QTest::addRow("%s: no answer", name.constData()) << operation << SimFault::noAnswer();
        }
    }

    void failuresKeepRecordAndLabels()
    {
        QFETCH(QString, operation);
        QFETCH(SimFault, fault);
        SheetFixture f;
        f.open();
        // Waits for the whole chain, logo included, so the saved labels and record are the final
        // ones.
        QTRY_VERIFY(f.hasLogo());
        const std::shared_ptr<const Device> record = f.sheet->deviceDetail();
        const QStringList basic = f.labels(VehicleModelSheet::Basic);
        const QStringList engine = f.labels(VehicleModelSheet::Engine);

        // The short deadline once the sheet stands, and only for a row that needs it: the sound answers around
        // the failing one must not race it on a loaded machine.
        if (endsOnDeadline(fault))
            ServiceClient::sharedClient().setTransferTimeouts(kFaultDeadlineMs, kFaultDeadlineMs);
        // Restores the default deadlines when the slot ends, even when a check fails and returns
        // early.
        const auto restore = qScopeGuard([] {
            ServiceClient::sharedClient().setTransferTimeouts(ServiceClient::kTransferTimeoutMs,
                                                             ServiceClient::kTraceTransferTimeoutMs);
        });
        // Cleared so the logo check below counts only requests from this reappearance.
        f.session.sim().clearRequests();
        f.session.sim().scriptFault(operation, fault);
        f.reappear();
        QTRY_COMPARE_WITH_TIMEOUT(alertMessages(), QStringList{Texts::text(QStringLiteral("loading_failed"))}, 20000);
        QTRY_VERIFY(DeviceScreensSession::idle());
        // A detail failure keeps the very same record object and never asks for the sheet.
        if (operation == kDetail) {
            QCOMPARE(f.sheet->deviceDetail(), record);
            QCOMPARE(f.requests(kSheet).size(), 0);
        }
        QCOMPARE(f.labels(VehicleModelSheet::Basic), basic);
        QCOMPARE(f.labels(VehicleModelSheet::Engine), engine);
        // The logo stays and is not fetched again after a failure.
        QVERIFY(f.hasLogo());
        QVERIFY(f.logoRequests().isEmpty());
    }

    // The logo is a plain GET below the service's host, without the session.
    void theLogoIsAPlainGet()
    {
        SheetFixture f;
        f.open();
        QTRY_VERIFY(f.hasLogo());
        const QList<RecordedRequest> logos = f.logoRequests();
        QCOMPARE(logos.size(), 1);
        // Sent as GET with no cookie and an empty body, unlike the chain's requests.
        QCOMPARE(logos.constFirst().method, QByteArray("GET"));
        QVERIFY(!logos.constFirst().hasHeader("Cookie"));
        QVERIFY(!logos.constFirst().hasHeader("Set-Cookie"));
        QVERIFY(logos.constFirst().body.isEmpty());
        // The path is the logo folder followed by the name from the sheet's carData.
        QCOMPARE(logos.constFirst().path, QStringLiteral("/images/CarBrand/") + *f.sheet->carData().brandLogo);
    }

    void aLogoThatCannotBeHadLeavesItEmpty_data()
    {
        QTest::addColumn<std::optional<SimFault>>("fault");
        QTest::addColumn<QJsonValue>("logoName");
        QTest::addColumn<bool>("fetched");
        const QJsonValue demo = QStringLiteral("aurora.png");
        // The first seven rows fetch the demo logo and fail it on the way; each must leave the
        // logo empty.
        QTest::newRow("404") << std::optional(SimFault::status(404)) << demo << true;
        QTest::newRow("no picture") << std::optional(SimFault::html()) << demo << true;
        QTest::newRow("empty") << std::optional(SimFault::empty()) << demo << true;
        QTest::newRow("dropped") << std::optional(SimFault::drop()) << demo << true;
        // 3 << 20 is 3145728 bytes, 3 MiB, above the 2 MB the row name gives.
        QTest::newRow("over 2 MB") << std::optional(SimFault::oversize(3 << 20)) << demo << true;
        QTest::newRow("endless") << std::optional(SimFault::endless()) << demo << true;
        QTest::newRow("trickle past the deadline") << std::optional(SimFault::trickle(kFaultTrickleMs)) << demo << true;
        // An unknown name is still fetched; the remaining rows give a name that is refused or no
        // name, and nothing is fetched.
        QTest::newRow("unknown logo") << std::optional<SimFault>() << QJsonValue(QStringLiteral("nobody.png")) << true;
        QTest::newRow("no address from the name") << std::optional<SimFault>() << QJsonValue(QStringLiteral("au rora.png")) << false;
        QTest::newRow("name leaves the folder") << std::optional<SimFault>() << QJsonValue(QStringLiteral("../../Server/x.png")) << false;
        QTest::newRow("no logo name") << std::optional<SimFault>() << QJsonValue(QJsonValue::Null) << false;
    }

    void aLogoThatCannotBeHadLeavesItEmpty()
    {
        QFETCH(std::optional<SimFault>, fault);
        QFETCH(QJsonValue, logoName);
        QFETCH(bool, fetched);
        SheetFixture f;
        f.open();
        QTRY_VERIFY(f.hasLogo());
        // The short logo deadline makes the endless and trickle rows end within the waits below.
        f.sheet->setLogoDeadline(kFaultDeadlineMs);
        f.session.sim().clearRequests();
        if (fault)
            f.session.sim().scriptFault(kLogos, *fault);
        // A fresh sheet whose only change is the logo name under test.
        QJsonObject d = namedSheet();
        d.insert(QStringLiteral("BrandLogo"), logoName);
        f.session.sim().scriptFault(kSheet, SimFault::status(200, answer(d)));
        f.reappear();
        // The new sheet's labels must arrive whatever happens to its logo.
        QTRY_COMPARE(f.labels(VehicleModelSheet::Basic).constFirst(), QStringLiteral("CarSeriesName"));
        // The logo of the earlier appearance is cleared, not kept, once the new one cannot be had.
        QTRY_VERIFY_WITH_TIMEOUT(!f.hasLogo(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(DeviceScreensSession::idle(), 10000);
        // A dropped GET may be sent a second time by the network stack; at least one went out.
        QCOMPARE(!f.logoRequests().isEmpty(), fetched);
        // A logo failure shows no alert, unlike failures of the chain.
        QVERIFY(alertMessages().isEmpty());
    }

    // The newest chain wins: a slow answer of an earlier appearance does not overwrite a later one.
    void theNewestChainWins()
    {
        SheetFixture f;
        // Only the first sheet request is held back 600 ms; the default demo sheet follows.
        f.session.sim().scriptFault(kSheet, SimFault::delay(600), 1);
        f.open();
        QTRY_COMPARE(f.requests(kSheet).size(), 1);
        // The second appearance's sheet answers at once with the named sheet.
        f.session.sim().scriptFault(kSheet, SimFault::status(200, answer(namedSheet())), 1);
        f.reappear();
        QTRY_COMPARE(f.labels(VehicleModelSheet::Basic).constFirst(), QStringLiteral("CarSeriesName"));
        // During this wait the delayed first answer arrives and must not replace the labels.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.labels(VehicleModelSheet::Basic).constFirst(), QStringLiteral("CarSeriesName"));
    }

    // The right button opens the chooser with the record just read, the sheet's own; coming back loads again.
    void carTypeOpensTheChooser()
    {
        SheetFixture f;
        f.open();
        QTRY_VERIFY(f.hasLogo());
        QCOMPARE(f.sheet->carTypeButton()->text(), Texts::text(QStringLiteral("car_type")));
        // The chooser comes from the screen factory registered in initTestCase.
        f.sheet->carTypeButton()->click();
        auto *chooser = qobject_cast<VehicleModelSettingVC *>(f.host.nav->topViewController());
        QVERIFY(chooser);
        const Device *held = f.sheet->deviceDetail().get();
        // The chooser gets the same Device object the sheet holds, not a copy and not the
        // opener's.
        QCOMPARE(chooser->deviceDetail().get(), held);
        QCOMPARE(ValueKinds::display(chooser->deviceDetail()->serialNumber), kObdSuv);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(!chooser->isPanelShown());
        // Opening the chooser asks no brand list by itself.
        QCOMPARE(f.requests(QStringLiteral("SearchCarBrandList")).size(), 0);
        const qsizetype details = f.requests(kDetail).size();
        // Popping the chooser makes the sheet appear again, which asks for the detail once more.
        f.host.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(f.requests(kDetail).size(), details + 1);
    }

    // A model saved in the chooser is the one the sheet shows once the success alert took the user back.
    void afterASaveTheSheetShowsTheNewModel()
    {
        SheetFixture f;
        f.open();
        QTRY_VERIFY(f.hasLogo());
        const QString before = f.sheet->deviceDetail()->kvd913DeviceConfig->cartTID.toString();
        f.sheet->carTypeButton()->click();
        QPointer<VehicleModelSettingVC> chooser = qobject_cast<VehicleModelSettingVC *>(f.host.nav->topViewController());
        QVERIFY(chooser);
        QVERIFY(!chooser->isPanelShown());   // nothing opens by itself

        const auto choose = [&](VehicleModelSettingVC::ChoiceField field, const QString &text) {
            chooser->choiceButton(field)->click();
            QTRY_VERIFY(!chooser->isLoading());
            const int row = int(chooser->shownRows().indexOf(text));
            QVERIFY2(row >= 0, qPrintable(text + QStringLiteral(" in ") + chooser->shownRows().join(u'|')));
            chooser->didSelectRow(row);
        };
        // Picks a model whose key differs from the current one: when the record already holds
        // 1020201, the Voyager, Cedar Lane is chosen instead.
        const bool boreal = before != QLatin1String("1020201");
        choose(VehicleModelSettingVC::ChoiceField::Brand, boreal ? QStringLiteral("Boreal") : QStringLiteral("Cedar"));
        choose(VehicleModelSettingVC::ChoiceField::Series, boreal ? QStringLiteral("Boreal Voyager") : QStringLiteral("Cedar Lane"));
        const QString model = boreal ? QStringLiteral("Voyager 2.4L Automatic 7-seat") : QStringLiteral("Lane 1.6L Manual");
        choose(VehicleModelSettingVC::ChoiceField::Model, model);
        // The key of the chosen model, checked against the current one so the reload proves a
        // change.
        const QString key = chooser->selectedCarType()->constFirst();
        QVERIFY(key != before);
        chooser->carBodyCodeTextField()->setText(QStringLiteral("LVSHFFAL0CF123456"));
        chooser->carCodeTextField()->setText(QStringLiteral("B-54321"));
        // The mileage is saved as its whole part, so 23456.7 is read back below as 23456.
        chooser->milTextField()->setText(QStringLiteral("23456.7"));
        chooser->doneButton()->click();
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(QStringLiteral("success"))});

        // Counted before the alert closes, since closing it takes the user back and starts the
        // chain.
        const qsizetype sheets = f.requests(kSheet).size();
        closeAlerts();
        QTRY_COMPARE(f.host.nav->topViewController(), f.sheet.data());
        QTRY_COMPARE(f.requests(kSheet).size(), sheets + 1);
        // The sheet asks for the new model by the key just saved.
        QCOMPARE(f.requests(kSheet).constLast().json.toObject().value(QStringLiteral("_id")), QJsonValue(key));
        // Tag 1 of Comprehensive shows the model name from the newly fetched sheet.
        QTRY_COMPARE(f.sheet->valueLabel(VehicleModelSheet::Comprehensive, 1)->text(), model);
        // The config is read from the record the chain fetched again, so it reflects the saved
        // values.
        const KVD913DeviceConfig &saved = *f.sheet->deviceDetail()->kvd913DeviceConfig;
        QCOMPARE(saved.carCode, QJsonValue(QStringLiteral("B-54321")));
        QCOMPARE(ValueKinds::integer(saved.mil), 23456);
        // The alarm switches were not part of the save: the security settings keep theirs.
        QVERIFY(!f.requests(QStringLiteral("SetKVD913DOpt")).constFirst().json[QStringLiteral("opt")].toObject().contains(QStringLiteral("AlV1")));
    }
};

VG_TEST(VehicleModelVCTest)

#include "VehicleModelVCTest.moc"
