#include "AppScreens.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "TestRegistry.h"

#include <QTest>

// The app's registration leaves no screen of the table to its placeholder: a folder whose screens were
// forgotten would open "comes later" pages in the running app.
class AppScreensTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyScreenOfTheTableIsReal()
    {
        QVERIFY(ScreenFactory::registeredNames().isEmpty());
        registerAppScreens();
        QStringList placeholders;
        for (const ScreenEntry &entry : ScreenTable::entries()) {
            if (!ScreenFactory::hasFactory(entry.name))
                placeholders << entry.name;
        }
        QCOMPARE(placeholders, QStringList());
    }
};

VG_TEST(AppScreensTest)
#include "AppScreensTest.moc"
