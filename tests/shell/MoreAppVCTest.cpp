/*
 * Tests the more-functions menu. Its rows and images come from the moreAppList and imageForMoreApp
 * arrays of the shared config dictionary, and each row position opens a fixed screen. A short
 * dictionary shows fewer rows, and a selection past the rows opens nothing. A rightward drag on a
 * row pops the menu. MoreFixture swaps in its own dictionary and puts the saved one back in its
 * destructor, and it turns any warning matching "screen table" into a failure. It also registers
 * OpenedScreen factories for the two map screens, so a test can tell which one opened from its
 * object name.
 */
#include "AccountAndSettingsScreens.h"
#include "DeviceScreensSession.h"
#include "GroupedTableView.h"
#include "Images.h"
#include "MoreAppVC.h"
#include "PlaceholderScreen.h"
#include "ProductManualVC.h"
#include "ScreenFactory.h"
#include "ScreenHost.h"
#include "ScreenTable.h"
#include "TableRowView.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {

// Stands in for the map subsystem's screens, named after what it was made as.
class OpenedScreen : public Screen
{
public:
    // The object name is what openedBy reports for screens made by the fixture's factories.
    explicit OpenedScreen(const QString &name) { setObjectName(name); }
};

// Keeps the order of texts, which decides the order of the menu's rows.
QJsonArray array(const QStringList &texts)
{
    QJsonArray result;
    for (const QString &text : texts)
        result.append(text);
    return result;
}

// The more-functions menu built from a config dictionary of the test's own.
struct MoreFixture
{
    // savedConfig is declared first, so its initializer reads the dictionary before the body
    // replaces it.
    MoreFixture(const QStringList &keys, const QStringList &images)
        : savedConfig(Singleton::shared().plistDic())
    {
        Singleton::shared().setPlistDic(QJsonObject{{QStringLiteral("moreAppList"), array(keys)},
                                                    {QStringLiteral("imageForMoreApp"), array(images)}});
        // The menu opens them only by the table's names and arguments.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("screen table")));
        // Registered before MoreAppVC is constructed, so any screen the menu builds comes from
        // these factories.
        for (const QString &name : {ScreenName::kNearSearchVC, ScreenName::kNavigationOptVC})
            ScreenFactory::registerScreen(name, [name](const QVariantMap &) { return new OpenedScreen(name); });
        more = new MoreAppVC;
        host.open(more);
    }

    // Members are destroyed after this body in reverse order (menu, host, session, then
    // savedConfig), so the dictionary is restored while they still exist.
    ~MoreFixture()
    {
        Singleton::shared().setPlistDic(savedConfig);
        // Back to the placeholders.
        for (const QString &name : {ScreenName::kNearSearchVC, ScreenName::kNavigationOptVC})
            ScreenFactory::unregisterScreen(name);
    }

    TableRowView *row(int index) const { return more->tableView()->row(0, index); }

    // The top screen after a tap on row index, then back to the menu.
    QString openedBy(int index)
    {
        // Returns an empty string when the tap pushed nothing. Otherwise it returns the object
        // name, or the class name when the name is empty (as for ProductManualVC).
        row(index)->tap();
        Screen *top = host.nav->topViewController();
        QString opened;
        if (top != more)
            opened = top->objectName().isEmpty() ? QString::fromLatin1(top->metaObject()->className()) : top->objectName();
        // Popped without animation, so the next tap starts from the menu at once.
        if (top != more)
            host.nav->popViewControllerAnimated(false);
        return opened;
    }

    QJsonObject savedConfig;
    DeviceScreensSession session;
    ScreenHost host;
    QPointer<MoreAppVC> more;
};

const QStringList kKeys{QStringLiteral("nearby_search"), QStringLiteral("route_planning"), QStringLiteral("web_report"),
                        QStringLiteral("product_manual")};
const QStringList kImages{QStringLiteral("more_near_search.png"), QStringLiteral("more_route_planning.png"),
                          QStringLiteral("more_web_report.png"), QStringLiteral("more_product_manual.png")};

} // namespace

class MoreAppVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Four rows from kKeys, each with its translated text and image, no accessory and a height of
    // 55.
    void theRowsComeFromTheConfigDictionary()
    {
        MoreFixture f(kKeys, kImages);
        QCOMPARE(f.more->title(), Texts::text(QStringLiteral("more_app")));
        QCOMPARE(f.more->tableView()->numberOfRows(0), 4);
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(f.row(row)->text(), Texts::text(kKeys.at(row)));
            QVERIFY(!f.row(row)->text().isEmpty());
            QVERIFY(f.row(row)->hasImage());
            QCOMPARE(f.row(row)->accessoryType(), TableRowView::NoAccessory);
            QCOMPARE(f.row(row)->height(), 55);
        }
        QCOMPARE(f.more->imageList(), kImages);
    }

    // The dictionary shipped with the app must list the same keys and images in the same order,
    // and every image must resolve to a path.
    void thePackagedDictionaryListsTheFourEntries()
    {
        const QJsonObject config = AppConfig::dictionary();
        QCOMPARE(config.value(QStringLiteral("moreAppList")).toArray(), array(kKeys));
        QCOMPARE(config.value(QStringLiteral("imageForMoreApp")).toArray(), array(kImages));
        for (const QString &image : kImages)
            QVERIFY2(!Images::path(image).isEmpty(), qPrintable(image));
    }

    // Rows 0, 1 and 3 each open their fixed screen; row 2 is not checked here.
    void rowsActByPosition()
    {
        MoreFixture f(kKeys, kImages);
        QCOMPARE(f.openedBy(0), QStringLiteral("NearSearchVC"));
        QCOMPARE(f.openedBy(1), QStringLiteral("NavigationOptVC"));
        QCOMPARE(f.openedBy(3), QStringLiteral("ProductManualVC"));
    }

    void aShortDictionaryShowsFewerRowsThatKeepTheirActions()
    {
        // Two keys but only one image: the second row has no picture yet still opens its screen.
        // Selecting row 7, past the end, pushes nothing and leaves the stack at one screen.
        MoreFixture f(kKeys.mid(0, 2), kImages.mid(0, 1));
        QCOMPARE(f.more->tableView()->numberOfRows(0), 2);
        QVERIFY(f.row(0)->hasImage());
        QVERIFY(!f.row(1)->hasImage());   // no picture listed for it
        QCOMPARE(f.openedBy(1), QStringLiteral("NavigationOptVC"));
        f.more->didSelectRow(7);
        QCOMPARE(f.host.nav->viewControllers().size(), 1);
    }

    // After registerAccountAndSettingsScreens, the factory builds the real classes for the
    // account, settings and menu screens. unique_ptr deletes each probe screen.
    void theRegistrationGivesTheHomeScreenTheRealScreens()
    {
        registerAccountAndSettingsScreens();
        const auto made = [](const char *name) {
            std::unique_ptr<Screen> screen(ScreenFactory::create(QString::fromLatin1(name)));
            return screen ? QString::fromLatin1(screen->metaObject()->className()) : QString();
        };
        QCOMPARE(made("UsersVC"), QStringLiteral("UsersVC"));
        QCOMPARE(made("SettingVC"), QStringLiteral("SettingVC"));
        QCOMPARE(made("MoreAppVC"), QStringLiteral("MoreAppVC"));
        // The map subsystem's entries stay placeholders until their screens stand.
        QCOMPARE(made("NearSearchVC"), QStringLiteral("PlaceholderScreen"));
        QCOMPARE(made("NavigationOptVC"), QStringLiteral("PlaceholderScreen"));
    }

    // Pushes a second menu over the first and drags 150 pixels right across its first row. The
    // drag pops it without opening a screen, so only the fixture's menu is left.
    void aSwipeToTheRightPops()
    {
        MoreFixture f(kKeys, kImages);
        auto *menu = new MoreAppVC;
        f.host.nav->pushViewController(menu, false);
        TableRowView *row = menu->tableView()->row(0, 0);
        const QPoint start(30, 20);
        QTest::mousePress(row, Qt::LeftButton, {}, start);
        QTest::mouseRelease(row, Qt::LeftButton, {}, start + QPoint(150, 5));
        QCOMPARE(f.host.nav->viewControllers().size(), 1);   // popped, and the row opened nothing
        QCOMPARE(f.host.nav->topViewController(), f.more.data());
    }
};

VG_TEST(MoreAppVCTest)
#include "MoreAppVCTest.moc"
