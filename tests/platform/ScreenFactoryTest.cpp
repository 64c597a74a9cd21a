/*
 * Checks the screen table and the factory built on it. ScreenTable lists each screen name with a
 * title key and the argument keys it takes. ScreenFactory::create gives a PlaceholderScreen for
 * any listed name without a registered factory, the registered factory's screen when there is one,
 * and null with a critical message for unlisted names. Arguments the table does not list for a
 * screen draw a warning but are still passed on. cleanup unregisters every factory after each
 * test, so each test starts from placeholders only.
 */
#include "NavigationBar.h"
#include "NavigationController.h"
#include "PlaceholderScreen.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "TabBarController.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

// Keeps the map it was made with, so a test can confirm that the factory passed the arguments
// through unchanged.
class ArgumentScreen : public Screen
{
    Q_OBJECT
public:
    explicit ArgumentScreen(const QVariantMap &args)
        : args(args)
    {
    }
    QVariantMap args;
};

class ScreenFactoryTest : public QObject
{
    Q_OBJECT

    static std::unique_ptr<Screen> made(const QString &name, const QVariantMap &args = {})
    {
        // Owns what create returns, so every screen made in a test is deleted; a null result stays
        // null.
        return std::unique_ptr<Screen>(ScreenFactory::create(name, args));
    }

private Q_SLOTS:
    void cleanup()
    {
        // Factories registered in one test would otherwise leak into the next.
        for (const QString &name : ScreenFactory::registeredNames())
            ScreenFactory::unregisterScreen(name);
    }

    void theTableListsEachScreenOnce()
    {
        QSet<QString> names;
        for (const ScreenEntry &entry : ScreenTable::entries()) {
            QVERIFY2(!names.contains(entry.name), qPrintable(entry.name));
            names.insert(entry.name);
            QVERIFY2(!entry.titleKey.isEmpty(), qPrintable(entry.name));
            // The set is smaller than the list exactly when an argument key repeats.
            QCOMPARE(QSet<QString>(entry.argumentKeys.begin(), entry.argumentKeys.end()).size(),
                     entry.argumentKeys.size());
            // find returns a pointer into the table itself, so it must be the very entry being
            // iterated.
            QCOMPARE(ScreenTable::find(entry.name), &entry);
        }
    }

    void everyEntryOpensAsItsPlaceholderWithTheNote()
    {
        const QString note = Texts::text(QStringLiteral("placeholder_note"));
        QVERIFY(!note.isEmpty());
        for (const ScreenEntry &entry : ScreenTable::entries()) {
            const std::unique_ptr<Screen> screen = made(entry.name);
            auto *placeholder = qobject_cast<PlaceholderScreen *>(screen.get());
            QVERIFY2(placeholder, qPrintable(entry.name));
            QCOMPARE(placeholder->objectName(), entry.name);
            QCOMPARE(placeholder->title(), Texts::text(entry.titleKey));
            QCOMPARE(placeholder->note(), note);
        }
    }

    void namesOutsideTheTableAreRefused()
    {
        const QString name = QStringLiteral("DeviceDetailsVC");
        // A name the table does not list. register, create and createPlaceholder each log the
        // complaint, so each call needs its own ignoreMessage.
        const QRegularExpression complaint(QStringLiteral("DeviceDetailsVC.*not in the screen table"));
        QTest::ignoreMessage(QtCriticalMsg, complaint);
        QVERIFY(!ScreenFactory::registerScreen(name, [](const QVariantMap &) { return new Screen; }));
        QVERIFY(!ScreenFactory::hasFactory(name));
        QTest::ignoreMessage(QtCriticalMsg, complaint);
        QCOMPARE(ScreenFactory::create(name), nullptr);
        QTest::ignoreMessage(QtCriticalMsg, complaint);
        QCOMPARE(ScreenFactory::createPlaceholder(name), nullptr);
    }

