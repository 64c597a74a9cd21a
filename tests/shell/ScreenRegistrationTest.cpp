/*
 * Checks how the shell's two registration functions fill the ScreenFactory. openedScreens walks
 * the ScreenTable, creates each entry through the factory and records the class made, plus the
 * title and note for placeholders, so that two registration orders can be compared as text. Each
 * test first empties the factory with forgetEveryScreen. cleanupTestCase registers both sets again
 * so that later tests see the factory as main leaves it.
 */
#include "AccountAndSettingsScreens.h"
#include "DeviceScreens.h"
#include "PlaceholderScreen.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

using Registration = std::function<void()>;

void forgetEveryScreen()
{
    // Removes each registered name so that a test starts from an empty factory.
    for (const QString &name : ScreenFactory::registeredNames())
        ScreenFactory::unregisterScreen(name);
}

// What each entry of the table opens as: the class made, and for a placeholder its title and note.
QStringList openedScreens()
{
    QStringList opened;
    for (const ScreenEntry &entry : ScreenTable::entries()) {
        // The unique_ptr deletes each created screen as the loop moves on; a null result is
        // recorded as nothing.
        const std::unique_ptr<Screen> screen(ScreenFactory::create(entry.name));
        QString line = entry.name + QStringLiteral(": ");
        if (!screen) {
            opened.append(line + QStringLiteral("nothing"));
            continue;
        }
        // The meta-object's class name identifies which screen type was created.
        line += QString::fromLatin1(screen->metaObject()->className());
        if (auto *placeholder = qobject_cast<PlaceholderScreen *>(screen.get()))
            line += QStringLiteral(" \"%1\" \"%2\"").arg(placeholder->title(), placeholder->note());
        opened.append(line);
    }
    return opened;
}

} // namespace

// The shell's registrations as main makes them, in either order.
class ScreenRegistrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase()
    {
        forgetEveryScreen();
        registerDeviceScreens();
        registerAccountAndSettingsScreens();
    }

    void theOrderOfRegistrationDoesNotMatter()
    {
        // Device screens run first, then account and settings screens; the reverse loop below runs
        // them the other way round.
        const QList<Registration> registrations{registerDeviceScreens, registerAccountAndSettingsScreens};
        forgetEveryScreen();
        for (const Registration &registration : registrations)
            registration();
        const QStringList forwards = openedScreens();
        forgetEveryScreen();
        for (auto it = registrations.crbegin(); it != registrations.crend(); ++it)
            (*it)();
        // Both orders must give the same class, title and note for every table entry.
        QCOMPARE(openedScreens(), forwards);
        // Registering again changes nothing either.
        registerDeviceScreens();
        QCOMPARE(openedScreens(), forwards);
    }

    void theShellsScreensAreRealAndEveryOtherEntryIsAPlaceholderWithTheNote()
    {
        forgetEveryScreen();
        registerAccountAndSettingsScreens();
        registerDeviceScreens();
        const QStringList real{ScreenName::kMainMenuVC,  ScreenName::kDeviceListVC,
                               ScreenName::kUsersVC,     ScreenName::kUserInfoVC,
                               ScreenName::kSettingVC,   ScreenName::kAboutVCViewController,
                               ScreenName::kMoreAppVC,   ScreenName::kProductManualVC,
                               ScreenName::kProductUseVC};
        // The registered names, sorted, must be exactly the nine real screens; every other table
        // entry must then come out as a placeholder.
        QCOMPARE(ScreenFactory::registeredNames(), [&real] {
            QStringList sorted = real;
            sorted.sort();
            return sorted;
        }());
        const QString note = Texts::text(ScreenTable::kPlaceholderNoteKey);
        // An empty note would let the note comparisons below pass without checking anything.
        QVERIFY(!note.isEmpty());
        for (const ScreenEntry &entry : ScreenTable::entries()) {
            const std::unique_ptr<Screen> screen(ScreenFactory::create(entry.name));
            // Every table entry must produce a screen, whether real or placeholder.
            QVERIFY2(screen, qPrintable(entry.name));
            auto *placeholder = qobject_cast<PlaceholderScreen *>(screen.get());
            if (real.contains(entry.name)) {
                // The shell names its screens after their classes.
                QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), entry.name);
                continue;
            }
            QVERIFY2(placeholder, qPrintable(entry.name));
            // A placeholder takes its title from its entry's own text key, and all placeholders
            // share the one note.
            QCOMPARE(placeholder->title(), Texts::text(entry.titleKey));
            QCOMPARE(placeholder->note(), note);
        }
    }
};

VG_TEST(ScreenRegistrationTest)
#include "ScreenRegistrationTest.moc"
