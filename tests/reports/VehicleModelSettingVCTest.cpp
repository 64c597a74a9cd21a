/*
 * Drives the vehicle model chooser against the simulated service and checks the requests it sends,
 * the rows it shows and what its save does. A ChooserFixture opens the chooser on the SUV device
 * with a fixed clock. Its helpers open one field's list and wait for the answer, or fill the whole
 * form around a model from a scripted list. Each slot clicks buttons, selects rows and scripts
 * faults on the named service operations, then compares recorded requests, shown rows and alert
 * messages. Some rows shorten the shared client's deadlines, and the fixture's destructor puts the
 * defaults back.
 */
#include "ReportsFixture.h"

#include "FaultRows.h"
#include "SentAddresses.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "VehicleModelSettingVC.h"

#include <QDateEdit>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>

using namespace ReportsTest;

namespace {

using Field = VehicleModelSettingVC::ChoiceField;

// Operation names the simulator records requests under; requests(op) filters by them and
// scriptFault targets the next answers of the same name.
const QString kBrands = QStringLiteral("SearchCarBrandList");
const QString kSeries = QStringLiteral("SearchAllCarCarSeriesList");
const QString kModels = QStringLiteral("SearchCarDataStr");
const QString kSave = QStringLiteral("SetKVD913DOpt");

// Wraps list text as the service's answer, so "M1,Name One;M2" becomes {"d":"M1,Name One;M2"}; the
// rows inside are one text, not a JSON array.
QByteArray listAnswer(const QString &rows)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("d"), rows}}).toJson(QJsonDocument::Compact);
}

// Any field that is neither Brand nor Series maps to the model list operation.
QString operationOf(Field field)
{
    return field == Field::Brand ? kBrands : field == Field::Series ? kSeries : kModels;
}

// Shares the ScreenFixture session and host; chooser is the only state added.
struct ChooserFixture : ScreenFixture
{
    // The transfer timeouts belong to the one shared client, so a short deadline set by a fault
    // row would otherwise carry into every later test.
    ~ChooserFixture()
    {
        ServiceClient::sharedClient().setTransferTimeouts(ServiceClient::kTransferTimeoutMs,
                                                         ServiceClient::kTraceTransferTimeoutMs);
    }

    // Only the serial number is set on the record, and the chooser gets it as a shared const
    // Device.
    void open()
    {
        Device device;
        device.serialNumber = kObdSuv;
        chooser = new VehicleModelSettingVC;
        chooser->setDeviceDetail(std::make_shared<const Device>(device));
        // The fixed clock is why an untouched date picker saves "01/15/2015 10:20:30" in
        // savesTheBody.
        chooser->setNow(QDateTime(QDate(2015, 1, 15), QTime(10, 20, 30)));
        host.push(chooser);
    }

    // Opens the list of field with its button and waits for its answer.
    void openList(Field field)
    {
        // Counting earlier requests first makes the wait below need one new request, not one
        // already recorded by an earlier opening.
        const qsizetype before = requests(operationOf(field)).size();
        chooser->choiceButton(field)->click();
        QVERIFY(chooser->isPanelShown());
        // The panel shows at once on the click, but the request goes out asynchronously, hence the
        // polling compare.
        QTRY_COMPARE(requests(operationOf(field)).size(), before + 1);
        // Waiting for loading to end means the rows shown are the answer's and not the loading
        // row, so didSelectRow picks a real entry.
        QTRY_VERIFY(!chooser->isLoading());
    }

    // A model chosen from a scripted list, and the other fields filled.
    void fillForm(const QString &model = QStringLiteral("1010101,Breeze 1.5L Manual Comfort"))
    {
        // The count 1 scripts only the next model answer. The series is typed first because a
        // blank series sends no request at all.
        session.sim().scriptFault(kModels, SimFault::status(200, listAnswer(model)), 1);
        chooser->carSeriesTextField()->setText(QStringLiteral("Aurora Breeze"));
        openList(Field::Model);
        // Row 0 is the scripted model, so its key 1010101 becomes the CartTId that savesTheBody
        // expects.
        chooser->didSelectRow(0);
        chooser->carBodyCodeTextField()->setText(QStringLiteral("LVSHFFAL0CF123456"));
        chooser->carCodeTextField()->setText(QStringLiteral("B-12345"));
        chooser->milTextField()->setText(QStringLiteral("12000"));
    }

