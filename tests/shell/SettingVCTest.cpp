/*
 * Tests the settings screen through SettingsFixture, which opens a SettingVC in a ScreenHost on a
 * demo session with its message cache pointed at a temporary MessageFolder. The clear-cache row
 * uses the size and clear functions handed to setMessageCache, so tests can write files of known
 * sizes and swap in their own clear. cacheSizeText is checked on its own for its unit thresholds.
 * The push switch tests store a switch value and a token, click the switch, then read the setting
 * and the token uploads the simulator recorded. The feedback and about rows are checked for what
 * they open.
 */
#include "AboutVCViewController.h"
#include "AlertBox.h"
#include "DeviceScreensSession.h"
#include "Feedback.h"
#include "GroupedTableView.h"
#include "Images.h"
#include "MessageFolder.h"
#include "ScreenHost.h"
#include "SettingsStore.h"
#include "SettingVC.h"
#include "TableRowView.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "ToggleSwitch.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The simulator records token uploads under this request name.
const QString kToken = QStringLiteral("SaveAppleToken");

// The settings screen on a session of the demo user, its cache a message folder of the test's own.
struct SettingsFixture
{
    SettingsFixture()
        : folder(dir.path())
    {
        // The switch and token are cleared before and after each test, so each test starts as a
        // fresh installation and leaves no push state behind.
        for (const QString &key : {SettingsKeys::kNotificationSwitch, SettingsKeys::kDeviceToken})
            SettingsStore::instance().remove(key);
    }

    ~SettingsFixture()
    {
        for (const QString &key : {SettingsKeys::kNotificationSwitch, SettingsKeys::kDeviceToken})
            SettingsStore::instance().remove(key);
    }

    void open()
    {
        settings = new SettingVC;
        // The size comes from the folder; clear calls the test's replacement when one is set,
        // otherwise the folder's own clear.
        settings->setMessageCache({[this] { return folder.messageBufferSizeAtPath(); },
                                   [this] { return clear ? clear() : folder.clearMessageFile(); }});
        host.open(settings);
    }

    void writeFile(const QString &name, qsizetype bytes)
    {
        // The write must succeed, or the expected sizes below would be wrong.
        QVERIFY(folder.writeMessageFileName(name, QByteArray(bytes, 'x')));
    }

    // Each section of the settings table has a single row, so row 0 is that section's row.
    TableRowView *row(int section) const { return settings->tableView()->row(section, 0); }

    QStringList uploadedTokens()
    {
        QStringList tokens;
        // Each upload's JSON body carries the sent value under Token.
        for (const RecordedRequest &request : session.sim().requestsFor(kToken))
            tokens << request.json.toObject().value(QLatin1String("Token")).toString();
        return tokens;
    }

    DeviceScreensSession session;
    QTemporaryDir dir;
    MessageFolder folder;
    std::function<bool()> clear;   // replaces the folder's clear when set
    ScreenHost host;
    QPointer<SettingVC> settings;
};

} // namespace

class SettingVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cacheSizeText_data()
    {
        QTest::addColumn<float>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 0.0f << QStringLiteral("0.00B");
        QTest::newRow("512 bytes") << 512.0f << QStringLiteral("512.00B");
        // A larger unit is taken only above 1024, so exactly 1024 stays in bytes, while 1025 /
        // 1024 rounds to 1.00KB.
        QTest::newRow("1024 bytes stay bytes") << 1024.0f << QStringLiteral("1024.00B");
        QTest::newRow("1025 bytes") << 1025.0f << QStringLiteral("1.00KB");
        QTest::newRow("1.5 KB") << 1536.0f << QStringLiteral("1.50KB");
        // 1048576 bytes is 1024 KB, which is not above 1024, so it shows as 1024.00KB and not
        // 1.00MB.
        QTest::newRow("exactly 1 MB") << 1048576.0f << QStringLiteral("1024.00KB");
        // 3407872 / 1024 / 1024 = 3.25.
        QTest::newRow("3.25 MB") << 3407872.0f << QStringLiteral("3.25MB");
        QTest::newRow("2.5 GB") << 2684354560.0f << QStringLiteral("2.50GB");
        // There is no unit beyond GB, so 5 × 1024⁴ bytes shows as 5 × 1024 = 5120.00GB.
        QTest::newRow("GB is the last unit") << 5.0f * 1024 * 1024 * 1024 * 1024 << QStringLiteral("5120.00GB");
    }

    void cacheSizeText()
    {
        QFETCH(float, bytes);
        QFETCH(QString, text);
        QCOMPARE(SettingVC::cacheSizeText(bytes), text);
    }

    void theRowsAndTheirAccessories()
    {
        SettingsFixture f;
        f.writeFile(QStringLiteral("a.jpg"), 1000);
        f.writeFile(QStringLiteral("b.amr"), 536);
        f.open();
        QCOMPARE(f.settings->title(), Texts::text(QStringLiteral("app_setting")));
        QCOMPARE(f.settings->tableView()->numberOfSections(), 4);

        const QStringList keys{QStringLiteral("clear_cache"), QStringLiteral("feed_back"),
                               QStringLiteral("push_message"), QStringLiteral("about")};
        for (int section = 0; section < 4; ++section) {
            QCOMPARE(f.settings->tableView()->numberOfRows(section), 1);
            QCOMPARE(f.row(section)->text(), Texts::text(keys.at(section)));
            QVERIFY(f.row(section)->hasImage());
        }
        // 1000 + 536 = 1536 bytes, and 1536 / 1024 = 1.50KB.
        QCOMPARE(f.row(SettingVC::ClearCache)->detailText(), QStringLiteral("1.50KB"));
        QVERIFY(!f.row(SettingVC::PushMessage)->selectionEnabled());
        // The push row cannot be selected and uses the switch as its accessory view instead of a
        // disclosure indicator.
        QCOMPARE(f.row(SettingVC::PushMessage)->accessoryView(), f.settings->pushSwitch());
        QCOMPARE(f.row(SettingVC::PushMessage)->accessoryType(), TableRowView::NoAccessory);
        // The clear cache, feedback and about rows each show only the disclosure indicator.
        for (int section : {0, 1, 3}) {
            QCOMPARE(f.row(section)->accessoryType(), TableRowView::DisclosureIndicator);
            QVERIFY(!f.row(section)->accessoryView());
        }
        // On a fresh installation nothing is stored: the switch is off.
        QVERIFY(!f.settings->pushSwitch()->isChecked());
    }

    void clearingTheCacheShowsTheNewSize()
    {
        SettingsFixture f;
        f.writeFile(QStringLiteral("a.jpg"), 3000);
        f.open();
        // 3000 / 1024 ≈ 2.93KB.
        QCOMPARE(f.row(SettingVC::ClearCache)->detailText(), QStringLiteral("2.93KB"));

        // "cancel" keeps everything.
        f.row(SettingVC::ClearCache)->tap();
        QPointer<AlertBox> prompt = f.settings->clearCachePrompt();
        QVERIFY(prompt);
        QCOMPARE(prompt->title(), Texts::text(QStringLiteral("prompt")));
        QCOMPARE(prompt->message(), Texts::text(QStringLiteral("sure_clearCache")));
        QCOMPARE(prompt->buttonTexts(),
                 QStringList({Texts::text(QStringLiteral("cancel")), Texts::text(QStringLiteral("done"))}));
        prompt->clickButton(0);
        // Cancel is button 0, and the file is still there.
        QVERIFY(f.folder.fileExist(QStringLiteral("a.jpg")));

        f.row(SettingVC::ClearCache)->tap();
        // Done is button 1; it removes the file, and the row is measured again at 0.00B.
        f.settings->clearCachePrompt()->clickButton(1);
        QVERIFY(!f.folder.fileExist(QStringLiteral("a.jpg")));
        QCOMPARE(f.row(SettingVC::ClearCache)->detailText(), QStringLiteral("0.00B"));
        // The reload leaves each row its own accessory.
        QCOMPARE(f.row(SettingVC::PushMessage)->accessoryView(), f.settings->pushSwitch());
        QCOMPARE(f.row(SettingVC::About)->accessoryType(), TableRowView::DisclosureIndicator);
    }

    void aPartlyClearedCacheShowsWhatIsLeft()
    {
        SettingsFixture f;
        f.writeFile(QStringLiteral("a.jpg"), 2048);
        f.writeFile(QStringLiteral("b.jpg"), 512);
        // The replacement removes a.jpg but reports failure, like a clear that stopped partway, so
        // the row must measure the folder again instead of assuming it is empty.
        f.clear = [&f] { return QFile::remove(QDir(f.dir.path()).filePath(QStringLiteral("a.jpg"))) && false; };
        f.open();
        // 2048 + 512 = 2560 bytes gives 2.50KB; after the clear only b.jpg's 512 bytes remain.
        QCOMPARE(f.row(SettingVC::ClearCache)->detailText(), QStringLiteral("2.50KB"));

        f.settings->clearCache();
        QCOMPARE(f.row(SettingVC::ClearCache)->detailText(), QStringLiteral("512.00B"));
    }

    void thePushSwitchUploadsOrWithdrawsTheToken_data()
    {
        QTest::addColumn<QString>("stored");        // notification_switch before
        QTest::addColumn<QString>("deviceToken");   // empty: none stored
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("uploaded");
        QTest::newRow("switched on with a token")
            << QStringLiteral("0") << QStringLiteral("ab12cd34") << QStringLiteral("1")
            << QStringLiteral("ab12cd34_KVD_brenmark_%1_PRO").arg(Helper::appVersion());
        QTest::newRow("switched on without a token")
            << QStringLiteral("0") << QString() << QStringLiteral("1") << QStringLiteral(" ");
        QTest::newRow("switched off") << QStringLiteral("1") << QStringLiteral("ab12cd34") << QStringLiteral("0")
                                      << QStringLiteral(" ");
    }

    void thePushSwitchUploadsOrWithdrawsTheToken()
    {
        QFETCH(QString, stored);
        QFETCH(QString, deviceToken);
        QFETCH(QString, after);
        QFETCH(QString, uploaded);
        SettingsFixture f;
        Helper::saveSettingValue(stored, SettingsKeys::kNotificationSwitch);
        if (!deviceToken.isEmpty())
            Helper::saveSettingValue(deviceToken, SettingsKeys::kDeviceToken);
        f.open();
        // The switch starts in the stored state, and only "1" counts as on.
        QCOMPARE(f.settings->pushSwitch()->isChecked(), stored == QLatin1String("1"));

        QTest::mouseClick(f.settings->pushSwitch(), Qt::LeftButton);
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kNotificationSwitch), std::optional<QString>(after));
        // QTRY is used because the upload is sent asynchronously; exactly one upload with the
        // expected value must arrive.
        QTRY_COMPARE(f.uploadedTokens(), QStringList{uploaded});
        // The upload must carry the session's cookie.
        QCOMPARE(QString::fromUtf8(f.session.sim().requestsFor(kToken).constFirst().header("Cookie")),
                 f.session.cookie());
        // Waits for all service work to finish, so the switch state checked next is the settled
        // one.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.settings->pushSwitch()->isChecked(), after == QLatin1String("1"));
    }

    void feedbackOpensWithoutAServiceCall()
    {
        SettingsFixture f;
        f.open();
        f.session.sim().clearRequests();
        f.row(SettingVC::FeedBack)->tap();
        QPointer<Feedback> feedback = f.host.window.findChild<Feedback *>();
        QVERIFY(feedback);
        QVERIFY(feedback->isVisible());
        feedback->close();
        // No request may be in flight, and none may have been recorded since clearRequests.
        QCOMPARE(ServiceClient::sharedClient().requestsInFlight(), 0);
        QVERIFY(f.session.sim().requests().isEmpty());
    }

    void aboutShowsTheNameAndVersion()
    {
        SettingsFixture f;
        f.open();
        f.row(SettingVC::About)->tap();
        auto *about = qobject_cast<AboutVCViewController *>(f.host.nav->topViewController());
        QVERIFY(about);
        QCOMPARE(about->title(), Texts::text(QStringLiteral("about")));
        // The version label is the version text with the app version filled in.
        QCOMPARE(about->lblVersion()->text(), Texts::text(QStringLiteral("version")).arg(Helper::appVersion()));
        QCOMPARE(about->aboutappname()->text(), AppConfig::info(QStringLiteral("CFBundleDisplayName")));
        QVERIFY(!about->aboutappname()->text().isEmpty());
        // The application's own logo, not the settings row's generic icon.
        const auto *logo = about->findChild<QLabel *>(QStringLiteral("logo"));
        QVERIFY(logo);
        const QImage shown = logo->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(96, 96));
        // The logo must be the app_logo image at 96 by 96 and must differ from the about_app icon.
        QCOMPARE(shown, Images::image(QStringLiteral("app_logo"), QSize(96, 96)).toImage());
        QVERIFY(shown != Images::image(QStringLiteral("about_app"), QSize(96, 96)).toImage());
    }
};

VG_TEST(SettingVCTest)
#include "SettingVCTest.moc"
