#include "NavigationBar.h"
#include "NavigationController.h"
#include "PlaceholderScreen.h"
#include "ScreenFactory.h"
#include "TabBarController.h"
#include "TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

class ArgumentScreen : public Screen
{
    Q_OBJECT
public:
    explicit ArgumentScreen(const QVariantMap &args)
        : serial(args.value(QStringLiteral("Serialnumber")).toString())
    {
    }
    QString serial;
};

class ScreenFactoryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        for (const QString &name : ScreenFactory::names())
            ScreenFactory::unregisterScreen(name);
    }

    void unknownNameGivesNone()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no screen registered")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no screen registered")));
        QVERIFY(!ScreenFactory::contains(QStringLiteral("DeviceDetailVC")));
        QCOMPARE(ScreenFactory::create(QStringLiteral("DeviceDetailVC")), nullptr);
        ScreenFactory::registerScreen(QStringLiteral("Gone"), [](const QVariantMap &) { return new Screen; });
        ScreenFactory::unregisterScreen(QStringLiteral("Gone"));
        QCOMPARE(ScreenFactory::create(QStringLiteral("Gone")), nullptr);
    }

    void registeredFactoryGetsTheArguments()
    {
        ScreenFactory::registerScreen(QStringLiteral("DeviceDetailVC"),
                                      [](const QVariantMap &args) { return new ArgumentScreen(args); });
        std::unique_ptr<Screen> screen(
            ScreenFactory::create(QStringLiteral("DeviceDetailVC"), {{QStringLiteral("Serialnumber"), QStringLiteral("8800")}}));
        auto *made = qobject_cast<ArgumentScreen *>(screen.get());
        QVERIFY(made);
        QCOMPARE(made->serial, QStringLiteral("8800"));
        QCOMPARE(made->objectName(), QStringLiteral("DeviceDetailVC"));

        // A later registration replaces the earlier one.
        ScreenFactory::registerPlaceholder(QStringLiteral("DeviceDetailVC"), QStringLiteral("Device"));
        screen.reset(ScreenFactory::create(QStringLiteral("DeviceDetailVC")));
        QVERIFY(qobject_cast<PlaceholderScreen *>(screen.get()));
    }

    void placeholderShowsItsTitleWhereTabsDo()
    {
        ScreenFactory::registerPlaceholder(QStringLiteral("DeviceWarningVC"), QStringLiteral("Messages"),
                                           QStringLiteral("Later"));
        auto *pushed = qobject_cast<PlaceholderScreen *>(ScreenFactory::create(QStringLiteral("DeviceWarningVC")));
        QVERIFY(pushed);
        QCOMPARE(pushed->title(), QStringLiteral("Messages"));
        QCOMPARE(pushed->note(), QStringLiteral("Later"));
        delete pushed;

        auto *tabs = new TabBarController;
        tabs->setViewControllers({new Screen, ScreenFactory::create(QStringLiteral("DeviceWarningVC"))});
        NavigationController navigation(tabs);
        navigation.beginAppearanceTransition(true, false);
        navigation.endAppearanceTransition();
        tabs->setSelectedIndex(1);
        QCOMPARE(navigation.navigationBar()->titleText(), QStringLiteral("Messages"));
    }
};

VG_TEST(ScreenFactoryTest)
#include "ScreenFactoryTest.moc"