    // A QPointer so tests can compare it after the chooser may have been popped and deleted.
    QPointer<VehicleModelSettingVC> chooser;
};

} // namespace

class VehicleModelSettingVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A field's button opens its list with one request and closes it with none; the choices fill the
    // fields down to the model, whose key is kept.
    void buttonsToggleTheListsDownToAModel()
    {
        // Each slot builds its own fixture, so session, host and recorded requests start fresh.
        ChooserFixture f;
        f.open();
        QCOMPARE(f.chooser->title(), Texts::text(QStringLiteral("car_type")));
        // Opening the screen sends nothing; lists are asked only when a field opens.
        QVERIFY(f.session.sim().requests().isEmpty());   // nothing asked at set-up
        QVERIFY(!f.chooser->isPanelShown());

        f.chooser->choiceButton(Field::Brand)->click();
        // Straight after the click, before any answer, the panel holds just the loading row.
        QCOMPARE(f.chooser->shownRows(), QStringList{Texts::text(QStringLiteral("LoadingText"))});
        // The list view sits directly under the brand field, at its bottom-left corner in the
        // chooser's coordinates.
        QCOMPARE(f.chooser->tView()->pos(), f.chooser->brandTextField()->mapTo(f.chooser, QPoint(0, f.chooser->brandTextField()->height())));
        // These four brands come from the simulator's default answer, as no fault is scripted
        // here.
        QTRY_COMPARE(f.chooser->shownRows(), (QStringList{"Aurora", "Boreal", "Cedar", "Dune Motors"}));
        QCOMPARE(f.requests(kBrands).size(), 1);
        // The brand list is asked with an empty body, yet still carries the session cookie.
        QVERIFY(f.requests(kBrands).constFirst().body.isEmpty());
        QCOMPARE(QString::fromLatin1(f.requests(kBrands).constFirst().header("Cookie")), f.session.cookie());

        // A second press on the same button closes the panel and asks nothing; the brand count
        // stays 1 until openList below.
        f.chooser->choiceButton(Field::Brand)->click();
        QVERIFY(!f.chooser->isPanelShown());
        QVERIFY(!f.chooser->tView()->isVisible());
        // A press on another field's button while a panel shows only closes it too.
        f.openList(Field::Brand);
        // After this press, two brand requests and no series request show the series button only
        // closed the open panel.
        f.chooser->choiceButton(Field::Series)->click();
        QVERIFY(!f.chooser->isPanelShown());
        // Waiting for idle gives any late request time to be recorded before the counts are
        // checked.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.requests(kBrands).size(), 2);
        QCOMPARE(f.requests(kSeries).size(), 0);

        f.openList(Field::Brand);
        // Row 1 of the brand list above is "Boreal"; choosing it also closes the panel.
        f.chooser->didSelectRow(1);
        QCOMPARE(f.chooser->brandTextField()->text(), QStringLiteral("Boreal"));
        QVERIFY(!f.chooser->isPanelShown());

        f.openList(Field::Series);
        // The series list is asked with the chosen brand's text as BrandName.
        QCOMPARE(f.requests(kSeries).constLast().json.toObject(), (QJsonObject{{QStringLiteral("BrandName"), QStringLiteral("Boreal")}}));
        QCOMPARE(f.chooser->shownRows(), (QStringList{"Boreal Pixie", "Boreal Voyager"}));
        f.chooser->didSelectRow(1);
        QCOMPARE(f.chooser->carSeriesTextField()->text(), QStringLiteral("Boreal Voyager"));

        f.openList(Field::Model);
        // Unlike the series body, the model body nests the series name under "opt".
        QCOMPARE(DeviceScreensSession::opt(f.requests(kModels).constLast(), QStringLiteral("opt")),
                 (QJsonObject{{QStringLiteral("CarSeriesName"), QStringLiteral("Boreal Voyager")}}));
        QCOMPARE(f.chooser->shownRows(), QStringList{"Voyager 2.4L Automatic 7-seat"});
        // The model panel moves under the model field instead of staying under the brand field.
        QCOMPARE(f.chooser->tView()->pos(), f.chooser->carTypeTextField()->mapTo(f.chooser, QPoint(0, f.chooser->carTypeTextField()->height())));
        f.chooser->didSelectRow(0);
        QCOMPARE(f.chooser->carTypeTextField()->text(), QStringLiteral("Voyager 2.4L Automatic 7-seat"));
        // The choice keeps the row's key first and its name second.
        QCOMPARE(f.chooser->selectedCarType(), std::optional(QStringList{"1020201", "Voyager 2.4L Automatic 7-seat"}));

        // Another brand keeps the chosen model; a touch on the screen itself closes the panel.
        f.openList(Field::Brand);
        // Row 0 picks another brand; the model key stays, so choosing above does not clear choices
        // below.
        f.chooser->didSelectRow(0);
        QCOMPARE(f.chooser->selectedCarType()->constFirst(), QStringLiteral("1020201"));
        f.openList(Field::Brand);
        // The point lies on the chooser but outside the panel and list view.
        QTest::mouseClick(f.chooser, Qt::LeftButton, {}, QPoint(160, 460));
        QVERIFY(!f.chooser->isPanelShown());
    }

    // A blank parent field asks nothing and shows an empty list; spaces are not blank.
    void blankParentAsksNothing_data()
    {
        // asks says whether a request must go out for the parent text given.
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("asks");
        QTest::newRow("series, empty brand") << Field::Series << QString() << false;
        QTest::newRow("model, empty series") << Field::Model << QString() << false;
        // Only an empty text is blank: two spaces count as a name and are sent.
        QTest::newRow("series, brand of spaces") << Field::Series << QStringLiteral("  ") << true;
        QTest::newRow("model, series of spaces") << Field::Model << QStringLiteral("  ") << true;
    }

    void blankParentAsksNothing()
    {
        QFETCH(Field, field);
        QFETCH(QString, parent);
        QFETCH(bool, asks);
        ChooserFixture f;
        f.open();
        (field == Field::Series ? f.chooser->brandTextField() : f.chooser->carSeriesTextField())->setText(parent);
        f.chooser->choiceButton(field)->click();
        QVERIFY(f.chooser->isPanelShown());
        // With a blank parent the panel opens empty and never loads; the idle wait gives a stray
        // request time to show.
        if (!asks) {
            QVERIFY(!f.chooser->isLoading());
            QCOMPARE(f.chooser->shownRows(), QStringList());
            QTRY_VERIFY(DeviceScreensSession::idle());
            QVERIFY(f.session.sim().requests().isEmpty());
            return;
        }
        QTRY_COMPARE(f.requests(operationOf(field)).size(), 1);
        const QJsonObject body = f.requests(operationOf(field)).constFirst().json.toObject();
        // The series body is flat, while the model body nests the series name under "opt", as in
        // the first slot.
        if (field == Field::Series)
            QCOMPARE(body, (QJsonObject{{QStringLiteral("BrandName"), parent}}));
        else
            QCOMPARE(body, (QJsonObject{{QStringLiteral("opt"), QJsonObject{{QStringLiteral("CarSeriesName"), parent}}}}));
        QTRY_VERIFY(!f.chooser->isLoading());
        QCOMPARE(f.chooser->shownRows(), QStringList());   // the service knows no such name
    }

    // A model row shows its name and is chosen for its key; without a name it shows the key, without a
    // key it cannot be chosen.
    void modelRowsShowTheNameAndKeepTheKey()
    {
        ChooserFixture f;
        f.open();
        // Rows split on ";" and key from name on ","; the trailing ";" adds no row, giving three
        // rows: keyed, key only, name only.
        f.session.sim().scriptFault(kModels, SimFault::status(200, listAnswer(QStringLiteral("M1,Name One;M2;,Keyless;"))));
        f.chooser->carSeriesTextField()->setText(QStringLiteral("Any"));
        f.openList(Field::Model);
        QCOMPARE(f.chooser->shownRows(), (QStringList{"Name One", "M2", "Keyless"}));
        // Row 2 has no key, so the select is ignored: the panel stays, the field stays empty and
        // nothing is chosen.
        f.chooser->didSelectRow(2);
        QVERIFY(f.chooser->isPanelShown());
        QVERIFY(f.chooser->carTypeTextField()->text().isEmpty());
        QVERIFY(!f.chooser->selectedCarType());
        // Row 1 has only a key, which is shown as its name and kept as a one-item choice.
        f.chooser->didSelectRow(1);
        QCOMPARE(f.chooser->carTypeTextField()->text(), QStringLiteral("M2"));
        QCOMPARE(f.chooser->selectedCarType(), std::optional(QStringList{"M2"}));
    }

    void savingNeedsAModelAndEveryField_data()
    {
        QTest::addColumn<bool>("chooseModel");
        QTest::addColumn<QString>("carCode");
        QTest::addColumn<QString>("carBodyCode");
        QTest::addColumn<QString>("mil");
        QTest::addColumn<bool>("sends");
        // Typing a model's name is not a choice: without one taken from the list, save refuses
        // with "content_no_nil".
        QTest::newRow("a typed model name is no choice") << false << "B-1" << "VIN1" << "100" << false;
        QTest::newRow("no plate number") << true << "" << "VIN1" << "100" << false;
        QTest::newRow("no frame number") << true << "B-1" << "" << "100" << false;
        QTest::newRow("no mileage") << true << "B-1" << "VIN1" << "" << false;
        // Single spaces count as filled, so this row alone sends and gets "success".
        QTest::newRow("spaces are filled") << true << " " << " " << " " << true;
    }

    void savingNeedsAModelAndEveryField()
    {
        QFETCH(bool, chooseModel);
        QFETCH(QString, carCode);
        QFETCH(QString, carBodyCode);
        QFETCH(QString, mil);
        QFETCH(bool, sends);
        ChooserFixture f;
        f.open();
        // A save that is sent always answers true here, so "success" depends on the form alone.
        f.session.sim().scriptFault(kSave, SimFault::status(200, "{\"d\":true}"));
        // fillForm fills every field; the three lines after it overwrite them with the row's
        // values.
        if (chooseModel)
            f.fillForm();
        else
            f.chooser->carTypeTextField()->setText(QStringLiteral("Breeze 1.5L Manual Comfort"));
        f.chooser->carCodeTextField()->setText(carCode);
        f.chooser->carBodyCodeTextField()->setText(carBodyCode);
        f.chooser->milTextField()->setText(mil);
        f.chooser->doneButton()->click();
        const QString expected = Texts::text(sends ? QStringLiteral("success") : QStringLiteral("content_no_nil"));
        QTRY_COMPARE(alertMessages(), QStringList{expected});
        // A refused form sends no save request at all.
        QCOMPARE(f.requests(kSave).size(), sends ? 1 : 0);
    }

    // The body: the model's key, the mileage as an integer, the numbers as typed and the picked day at
    // the time of the opening; no alarm switches.
    void savesTheBody_data()
    {
        QTest::addColumn<QString>("mil");
        QTest::addColumn<int>("sentMil");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("buyTime");
        // The sent mileage is the whole number at the start of the text: "12.9" gives 12, "  7km"
        // gives 7, "-40" gives -40 and "abc" gives 0.
        QTest::newRow("12.9, day untouched") << "12.9" << 12 << QDate() << "01/15/2015 10:20:30";
        // BuyTime is month/day/year from the picker, with the time fixed by setNow, so 2 March
        // 2014 gives "03/02/2014 10:20:30".
        QTest::newRow("abc") << "abc" << 0 << QDate(2014, 3, 2) << "03/02/2014 10:20:30";
        QTest::newRow("leading spaces and a unit") << "  7km" << 7 << QDate(2013, 12, 31) << "12/31/2013 10:20:30";
        QTest::newRow("negative") << "-40" << -40 << QDate(2014, 3, 2) << "03/02/2014 10:20:30";
    }

    void savesTheBody()
    {
        QFETCH(QString, mil);
        QFETCH(int, sentMil);
        QFETCH(QDate, picked);
        QFETCH(QString, buyTime);
        ChooserFixture f;
        f.open();
        f.session.sim().scriptFault(kSave, SimFault::status(200, "{\"d\":true}"));
        f.fillForm();
        f.chooser->milTextField()->setText(mil);
        // An invalid date stands for leaving the picker as the chooser set it.
        if (picked.isValid())
            f.chooser->datePicker()->setDate(picked);
        // Created before the click so it catches the address the save is sent to.
        SentAddresses sent;
        f.chooser->doneButton()->click();
        QTRY_COMPARE(f.requests(kSave).size(), 1);
        const RecordedRequest save = f.requests(kSave).constFirst();
        // The serial is outside "opt"; inside it are exactly the key, mileage, both numbers and
        // the buy time, with no other members.
        const QJsonObject expected{
            {QStringLiteral("Serialnumber"), kObdSuv},
            {QStringLiteral("opt"),
             QJsonObject{{QStringLiteral("CartTId"), QStringLiteral("1010101")},
                         {QStringLiteral("Mil"), sentMil},
                         {QStringLiteral("CarCode"), QStringLiteral("B-12345")},
                         {QStringLiteral("CarBodyCode"), QStringLiteral("LVSHFFAL0CF123456")},
                         {QStringLiteral("BuyTime"), buyTime}}},
        };
        QCOMPARE(save.json.toObject(), expected);
        // Addressed with the leading "/": two slashes after the root as sent, one on the request line.
        QTRY_COMPARE(sent.of(kSave), QStringList{f.session.sim().root().toString() + QStringLiteral("/Server/Mobileservice.asmx/") + kSave});
        // The path on the request line carries one slash after the host.
        QCOMPARE(save.path, QStringLiteral("/Server/Mobileservice.asmx/") + kSave);
        QCOMPARE(QString::fromLatin1(save.header("Cookie")), f.session.cookie());
    }

    // Judged as a device command: only success pops back; a failure keeps everything entered.
    void onlySuccessPopsBack_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<bool>("succeeds");
        // A true d, a null d or an empty body all count as success; a false d, an error status,
        // HTML or any transfer fault counts as failure.
        QTest::newRow("d true") << SimFault::status(200, "{\"d\":true}") << true;
        QTest::newRow("d null") << SimFault::nullD() << true;
        QTest::newRow("empty body") << SimFault::empty() << true;
        QTest::newRow("d false") << SimFault::status(200, "{\"d\":false}") << false;
        QTest::newRow("500") << SimFault::status(500) << false;
        QTest::newRow("HTML") << SimFault::html() << false;
        QTest::newRow("dropped") << SimFault::drop() << false;
        QTest::newRow("trickle") << SimFault::trickle(kFaultTrickleMs) << false;
        QTest::newRow("endless") << SimFault::endless() << false;
        QTest::newRow("no answer") << SimFault::noAnswer() << false;
    }

    void onlySuccessPopsBack()
    {
        QFETCH(SimFault, fault);
        QFETCH(bool, succeeds);
        ChooserFixture f;
        f.open();
        f.session.sim().scriptFault(kSave, fault);
        f.fillForm();
        // Only a row that needs the short deadline takes it: a sound save on a loaded machine must not race it.
        if (endsOnDeadline(fault))
            ServiceClient::sharedClient().setTransferTimeouts(kFaultDeadlineMs, kFaultDeadlineMs);
        f.chooser->doneButton()->click();
        // A second press while the first is under way sends nothing more.
        f.chooser->doneButton()->click();
        // The 20 s allowance covers rows that only end when the shortened deadline runs out.
        QTRY_COMPARE_WITH_TIMEOUT(alertMessages(), QStringList{Texts::text(succeeds ? QStringLiteral("success") : QStringLiteral("failure"))}, 20000);
        QVERIFY(DeviceScreensSession::idle());
        // At least one save request went out for every row.
        QVERIFY(!f.requests(kSave).isEmpty());
        const QJsonObject sent = f.requests(kSave).constFirst().json.toObject();
        for (const RecordedRequest &request : f.requests(kSave))
            QCOMPARE(request.json.toObject(), sent);   // at most the network stack's own resend
        // The success alert shows while the chooser is still on top; going back waits until the
        // alert is closed.
        QCOMPARE(f.host.nav->topViewController(), f.chooser.data());
        closeAlerts();
        if (succeeds) {
            QTRY_VERIFY(f.host.nav->topViewController() != f.chooser.data());
            return;
        }
        QCOMPARE(f.host.nav->topViewController(), f.chooser.data());
        // A failed save keeps every field and the chosen model, so the user can save again without
        // retyping.
        QCOMPARE(f.chooser->carTypeTextField()->text(), QStringLiteral("Breeze 1.5L Manual Comfort"));
        QCOMPARE(f.chooser->carCodeTextField()->text(), QStringLiteral("B-12345"));
        QCOMPARE(f.chooser->milTextField()->text(), QStringLiteral("12000"));
        QVERIFY(f.chooser->selectedCarType());
        // And it can be saved again.
        f.session.sim().scriptFault(kSave, SimFault::status(200, "{\"d\":true}"));
        f.chooser->doneButton()->click();
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(QStringLiteral("success"))});
    }

    // Only the newest answer of the field the panel shows counts.
    void olderAnswersAreDropped()
    {
        ChooserFixture f;
        f.open();
        // An older answer of the same field.
        f.session.sim().scriptFault(kBrands, SimFault::delay(500), 1);
        f.chooser->choiceButton(Field::Brand)->click();
        QTRY_COMPARE(f.requests(kBrands).size(), 1);
        // Closing the panel leaves the first request still under way.
        f.chooser->choiceButton(Field::Brand)->click();
        // The row has three comma-separated parts, and only the first is shown.
        f.session.sim().scriptFault(kBrands, SimFault::status(200, listAnswer(QStringLiteral("Newest,9,n.png"))), 1);
        // Reopening sends a second brand request, answered at once.
        f.chooser->choiceButton(Field::Brand)->click();
        QTRY_COMPARE(f.chooser->shownRows(), QStringList{"Newest"});
        // The idle wait lets the delayed first answer arrive; the rows must still be the newest.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.chooser->shownRows(), QStringList{"Newest"});

        // An answer of a field the panel no longer shows.
        f.chooser->choiceButton(Field::Brand)->click();
        f.session.sim().scriptFault(kBrands, SimFault::delay(500), 1);
        // The third brand request goes out delayed and is left pending when the panel closes.
        f.chooser->choiceButton(Field::Brand)->click();
        QTRY_COMPARE(f.requests(kBrands).size(), 3);
        f.chooser->choiceButton(Field::Brand)->click();
        // Typing the brand directly makes the series list ask for "Cedar".
        f.chooser->brandTextField()->setText(QStringLiteral("Cedar"));
        f.openList(Field::Series);
        QCOMPARE(f.chooser->shownRows(), (QStringList{"Cedar Ridge", "Cedar Lane"}));
        // The pending brand answer arrives during this wait and must neither replace the series
        // rows nor switch the field.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.chooser->shownRows(), (QStringList{"Cedar Ridge", "Cedar Lane"}));
        QCOMPARE(f.chooser->editingField(), Field::Series);
    }

    // Rows of one field never stand under another: a model list opened by editing shows the loading row,
    // not the brands held, until its own answer.
    void rowsOfAnotherFieldNeverShow()
    {
        ChooserFixture f;
        f.open();
        // The window must be active for setFocus to give the fields focus.
        f.host.window.activateWindow();
        f.openList(Field::Brand);
        // Row 0 of the default brands is "Aurora", so the series typed next belongs to it.
        f.chooser->didSelectRow(0);
        f.chooser->carSeriesTextField()->setText(QStringLiteral("Aurora Breeze"));
        // The model answer is delayed by 400 ms so the loading row can be seen while the brand
        // rows are still held.
        f.session.sim().scriptFault(kModels, SimFault::delay(400), 1);
        // Focus given by a mouse counts as the user opening the field, so the model list opens and
        // is asked.
        f.chooser->carTypeTextField()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(f.chooser->carTypeTextField()->hasFocus());
        QVERIFY(f.chooser->isPanelShown());
        QCOMPARE(f.chooser->editingField(), Field::Model);
        QCOMPARE(f.chooser->shownRows(), QStringList{Texts::text(QStringLiteral("LoadingText"))});
        // Selecting the loading row chooses nothing.
        f.chooser->didSelectRow(0);
        QVERIFY(!f.chooser->selectedCarType());
        // The default answer for this series has three models, the first being the name fillForm
        // scripts.
        QTRY_COMPARE(f.chooser->shownRows().size(), 3);
        QCOMPARE(f.chooser->shownRows().constFirst(), QStringLiteral("Breeze 1.5L Manual Comfort"));
        // Focus that Qt hands on by itself (a covered screen, a hidden widget) opens nothing.
        f.chooser->choiceButton(Field::Model)->click();
        const qsizetype brands = f.requests(kBrands).size();
        f.chooser->carTypeTextField()->clearFocus();
        // Tab and other focus reasons give the fields focus without opening a panel or sending a
        // brand request.
        f.chooser->brandTextField()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f.chooser->brandTextField()->hasFocus());
        f.chooser->brandTextField()->clearFocus();
        f.chooser->carSeriesTextField()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(f.chooser->carSeriesTextField()->hasFocus());
        QVERIFY(!f.chooser->isPanelShown());
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.requests(kBrands).size(), brands);
    }

    // A list that fails: "loading_failed", the loading row ends and the rows held stay.
    void aFailedListKeepsItsRows_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("500") << SimFault::status(500);
        QTest::newRow("HTML") << SimFault::html();
        QTest::newRow("d null") << SimFault::nullD();
        QTest::newRow("empty") << SimFault::empty();
        QTest::newRow("dropped") << SimFault::drop();
        QTest::newRow("trickle") << SimFault::trickle(kFaultTrickleMs);
        QTest::newRow("endless") << SimFault::endless();
        QTest::newRow("no answer") << SimFault::noAnswer();
    }

    void aFailedListKeepsItsRows()
    {
        QFETCH(SimFault, fault);
        ChooserFixture f;
        f.open();
        // The first opening loads the four default brands, which must then survive the failure.
        f.openList(Field::Brand);
        const QStringList rows = f.chooser->shownRows();
        QCOMPARE(rows.size(), 4);
        // Closed so the next press opens the list again and sends a new request.
        f.chooser->choiceButton(Field::Brand)->click();
        // With no count, every later brand request gets the fault.
        f.session.sim().scriptFault(kBrands, fault);
        // Short deadlines so the delaying faults fail quickly; the fixture's destructor restores
        // the defaults.
        ServiceClient::sharedClient().setTransferTimeouts(kFaultDeadlineMs, kFaultDeadlineMs);
        f.chooser->choiceButton(Field::Brand)->click();
        QTRY_COMPARE_WITH_TIMEOUT(alertMessages(), QStringList{Texts::text(QStringLiteral("loading_failed"))}, 20000);
        QVERIFY(!f.chooser->isLoading());
        // The failed answer leaves the loading state and keeps the old rows instead of emptying
        // the list.
        QCOMPARE(f.chooser->shownRows(), rows);
        QTRY_VERIFY(DeviceScreensSession::idle());
        // Rows kept from before still choose as usual: row 2 gives the brand shown at index 2.
        f.chooser->didSelectRow(2);
        QCOMPARE(f.chooser->brandTextField()->text(), rows.at(2));
    }
};

VG_TEST(VehicleModelSettingVCTest)

#include "VehicleModelSettingVCTest.moc"
