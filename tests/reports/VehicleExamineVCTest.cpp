/*
 * Tests the vehicle examine screen: a scan paced in steps up to 100 on a striped progress bar with
 * an animated frame view, which asks the simulator for an item list and at the end shows it as
 * tinted rows or as a single failed-scan row. ExamineFixture opens the screen with a fixed random
 * source and step interval, and steps() calls paceStep directly, so tests decide when steps
 * happen; kNever keeps the timer from stepping on its own. Faults scripted on the item operation
 * choose what answer arrives and when. Other tests cover the frame cache, the layout, the result
 * panel's reading, the needle sweep and the bar's travel.
 */
#include "ReportsFixture.h"

#include "ExamineFrames.h"
#include "ExamineResultView.h"
#include "FrameAnimationView.h"
#include "ImageRotateFlip.h"
#include "Images.h"
#include "ObdGauges.h"
#include "ReportScreens.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "StripedProgressBar.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "VehicleExamineVC.h"

#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

using namespace ReportsTest;

namespace {

const QString kItems = QStringLiteral("GetKVD913KVD913Resp");
const QString kState = QStringLiteral("GetOBDStateInfoDeviceState");
constexpr int kNever = 3600000;   // a step interval that never comes during a test

// Three items; the third has a blank Value.
const QByteArray kThreeItems = R"({"d":[
    {"_id":"V056","Value":"12.5","Name":"Fuel","UpdateTime":"/Date(1399104300000)/","Danwei":"L"},
    {"_id":"V046","Value":"90","Name":"Coolant","UpdateTime":"/Date(1399104300000)/","Danwei":"°C"},
    {"_id":"V049","Value":"","Name":"Battery","UpdateTime":"/Date(1399104300000)/","Danwei":"V"}]})";
// Each row is Name, ": ", Value and then Danwei, so the blank Value leaves only the unit, as in
// "Battery: V".
const QStringList kThreeRows{QStringLiteral("Fuel: 12.5L"), QStringLiteral("Coolant: 90°C"), QStringLiteral("Battery: V")};

struct ExamineFixture : ScreenFixture
{
    // stepMs 0: the scan's own pace (random 0 makes it 2 s).
    void open(int stepMs, quint32 random = 0)
    {
        // The random source and step interval are set before the push, because the scan starts
        // when the screen is shown and the tests check the pacer right after open.
        screen = new VehicleExamineVC;
        screen->setSerialNumber(kObdSuv);
        screen->setRandomSource([random] { return random; });
        screen->setStepInterval(stepMs);
        host.push(screen);
    }

    void script(const SimFault &fault) { session.sim().scriptFault(kItems, fault); }
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            screen->paceStep();
    }
    bool finished() const { return screen->phase() == VehicleExamineVC::Phase::Finished; }
    // The state of a scan that has just started: Scanning phase, bar at 0, label "scan_in" with no
    // dots, table hidden and empty, frames shown and playing, and the bar animating.
    bool scanningFromScratch() const
    {
        return screen->phase() == VehicleExamineVC::Phase::Scanning && screen->progressView()->value() == 0
               && label() == Texts::text("scan_in") && !screen->tableView()->isVisibleTo(screen)
               && screen->rowTexts().isEmpty() && screen->imageView()->isVisibleTo(screen)
               && screen->imageView()->isAnimating() && screen->progressView()->isAnimating();
    }
    QString label() const { return screen->examineStateLabel()->text(); }
    QListWidgetItem *row(int r) const { return screen->tableView()->item(r); }
    QColor paintedRow(int r) const
    {
        // Right of any text, in the middle of the row.
        QWidget *rows = screen->tableView()->viewport();
        // Samples 4 px in from the viewport's right edge and 17 px below the top of row r, near
        // the middle of a 35 px row.
        return rows->grab().toImage().pixelColor(rows->width() - 4, r * VehicleExamineVC::kRowHeight + 17);
    }

    QPointer<VehicleExamineVC> screen;
};