    void aRealScreenReplacesThePlaceholderUntilUnregistered()
    {
        const QString name = ScreenName::kDeviceDetailVC;
        QVERIFY(ScreenFactory::registerScreen(name, [](const QVariantMap &args) { return new ArgumentScreen(args); }));
        QCOMPARE(ScreenFactory::registeredNames(), QStringList{name});
        const QVariantMap args{{ScreenArg::kStyle, 1}, {ScreenArg::kDeviceInfo, QStringLiteral("8800")}};
        std::unique_ptr<Screen> screen = made(name, args);
        auto *real = qobject_cast<ArgumentScreen *>(screen.get());
        QVERIFY(real);
        QCOMPARE(real->args, args);
        // The factory gives the screen its table name as objectName; ArgumentScreen does not set
        // it itself.
        QCOMPARE(real->objectName(), name);
        // Its placeholder stays at hand for a caller whose factory made nothing.
        screen.reset(ScreenFactory::createPlaceholder(name));
        QVERIFY(qobject_cast<PlaceholderScreen *>(screen.get()));

        // A later registration replaces the earlier one; none left gives the placeholder again.
        ScreenFactory::registerScreen(name, [](const QVariantMap &) { return new Screen; });
        screen = made(name);
        // An exact metaObject match shows that the plain Screen from the second registration was
        // made, not an ArgumentScreen.
        QCOMPARE(screen->metaObject(), &Screen::staticMetaObject);
        ScreenFactory::unregisterScreen(name);
        QVERIFY(!ScreenFactory::hasFactory(name));
        screen = made(name);
        QVERIFY(qobject_cast<PlaceholderScreen *>(screen.get()));
    }

    void argumentKeysOutsideTheTableWarn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("listed keys") << ScreenName::kOnlineTrackVC
                                     << QVariantMap{{ScreenArg::kCurrentModel, 0}, {ScreenArg::kIsShowTrack, false}}
                                     << QStringList();
        QTest::newRow("none") << ScreenName::kUsersVC << QVariantMap() << QStringList();
        // A misspelt lower-case key is reported as unknown.
        QTest::newRow("misspelt key") << ScreenName::kVehicleOBDVC
                                      << QVariantMap{{QStringLiteral("deviceinfo"), 1}}
                                      << QStringList{QStringLiteral("deviceinfo")};
        // Keys that other screens take are still unknown here; only the serial number is listed
        // for this screen.
        QTest::newRow("another screen's key") << ScreenName::kDriveRecordVC
                                              << QVariantMap{{ScreenArg::kSerialNumber, QStringLiteral("1")},
                                                             {ScreenArg::kDeviceInfo, 1},
                                                             {ScreenArg::kStyle, 1}}
                                              << QStringList{ScreenArg::kDeviceInfo, ScreenArg::kStyle};
    }

    void argumentKeysOutsideTheTableWarn()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, args);
        QFETCH(QStringList, unknown);
        const ScreenEntry *entry = ScreenTable::find(name);
        QVERIFY(entry);
        QCOMPARE(ScreenTable::unknownArguments(*entry, args), unknown);
        // With no unknown keys, any warning mentioning the screen table fails the test; otherwise
        // the exact warning, keys joined by ", ", is expected.
        if (unknown.isEmpty())
            QTest::failOnWarning(QRegularExpression(QStringLiteral("screen table")));
        else
            QTest::ignoreMessage(QtWarningMsg, QStringLiteral("%1 takes no argument %2 in the screen table")
                                                   .arg(name, unknown.join(u", "))
                                                   .toUtf8()
                                                   .constData());
        // The screen still opens with every argument: the warning is for the caller's developer.
        QVariantMap given;
        // The factory captures given by reference, which lives only for this test; cleanup removes
        // the registration before another test could call it.
        ScreenFactory::registerScreen(name, [&given](const QVariantMap &args) {
            given = args;
            return new Screen;
        });
        QVERIFY(made(name, args));
        QCOMPARE(given, args);
    }

    void placeholderShowsItsTitleWhereTabsDo()
    {
        const QString title = Texts::text(QStringLiteral("device_alarm"));
        QVERIFY(!title.isEmpty());
        auto *tabs = new TabBarController;
        // The second tab is the placeholder for the warning screen, whose title is the
        // "device_alarm" text.
        tabs->setViewControllers({new Screen, ScreenFactory::create(ScreenName::kDeviceWarningVC)});
        NavigationController navigation(tabs);
        // The navigation controller is first put through an appearance; switching to tab 1 must
        // then put the placeholder's title into the navigation bar.
        navigation.beginAppearanceTransition(true, false);
        navigation.endAppearanceTransition();
        tabs->setSelectedIndex(1);
        QCOMPARE(navigation.navigationBar()->titleText(), title);
    }
};

VG_TEST(ScreenFactoryTest)
#include "ScreenFactoryTest.moc"
