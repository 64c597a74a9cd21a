/*
 * Tests the route-planning form NavigationOptVC, hosted on a navigation stack and served by a
 * simulated map search session. Each test builds a MapSearchSession and a HostedScreen, and waits
 * for the form's first location fix or city where the case needs one. It then drives the fields by
 * typing or by calling the form's delegate methods directly. Finally it checks the chosen ends,
 * the search client's in-flight state, the requests the session recorded and what sits on top of
 * the stack.
 */
#include "PlacesTestSupport.h"
#include "ScreenHost.h"

#include "NavigationOptVC.h"
#include "NavigationVC.h"
#include "PlaceSearchClient.h"
#include "SegmentedControl.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using namespace PlacesTest;

namespace {

// The form shows this localized text for the phone's own position, so tests compare fields and
// item names against it rather than a literal.
QString myPlace()
{
    return Texts::text(QStringLiteral("my_place"));
}

// The field the user starts editing (offscreen windows take no keyboard focus).
void focus(NavigationOptVC &form, QLineEdit *field)
{
    // The delegate hook is called directly so the form records which field is being edited,
    // standing in for the focus event an offscreen window never delivers.
    form.textFieldDidBeginEditing(field);
}

// Types text into field as the user does and waits for the search it brings.
void typeAndWait(NavigationOptVC &form, QLineEdit *field, const QString &text)
{
    // The spy is created before any key is typed, so an answer that arrives during keyClicks or
    // the search delay is still caught; wait() fails after its default five-second timeout.
    QSignalSpy answered(form.search(), &PlaceSearchClient::placesAnswered);
    // Clearing first makes the typed text replace what the field held instead of appending to it.
    field->clear();
    QTest::keyClicks(field, text);
    QVERIFY(answered.wait());
}

NavigationVC *pushedDisplay(const HostedScreen<NavigationOptVC> &host)
{
    // This yields null while the form or any other screen is on top; tests read null as "no route
    // display was pushed".
    return qobject_cast<NavigationVC *>(host.nav->topViewController());
}

} // namespace