bool samePicture(const QLabel *label, const QImage &expected)
{
    // Both images are converted to ARGB32 first, so equal pixels stored in different formats still
    // compare equal.
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32)
           == expected.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class VehicleExamineVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theScreenTableOpensIt()
    {
        // The screens are unregistered before any check runs, so a failing check cannot leave
        // entries registered.
        registerReportScreens();
        std::unique_ptr<Screen> screen(ScreenFactory::create(ScreenName::kVehicleExamineVC,
                                                             {{ScreenArg::kSerialNumber, kObdSuv}}));
        for (const ScreenEntry &entry : ScreenTable::entries())
            ScreenFactory::unregisterScreen(entry.name);
        auto *examine = qobject_cast<VehicleExamineVC *>(screen.get());
        QVERIFY(examine);
        QCOMPARE(examine->serialNumber(), kObdSuv);
    }

    void theRandomNumberPicksTheScanLength_data()
    {
        QTest::addColumn<quint32>("random");
        QTest::addColumn<int>("seconds");
        // The rows fit seconds = 2 + the low three bits of random: 8 gives 2, 0xffffffff gives 9,
        // and 0x12345675 gives 2 + 5 = 7.
        QTest::newRow("0") << quint32(0) << 2;
        QTest::newRow("7") << quint32(7) << 9;
        QTest::newRow("8 wraps") << quint32(8) << 2;
        QTest::newRow("all bits") << quint32(0xffffffff) << 9;
        QTest::newRow("low bits 5") << quint32(0x12345675) << 7;
    }

    void theRandomNumberPicksTheScanLength()
    {
        QFETCH(quint32, random);
        QFETCH(int, seconds);
        ExamineFixture f;
        f.open(0, random);
        QCOMPARE(f.screen->examineTime(), seconds);
        // A hundred steps over the scan.
        QCOMPARE(f.screen->pacer().interval(), seconds * 10);
        QVERIFY(f.screen->pacer().isActive());
        QVERIFY(f.scanningFromScratch());
        QCOMPARE(f.screen->title(), Texts::text("physical_examination"));

        QTRY_COMPARE(f.requests(kItems).size(), 1);
        const RecordedRequest request = f.requests(kItems).constFirst();
        // The request body carries only the serial number, and its Cookie header is the session's
        // cookie.
        QCOMPARE(request.json.toObject(), (QJsonObject{{QStringLiteral("Serialnumber"), kObdSuv}}));
        QCOMPARE(QString::fromLatin1(request.header("Cookie")), f.session.cookie());
    }

    // The pacer takes the scan's steps (here one a millisecond); the test takes the rest to the end.
    void aScanEndsWithTintedRows()
    {
        ExamineFixture f;
        f.script(SimFault::status(200, kThreeItems));
        f.open(1);
        QVERIFY(!f.finished());
        // First the pacer takes at least 3 steps by itself. steps(100) then ends the scan however
        // many steps the pacer has already taken, since steps after the end change nothing.
        QTRY_VERIFY(f.screen->progressView()->value() >= 3);
        QTRY_VERIFY(f.screen->dataList().has_value());
        f.steps(100);
        QVERIFY(f.finished());
        QCOMPARE(f.screen->rowTexts(), kThreeRows);

        QCOMPARE(f.label(), Texts::text("scan_finish"));
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(f.row(r)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
            QCOMPARE(f.row(r)->sizeHint().height(), 35);
        }
        // Rows are tinted alternately: even rows white and odd rows (244, 244, 245).
        QCOMPARE(f.paintedRow(0), QColor(Qt::white));
        QCOMPARE(f.paintedRow(1), QColor(244, 244, 245));
        QCOMPARE(f.paintedRow(2), QColor(Qt::white));

        QVERIFY(f.screen->progressView()->isFull());
        QVERIFY(!f.screen->progressView()->isAnimating());
        QVERIFY(!f.screen->pacer().isActive());
        QVERIFY(!f.screen->imageView()->isVisibleTo(f.screen));
        QVERIFY(!f.screen->imageView()->isAnimating());
        QVERIFY(f.screen->tableView()->isVisibleTo(f.screen));
        QVERIFY(notices(f.screen).isEmpty());
    }

    void theLabelCountsDotsByTheSteps_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("dots");
        // The dot count is (steps / 10) % 3; for example, 29 gives 2, 30 gives 0 and 99 gives 9 %
        // 3 = 0.
        QTest::newRow("1") << 1 << QString();
        QTest::newRow("9") << 9 << QString();
        QTest::newRow("10") << 10 << QStringLiteral(".");
        QTest::newRow("19") << 19 << QStringLiteral(".");
        QTest::newRow("20") << 20 << QStringLiteral("..");
        QTest::newRow("29") << 29 << QStringLiteral("..");
        QTest::newRow("30 starts over") << 30 << QString();
        QTest::newRow("40") << 40 << QStringLiteral(".");
        QTest::newRow("99") << 99 << QString();
    }

    void theLabelCountsDotsByTheSteps()
    {
        QFETCH(int, steps);
        QFETCH(QString, dots);
        ExamineFixture f;
        f.open(kNever);
        f.steps(steps);
        QCOMPARE(f.label(), Texts::text("scan_in") + dots);
        // The bar's value is the number of steps taken.
        QCOMPARE(f.screen->progressView()->value(), steps);
        QVERIFY(!f.finished());
    }

    void theHundredthStepEnds()
    {
        ExamineFixture f;
        f.script(SimFault::status(200, kThreeItems));
        f.open(kNever);
        QTRY_VERIFY(f.screen->dataList().has_value());
        f.steps(99);
        QVERIFY(!f.finished());
        // The list has arrived, but the table stays hidden until the hundredth step.
        QVERIFY(f.screen->tableView()->isHidden());
        f.steps(1);
        QVERIFY(f.finished());
        QCOMPARE(f.label(), Texts::text("scan_finish"));
        // Later steps change nothing.
        f.steps(5);
        QCOMPARE(f.screen->progressView()->value(), 100);
        QCOMPARE(f.label(), Texts::text("scan_finish"));
    }

    void answersWithoutItemsShowTheFailedScan_data()
    {
        QTest::addColumn<SimFault>("answer");
        QTest::addColumn<bool>("networkNotice");
        // Empty, null, blank or d-less answers end the scan as failed with no notice. Error
        // statuses, HTML, a dropped connection and an endless answer also show the network notice.
        QTest::newRow("empty d") << SimFault::status(200, "{\"d\":[]}") << false;
        QTest::newRow("d null") << SimFault::nullD() << false;
        QTest::newRow("blank") << SimFault::empty() << false;
        QTest::newRow("status 500") << SimFault::status(500) << true;
        QTest::newRow("html") << SimFault::html() << true;
        QTest::newRow("no d") << SimFault::status(200, "{\"x\":1}") << false;
        QTest::newRow("dropped") << SimFault::drop() << true;
        QTest::newRow("endless") << SimFault::endless() << true;
    }

    void answersWithoutItemsShowTheFailedScan()
    {
        QFETCH(SimFault, answer);
        QFETCH(bool, networkNotice);
        ExamineFixture f;
        f.script(answer);
        f.open(kNever);
        // A notice row waits for the "bad_netword" notice; the others wait for the list to be set.
        if (networkNotice)
            QTRY_COMPARE(notices(f.screen), QStringList{Texts::text("bad_netword")});
        else
            QTRY_VERIFY(f.screen->dataList().has_value());
        f.steps(100);
        QVERIFY(f.finished());
        QCOMPARE(f.label(), Texts::text("scan_failed"));
        QCOMPARE(f.screen->rowTexts(), QStringList{Texts::text("no_scan_to_OBD_news")});
        // The failed-scan row is centred, unlike the left-aligned item rows.
        QCOMPARE(f.row(0)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        QVERIFY(f.screen->tableView()->isVisibleTo(f.screen));
        if (!networkNotice)
            QVERIFY(notices(f.screen).isEmpty());
    }

    void aFailureKeepsTheItemsHeld_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("status 500") << SimFault::status(500);
        QTest::newRow("html") << SimFault::html();
        QTest::newRow("dropped") << SimFault::drop();
        QTest::newRow("endless") << SimFault::endless();
    }

    void aFailureKeepsTheItemsHeld()
    {
        QFETCH(SimFault, fault);
        ExamineFixture f;
        f.script(SimFault::status(200, kThreeItems));
        f.open(kNever);
        QTRY_VERIFY(f.screen->dataList().has_value());
        f.steps(100);
        QCOMPARE(f.screen->rowTexts(), kThreeRows);

        f.script(fault);
        // Covering and uncovering the screen starts a new scan, which asks for the items again and
        // now meets the fault.
        f.host.cover();
        f.host.uncover();
        QTRY_COMPARE(notices(f.screen), QStringList{Texts::text("bad_netword")});
        f.steps(100);
        QVERIFY(f.finished());
        // The rows from the earlier scan survive the failure, and the scan still ends as finished.
        QCOMPARE(f.screen->rowTexts(), kThreeRows);
        QCOMPARE(f.label(), Texts::text("scan_finish"));
    }

    void aListAfterTheEndIsShownAsAtTheEnd_data()
    {
        QTest::addColumn<SimFault>("late");
        QTest::newRow("delayed") << SimFault::delay(100);
        // The demo list, about 1.2 KB, in some 20 pieces.
        QTest::newRow("trickled") << SimFault::trickle(5, 64);
    }

    void aListAfterTheEndIsShownAsAtTheEnd()
    {
        QFETCH(SimFault, late);
        ExamineFixture f;
        f.script(late);
        f.open(kNever);
        // All hundred steps are taken before the late answer comes, so the scan first ends with no
        // list and shows as failed.
        f.steps(100);
        QVERIFY(f.finished());
        QVERIFY(!f.screen->dataList());
        QCOMPARE(f.label(), Texts::text("scan_failed"));
        QCOMPARE(f.screen->rowTexts(), QStringList{Texts::text("no_scan_to_OBD_news")});

        // The simulator's demo list: a dozen items, engine speed first.
        QTRY_COMPARE(f.label(), Texts::text("scan_finish"));
        QCOMPARE(f.screen->rowTexts().size(), 12);
        QVERIFY(f.screen->rowTexts().constFirst().startsWith(QStringLiteral("Engine speed: ")));
        QCOMPARE(f.paintedRow(1), QColor(244, 244, 245));
        QVERIFY(notices(f.screen).isEmpty());

        // A later empty list sets the label as the end would have.
        f.script(SimFault::status(200, "{\"d\":[]}"));
        // Asked for directly, outside any scan.
        f.screen->loadOBDInfo();
        QTRY_COMPARE(f.label(), Texts::text("scan_failed"));
        QCOMPARE(f.screen->rowTexts(), QStringList{Texts::text("no_scan_to_OBD_news")});
    }

    void aSecondVisitStartsAFreshScan()
    {
        ExamineFixture f;
        f.script(SimFault::status(200, kThreeItems));
        f.open(kNever);
        QTRY_VERIFY(f.screen->dataList().has_value());
        f.steps(100);
        QCOMPARE(f.screen->rowTexts(), kThreeRows);

        f.script(SimFault::status(200, "{\"d\":[]}"));
        f.host.cover();
        f.host.uncover();
        // The uncovered screen restarts at once from step 0, and its request below is the second
        // one.
        QVERIFY(f.scanningFromScratch());
        QVERIFY(f.screen->pacer().isActive());
        QTRY_COMPARE(f.requests(kItems).size(), 2);
        f.steps(100);
        QVERIFY(f.finished());
        QTRY_COMPARE(f.label(), Texts::text("scan_failed"));
        QCOMPARE(f.screen->rowTexts(), QStringList{Texts::text("no_scan_to_OBD_news")});
    }

    void leavingMidScanStopsItAndTheNextVisitTakesAHundredSteps()
    {
        ExamineFixture f;
        f.open(kNever);
        f.steps(40);
        // Covering the screen mid-scan stops the pacer and the frames and leaves the phase Idle.
        f.host.cover();
        QVERIFY(!f.screen->pacer().isActive());
        QVERIFY(!f.screen->imageView()->isAnimating());
        QCOMPARE(f.screen->phase(), VehicleExamineVC::Phase::Idle);
        f.steps(100);   // a stopped scan takes no steps
        QCOMPARE(f.screen->progressView()->value(), 40);

        f.host.uncover();
        QVERIFY(f.scanningFromScratch());
        // The spy starts after the reset, so 100 value changes mean each of the 100 steps raised
        // the bar once.
        QSignalSpy raised(f.screen->progressView(), &StripedProgressBar::valueChanged);
        f.steps(99);
        QVERIFY(!f.finished());
        f.steps(1);
        QVERIFY(f.finished());
        QCOMPARE(raised.size(), 100);
    }

    void framesAreDrawnOnceAndTurn()
    {
        // Earlier tests may already have drawn some frames, so only an upper bound holds here.
        QVERIFY(ExamineFrames::drawnCount() <= ExamineFrames::kCount);
        QList<qint64> keys;
        for (int i = 0; i < ExamineFrames::kCount; ++i) {
            const QImage frame = ExamineFrames::frame(i);
            QCOMPARE(frame.size(), QSize(300, 300));
            keys << frame.cacheKey();
        }
        // Every frame has been drawn once, and the unchanged cache keys on the second pass show
        // they were kept rather than drawn again.
        QCOMPARE(ExamineFrames::drawnCount(), ExamineFrames::kCount);
        for (int i = 0; i < ExamineFrames::kCount; ++i)
            QCOMPARE(ExamineFrames::frame(i).cacheKey(), keys.at(i));
        // An index of kCount wraps round to frame 0 without drawing a new frame.
        QCOMPARE(ExamineFrames::frame(ExamineFrames::kCount).cacheKey(), keys.at(0));
        QCOMPARE(ExamineFrames::drawnCount(), ExamineFrames::kCount);
        QVERIFY(ExamineFrames::frame(0) != ExamineFrames::frame(15));

        // A screen shows the first frame still and plays all of them in three seconds.
        ExamineFixture f;
        f.open(kNever);
        const FrameAnimationView *view = f.screen->imageView();
        QCOMPARE(view->image().cacheKey(), keys.at(0));
        // 60 images over 3000 ms is 50 ms an image.
        QCOMPARE(view->animationImageCount(), 60);
        QCOMPARE(view->animationDuration(), 3000);
        QCOMPARE(view->animationRepeatCount(), 11111);
        QCOMPARE(view->geometry(), QRect(10, 100, 300, 300));
        QCOMPARE(ExamineFrames::drawnCount(), ExamineFrames::kCount);
    }

    void theScanViewsSitWhereTheyShould()
    {
        ExamineFixture f;
        f.open(kNever);
        const int w = f.screen->width();
        QCOMPARE(w, 320);
        QCOMPARE(f.screen->examineStateLabel()->geometry(), QRect(40, 20, 240, 30));
        // The bar sits 40 px in from each side, so at width 320 it is 240 wide.
        QCOMPARE(f.screen->progressView()->geometry(), QRect(40, 50, w - 80, 22));
        QCOMPARE(f.screen->progressView()->color(), QColor(27, 189, 229));
        QVERIFY(f.screen->progressView()->isFlat());
        QVERIFY(!f.screen->progressView()->showsText());
        QCOMPARE(f.screen->tableView()->geometry(), QRect(0, 95, 320, f.screen->height() - 95));
    }

    void resultPanelShowsTheReadingAsItCame()
    {
        ExamineFixture f;
        f.session.sim().scriptFault(kState, SimFault::status(200, QJsonDocument(QJsonObject{
            {QStringLiteral("d"), QJsonObject{{QStringLiteral("ObdInfo"), QJsonObject{
                {QStringLiteral("V056"), QStringLiteral("35.2")},
                {QStringLiteral("V049"), QString()},
                {QStringLiteral("V046"), QStringLiteral("90")},
                {QStringLiteral("V055"), QStringLiteral("4500")},
                {QStringLiteral("V054"), QStringLiteral("90")}}}}}}).toJson(QJsonDocument::Compact)));
        f.open(kNever);
        ExamineResultView *panel = f.screen->resultView();
        // The panel stays hidden until initExamineResultView; then it fills the screen and hides
        // exView.
        QVERIFY(!panel->isVisibleTo(f.screen));
        f.screen->initExamineResultView();
        QVERIFY(panel->isVisibleTo(f.screen));
        QVERIFY(!f.screen->exView()->isVisibleTo(f.screen));
        QCOMPARE(panel->geometry(), f.screen->rect());
        QCOMPARE(panel->dialView()->y(), 90);
        QCOMPARE(panel->stateOfDoorView()->geometry().bottom(), panel->height() - 1);
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("youhao"))->text(), Texts::text("oil_consumption"));
        QCOMPARE(panel->moreInfo()->text(), Texts::text("more_info"));

        f.screen->loadOBDInfo2();
        // Each value label shows its reading followed by its unit. A blank reading shows the unit
        // alone, and label 104 shows only "KM".
        QTRY_COMPARE(panel->valueLabel(101)->text(), QStringLiteral("35.2L"));
        QCOMPARE(panel->valueLabel(102)->text(), QStringLiteral("V"));   // blank stays blank
        QCOMPARE(panel->valueLabel(103)->text(), QStringLiteral("90°C"));
        QCOMPARE(panel->valueLabel(104)->text(), QStringLiteral("KM"));
        QCOMPARE(panel->valueLabel(105)->text(), QStringLiteral("4500"));
        QCOMPARE(panel->valueLabel(106)->text(), QStringLiteral("90"));
        const RecordedRequest request = f.requests(kState).constFirst();
        QCOMPARE(request.json.toObject(), (QJsonObject{{QStringLiteral("Serialnumber"), kObdSuv}}));
        QCOMPARE(QString::fromLatin1(request.header("Cookie")), f.session.cookie());
        // The needle pictures match the gauge drawings made from the reading the screen holds.
        QVERIFY(samePicture(panel->rotateSpeedView(), ObdGauges::engineNeedle(f.screen->obdInfo())));
        QVERIFY(samePicture(panel->speedView(), ObdGauges::speedNeedle(f.screen->obdInfo())));
        QTRY_VERIFY(DeviceScreensSession::idle());

        // An answer that says nothing keeps the reading.
        for (const SimFault &fault : {SimFault::status(500), SimFault::html(), SimFault::nullD()}) {
            const qsizetype sent = f.requests(kState).size();
            f.session.sim().scriptFault(kState, fault);
            f.screen->loadOBDInfo2();
            // Waits for the request to be sent and the session to go idle, so the value is checked
            // only after the answer has been handled.
            QTRY_COMPARE(f.requests(kState).size(), sent + 1);
            QTRY_VERIFY(DeviceScreensSession::idle());
            QCOMPARE(panel->valueLabel(101)->text(), QStringLiteral("35.2L"));
        }
    }

    void needleSweepTurnsUntilTheScreenLeaves()
    {
        ExamineFixture f;
        f.open(kNever);
        ExamineResultView *panel = f.screen->resultView();
        QCOMPARE(panel->isSweeping(), false);
        // A 5 ms sweep lets the needles turn several steps within the wait below.
        panel->setSweepInterval(5);
        f.screen->doAnimateWithSpeed();
        QVERIFY(panel->isSweeping());
        QTRY_VERIFY(panel->engineSweepAngle() >= 3 * ExamineResultView::kEngineSweepStep);
        const double frames = panel->engineSweepAngle() / ExamineResultView::kEngineSweepStep;
        // Both angles are the same number of steps, so each frame moves both needles one step.
        QCOMPARE(qRound(frames), qRound(panel->speedSweepAngle() / ExamineResultView::kSpeedSweepStep));

        f.host.cover();
        QVERIFY(!panel->isSweeping());   // its timer is all that turns the needles
        const double stoppedAt = panel->engineSweepAngle();
        // The last frame drew the angles before the step.
        const QImage needle = Images::image(QStringLiteral("obd_mid_sd_xz.png"), QSize(120, 120)).toImage();
        // The picture is rotated to the angle less one step, since the angle moves on after each
        // frame is drawn.
        QVERIFY(samePicture(panel->rotateSpeedView(), ImageRotateFlip::rotateImageWithRadian(
                                                          needle, stoppedAt - ExamineResultView::kEngineSweepStep, 0)));
    }

    void travelRaisesTheBarToItsTarget()
    {
        ExamineFixture f;
        f.open(kNever);
        f.screen->setTravelInterval(1);
        StripedProgressBar *bar = f.screen->progressView();
        // At a 1 ms interval the bar climbs to 5, 5% of 100, and its timer stops there.
        f.screen->travel(0.05f);
        QTRY_VERIFY(!f.screen->travelTimer().isActive());
        QCOMPARE(bar->value(), 5);
        // Already past a lower target: no step.
        f.screen->travel(0.03f);
        QCOMPARE(bar->value(), 5);
        QVERIFY(!f.screen->travelTimer().isActive());
        // The last steps to the top.
        bar->setValue(96);
        f.screen->travel(1.0f);
        QTRY_VERIFY(!f.screen->travelTimer().isActive());
        QCOMPARE(bar->value(), 100);
        QVERIFY(!bar->isAnimating());
    }
};

VG_TEST(VehicleExamineVCTest)
#include "VehicleExamineVCTest.moc"