// The planning form: searches while typing, the ends of the route, and the route's display.
class NavigationOptTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Screen::setAnimationsEnabled(false); }
    // Any alert left open by one test is closed so it cannot sit over the next test's screen.
    void cleanup() { closeAlerts(); }

    // Example: in the first row the end is chosen while the start reads "my place", so the start
    // becomes the phone's position, the end becomes the hotel and one route is requested. In the
    // second row the end is empty, so no route is asked for.
    void selectionSetsTheEnds_data()
    {
        QTest::addColumn<bool>("editOrigin");
        QTest::addColumn<QString>("otherText");   // the other field's text before the choice
        QTest::addColumn<QString>("from");        // name of fromItem after the choice; "-" none
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("routeRequests");
        QTest::newRow("end chosen, start is my place") << false << myPlace() << myPlace() << QStringLiteral("Harbour Hotel") << 1;
        QTest::newRow("start chosen, end empty") << true << QString() << QStringLiteral("Harbour Hotel") << QStringLiteral("-") << 0;
        QTest::newRow("start chosen, end is my place") << true << myPlace() << QStringLiteral("Harbour Hotel") << myPlace() << 1;
    }

    void selectionSetsTheEnds()
    {
        QFETCH(bool, editOrigin);
        QFETCH(QString, otherText);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, routeRequests);
        MapSearchSession session;
        HostedScreen<NavigationOptVC> host;
        NavigationOptVC &form = *host.screen;
        QCOMPARE(form.originText()->text(), myPlace());
        QVERIFY(!form.fromItem());   // the start reads "my place" but is no item until chosen
        // "My place" resolves to the current coordinate, so the first fix must arrive before any
        // choice is made.
        QTRY_VERIFY(form.currentCoordinate());
        QLineEdit *edited = editOrigin ? form.originText() : form.destinationText();
        QLineEdit *other = editOrigin ? form.destinationText() : form.originText();
        other->setText(otherText);
        focus(form, edited);
        typeAndWait(form, edited, QStringLiteral("hotel"));
        // For "hotel" the simulated search returns three places, and each row shows the name with
        // the address on a second line.
        QCOMPARE(form.resultTV()->count(), 3);
        QCOMPARE(form.resultTV()->item(0)->text(), QStringLiteral("Harbour Hotel\nHarbour Hotel, Harbour Road, Harbour City"));
        form.didSelectRow(0);
        QCOMPARE(edited->text(), QStringLiteral("Harbour Hotel"));
        QCOMPARE(form.fromItem() ? form.fromItem()->name : QStringLiteral("-"), from);
        QCOMPARE(form.toItem() ? form.toItem()->name : QStringLiteral("-"), to);
        // Only a start that came from "my place" carries the phone's coordinate, kCityCentre.
        if (from == myPlace())
            QCOMPARE(form.fromItem()->coordinate, kCityCentre);
        QTRY_COMPARE(session.mapRequests(QStringLiteral("route")).size(), routeRequests);
        // A route display is pushed only when a route was actually requested.
        if (routeRequests)
            QTRY_VERIFY(pushedDisplay(host));
    }

    // Typing the exact "my place" text sets the end to the phone's position with an empty name. It
    // starts neither the delay timer nor a keyword search, and no search reaches the session.
    void typingMyPlaceMakesThePhoneTheEndWithoutASearch()
    {
        MapSearchSession session;
        HostedScreen<NavigationOptVC> host;
        NavigationOptVC &form = *host.screen;
        QTRY_VERIFY(form.currentCoordinate());
        focus(form, form.destinationText());
        QTest::keyClicks(form.destinationText(), myPlace());
        QTRY_VERIFY(form.toItem());
        QCOMPARE(form.toItem()->coordinate, kCityCentre);
        QVERIFY(form.toItem()->name.isEmpty());
        QVERIFY(!form.searchDelay().isActive());
        QVERIFY(!form.search()->isInFlight(PlaceSearchRequest::Kind::Keyword));
        QCOMPARE(session.mapRequests(QStringLiteral("mapsearch/search")).size(), 0);
    }

    void typingIsSearchedOnceAfterThePauseInThePhonesCity()
    {
        MapSearchSession session;
        HostedScreen<NavigationOptVC> host;
        NavigationOptVC &form = *host.screen;
        // The city name comes from reverse geocoding, so it must arrive before typing for the
        // query to carry it.
        QTRY_COMPARE(form.currentCity(), MapSearchRoutes::kCityName);
        focus(form, form.destinationText());
        QTest::keyClicks(form.destinationText(), QStringLiteral("coffee"));
        // Typing only arms the delay timer; the search request appears once the timer fires, and
        // there is exactly one request however many keys were typed.
        QVERIFY(form.searchDelay().isActive());
        QCOMPARE(session.mapRequests(QStringLiteral("mapsearch/search")).size(), 0);
        QTRY_COMPARE(session.mapRequests(QStringLiteral("mapsearch/search")).size(), 1);
        const QUrlQuery query(session.mapRequests(QStringLiteral("mapsearch/search")).constFirst().query);
        // The query is the typed text followed by ", " and the phone's city, e.g. "coffee" becomes
        // "coffee, Harbour City".
        QCOMPARE(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("coffee, Harbour City"));
    }

    void fieldsOfOtherScreensTriggerNothing()
    {
        MapSearchSession session;
        HostedScreen<NavigationOptVC> host;
        NavigationOptVC &form = *host.screen;
        focus(form, form.destinationText());
        // This standalone field belongs to no form, so its edits must start neither the timer nor
        // a search, even while the form's destination is the edited field.
        QLineEdit elsewhere;
        elsewhere.show();
        QTest::keyClicks(&elsewhere, QStringLiteral("hotel"));
        QVERIFY(!form.searchDelay().isActive());
        QVERIFY(!form.search()->isInFlight(PlaceSearchRequest::Kind::Keyword));
    }

    void walkingOpensAWalkingDisplay()
    {
        MapSearchSession session;
        HostedScreen<NavigationOptVC> host;
        NavigationOptVC &form = *host.screen;
        QTRY_VERIFY(form.currentCoordinate());
        // Segment index 1 selects walking, which must show up both as the display's naviType and
        // as the route request's "foot" profile.
        form.segment()->setSelectedSegmentIndex(1);
        focus(form, form.destinationText());
        typeAndWait(form, form.destinationText(), QStringLiteral("museum"));
        form.didSelectRow(0);
        QTRY_VERIFY(pushedDisplay(host));
        QCOMPARE(pushedDisplay(host)->naviType(), qint64(NavigationVC::Walking));
        const QUrlQuery query(session.mapRequests(QStringLiteral("route")).constFirst().query);
        QCOMPARE(query.queryItemValue(QStringLiteral("profile")), QStringLiteral("foot"));
        QCOMPARE(NavigationOptVC::naviTypeFor(PlaceSearchRequest::RouteKind::Driving), qint64(NavigationVC::Driving));
    }

    void onlyTheNewestRouteOpensOneDisplay()
    {
        MapSearchSession session;
        HostedScreen<NavigationOptVC> host;
        NavigationOptVC &form = *host.screen;
        form.setFromItem(MapItem{kCityCentre, QStringLiteral("A")});
        form.setToItem(MapItem{QGeoCoordinate(22.55, 114.06), QStringLiteral("B")});
        // Only the first route request is held back by 200 ms, so the second request, ending at C,
        // is answered before the first.
        session.session.sim().scriptFault(QStringLiteral("route"), SimFault::delay(200), 1);
        form.doNavigation();
        form.setToItem(MapItem{QGeoCoordinate(22.56, 114.07), QStringLiteral("C")});
        form.doNavigation();
        QTRY_VERIFY(pushedDisplay(host));
        QCOMPARE(pushedDisplay(host)->toItem()->name, QStringLiteral("C"));
        QTRY_VERIFY(!form.search()->isInFlight(PlaceSearchRequest::Kind::Route));   // every answer handled
        // The stack holds just the form and one display, so the late answer for B pushed nothing.
        QCOMPARE(host.nav->viewControllers().size(), 2);
    }

    void aRouteAnsweredAfterLeavingTheFormOpensNothing()
    {
        MapSearchSession session;
        HostedScreen<NavigationOptVC> host;
        NavigationOptVC &form = *host.screen;
        form.setFromItem(MapItem{kCityCentre, QStringLiteral("A")});
        form.setToItem(MapItem{QGeoCoordinate(22.55, 114.06), QStringLiteral("B")});
        // The answer is delayed so that another screen can cover the form before it arrives.
        session.session.sim().scriptFault(QStringLiteral("route"), SimFault::delay(100), 1);
        form.doNavigation();
        host.nav->pushViewController(new Screen, false);
        QTRY_VERIFY(!form.search()->isInFlight(PlaceSearchRequest::Kind::Route));   // every answer handled
        QCOMPARE(host.nav->viewControllers().size(), 2);
        QVERIFY(!pushedDisplay(host));
    }

    // Location updates run while the form is shown, stop as soon as another screen covers it, and
    // resume when that screen is popped. The checks need no retry because the switch happens
    // during the push and pop.
    void locationIsFollowedOnlyWhileShown()
    {
        MapSearchSession session;
        HostedScreen<NavigationOptVC> host;
        NavigationOptVC &form = *host.screen;
        QTRY_VERIFY(form.locationManager()->isUpdating());
        host.nav->pushViewController(new Screen, false);
        QVERIFY(!form.locationManager()->isUpdating());
        host.nav->popViewControllerAnimated(false);
        QVERIFY(form.locationManager()->isUpdating());
    }

    void oneReverseGeocodingAtATime()
    {
        MapSearchSession session;
        HostedScreen<NavigationOptVC> host;
        NavigationOptVC &form = *host.screen;
        QTRY_VERIFY(!form.currentCity().isEmpty());
        // The initial reverse geocoding must finish, with exactly one request, before the slow
        // line is scripted.
        QTRY_VERIFY(!form.search()->isInFlight(PlaceSearchRequest::Kind::ReGeocode));
        QCOMPARE(session.mapRequests(QStringLiteral("mapsearch/reverse")).size(), 1);
        FakeLocationSource *source = session.sources.constLast();
        QVERIFY(source);

        // A slow line: the phone moves on three times while the first request waits for its answer.
        session.session.sim().scriptFault(QStringLiteral("mapsearch/"), SimFault::delay(400), 1);
        QSignalSpy answered(form.search(), &PlaceSearchClient::reGeocodeAnswered);
        for (int i = 1; i <= 3; ++i) {
            source->setPosition(QGeoCoordinate(kCityCentre.latitude() + 0.001 * i, kCityCentre.longitude()));
            // Each move updates the form's coordinate at once, even while a reverse request is
            // still waiting.
            QCOMPARE(form.currentCoordinate()->latitude(), kCityCentre.latitude() + 0.001 * i);
        }
        QTRY_COMPARE(session.mapRequests(QStringLiteral("mapsearch/reverse")).size(), 2);
        // Only one new request goes out for the three moves; moves that arrive while it waits are
        // not queued.
        QVERIFY(form.search()->isInFlight(PlaceSearchRequest::Kind::ReGeocode));
        QVERIFY(answered.wait());
        QVERIFY(!form.search()->isInFlight(PlaceSearchRequest::Kind::ReGeocode));   // the answer asks nothing more
        QCOMPARE(session.mapRequests(QStringLiteral("mapsearch/reverse")).size(), 2);
        // The recorded latitude pins which of the three positions that single request carried.
        QVERIFY(QUrlQuery(session.mapRequests(QStringLiteral("mapsearch/reverse")).constLast().query)
                    .queryItemValue(QStringLiteral("lat"))
                    .startsWith(QStringLiteral("22.5441")));

        // Once answered, the next update asks again.
        source->setPosition(QGeoCoordinate(kCityCentre.latitude() + 0.004, kCityCentre.longitude()));
        // A move after the answer finds no request in flight, so a third one is sent.
        QTRY_COMPARE(session.mapRequests(QStringLiteral("mapsearch/reverse")).size(), 3);
    }

    void swapExchangesTextsAndEnds()
    {
        MapSearchSession session;
        HostedScreen<NavigationOptVC> host;
        NavigationOptVC &form = *host.screen;
        form.destinationText()->setText(QStringLiteral("Harbour Hotel"));
        form.setToItem(MapItem{QGeoCoordinate(22.5441, 114.0619), QStringLiteral("Harbour Hotel")});
        // The start had only the "my place" text and no item, so after the swap the end has no
        // item while the start takes the hotel. Because the texts are set directly rather than
        // typed, no search is started.
        form.originChangeToDestin();
        QCOMPARE(form.originText()->text(), QStringLiteral("Harbour Hotel"));
        QCOMPARE(form.destinationText()->text(), myPlace());
        QCOMPARE(form.fromItem()->name, QStringLiteral("Harbour Hotel"));
        QVERIFY(!form.toItem());
        QVERIFY(!form.searchDelay().isActive());   // the texts were set, not typed
        QVERIFY(!form.search()->isInFlight(PlaceSearchRequest::Kind::Keyword));
    }
};

VG_TEST(NavigationOptTest)
#include "NavigationOptTest.moc"
