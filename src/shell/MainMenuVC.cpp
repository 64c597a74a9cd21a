/*
 * Tab 1 of the main interface. The constructor lays out the eight grid entries from kEntries and
 * places the current-device panel and a hidden logout button. viewDidLoad titles the entries,
 * creates the banner board and starts the banner fetch. Each viewWillAppear puts the brand title
 * and logout button on the bar, shows the stored device at once and asks the service again. Device
 * answers pass through loadCurrentDevice into displayInfo, which keeps the row, fills the panel
 * and chains the SIM history request for the device's phone number. Entry clicks create screens by
 * name and push them, and logout hands the outer navigation controller to Logout::run.
 */
#include "MainMenuVC.h"

#include "BannerReaders.h"
#include "CurrentDevicePanel.h"
#include "DBManager.h"
#include "DeviceListQuery.h"
#include "DeviceListReaders.h"
#include "DeviceScreensLogging.h"
#include "DeviceTokenUpload.h"
#include "HelperSettings.h"
#include "HomePageButton.h"
#include "Images.h"
#include "Logout.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "RootWindow.h"
#include "Scrollboard.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "ServiceAnswer.h"
#include "ServiceRequest.h"
#include "SimBalance.h"
#include "SimHistoryReaders.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Shared by the request in loadMobileCartHistory and the invalidation in displayInfo, so both name
// the same operation.
const QString kSimHistoryOperation = QStringLiteral("SearchEUnicomHistory");

// The entries in grid order: text key, picture, and the action of the entry.
struct Entry
{
    const char *textKey;
    const char *image;
    void (MainMenuVC::*action)();
};

// Array order sets grid position: entry i goes to column i % 4, row i / 4, so the eight entries
// form two rows of four. The text key also becomes the button's object name and its key in
// m_entries, which entry() and the label getters look up.
const Entry kEntries[] = {
    {"positioning", "home_positioning", &MainMenuVC::clickMonitor},
    {"device_detail", "home_device", &MainMenuVC::clickDeviceList},
    {"clouddog", "home_clouddog", &MainMenuVC::clickDatas},
    {"security", "home_security", &MainMenuVC::clickDeviceAlarm},
    {"user_list", "home_users", &MainMenuVC::clickUsers},
    {"app_setting", "home_setting", &MainMenuVC::clickSetting},
    {"more_app", "home_more", &MainMenuVC::clickSIMBalance},
    {"obd", "home_obd", &MainMenuVC::clickOBD},
};

constexpr int kBoardHeight = 129;
constexpr QSize kEntrySize(80, 90);
constexpr int kEntryRowsTop = 158;
constexpr int kEntryRowGap = 29;
// The panel's top on a 568-point screen, as measured from the top of the status bar.
constexpr int kPanelTopOnTallScreen = 416;

// Adds the locally stored device under kDeviceInfo when one exists; otherwise the arguments come
// back unchanged and the pushed screen gets no device.
QVariantMap withStoredDevice(QVariantMap args)
{
    if (const std::optional<MobileDeviceAndLocation> stored = DBManager::readSingleMobileDevice())
        args.insert(ScreenArg::kDeviceInfo, QVariant::fromValue(*stored));
    return args;
}

} // namespace

MainMenuVC::MainMenuVC(QWidget *parent)
    : Screen(parent)
    , m_infoView(new CurrentDevicePanel(this))
    , m_logoutButton(new QPushButton(this))
{
    buildEntries();
    // The panel's y is 416 less the status bar height; with a status bar 20 high, the panel sits
    // at y = 396.
    m_infoView->move(0, kPanelTopOnTallScreen - RootWindow::statusBarHeight());

    m_logoutButton->setObjectName(QStringLiteral("logoutButton"));
    m_logoutButton->setFixedSize(52, 25);
    m_logoutButton->setFlat(true);
    m_logoutButton->setFocusPolicy(Qt::NoFocus);
    QFont font = m_logoutButton->font();
    font.setPixelSize(14);
    m_logoutButton->setFont(font);
    m_logoutButton->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: none; background: transparent; }"));
    // Stays hidden until viewWillAppear hands it to the bar as the right item.
    m_logoutButton->hide();
    connect(m_logoutButton, &QPushButton::clicked, this, &MainMenuVC::clickLogout);
}

MainMenuVC::~MainMenuVC() = default;

void MainMenuVC::buildEntries()
{
    int index = 0;
    for (const Entry &entry : kEntries) {
        const int column = index % 4;
        const int row = index / 4;
        // Worked example: entry 5 ("app_setting") is column 1, row 1, so its origin is (80, 158 +
        // 1 * (90 + 29)) = (80, 277).
        const QPoint origin(column * kEntrySize.width(), kEntryRowsTop + row * (kEntrySize.height() + kEntryRowGap));
        const QRect frame(origin, kEntrySize);
        auto *button = new HomePageButton(frame, this);
        const QString key = QString::fromLatin1(entry.textKey);
        button->setObjectName(key);
        button->setImage(Images::image(QString::fromLatin1(entry.image), QSize(80, 80)));
        connect(button, &HomePageButton::clicked, this, entry.action);
        m_entries.insert(key, button);
        ++index;
    }
}

QLabel *MainMenuVC::lblInfo() const { return m_infoView->lblInfo(); }
QLabel *MainMenuVC::deviceNameLabel() const { return m_infoView->deviceNameLabel(); }
QLabel *MainMenuVC::outTimeLabel() const { return m_infoView->outTimeLabel(); }
QLabel *MainMenuVC::simBalanceLabel() const { return m_infoView->simBalanceLabel(); }
QLabel *MainMenuVC::positioningLabel() const { return entry(QStringLiteral("positioning"))->titleLable(); }
QLabel *MainMenuVC::deviceListLabel() const { return entry(QStringLiteral("device_detail"))->titleLable(); }
QLabel *MainMenuVC::userListLabel() const { return entry(QStringLiteral("user_list"))->titleLable(); }
QLabel *MainMenuVC::productManualLabel() const { return entry(QStringLiteral("security"))->titleLable(); }
QLabel *MainMenuVC::moreAppLabel() const { return entry(QStringLiteral("more_app"))->titleLable(); }
QLabel *MainMenuVC::dataReportLabel() const { return entry(QStringLiteral("clouddog"))->titleLable(); }
QLabel *MainMenuVC::obdLabel() const { return entry(QStringLiteral("obd"))->titleLable(); }
QLabel *MainMenuVC::settingLabel() const { return entry(QStringLiteral("app_setting"))->titleLable(); }

void MainMenuVC::viewDidLoad()
{
    // Finds each button by the key buildEntries stored it under and titles it with the translated
    // text for that key.
    for (const Entry &entry : kEntries)
        m_entries.value(QString::fromLatin1(entry.textKey))->setTitle(Texts::text(QString::fromLatin1(entry.textKey)));

    // The board is created here and not in the constructor, so m_topBoard stays null until
    // viewDidLoad; the banner callback checks it for that reason.
    m_topBoard = new Scrollboard(QRect(0, 0, 320, kBoardHeight), this);
    m_topBoard->show();
    loadRemoteBoards();

    connect(m_infoView, &CurrentDevicePanel::tapped, this, &MainMenuVC::doTapGesture);
}

void MainMenuVC::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(Images::image(QStringLiteral("main_background.png"))));
}

NavigationItem *MainMenuVC::barItem()
{
    if (TabBarController *tabs = tabBarController())
        return tabs->navigationItem();
    return navigationItem();
}

void MainMenuVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    NavigationItem *item = barItem();
    item->setRightBarButtonItem(nullptr);
    // Only a 568-high screen is repositioned here, to the same y that the constructor used.
    if (RootWindow::screenSize().height() == 568)
        m_infoView->move(0, kPanelTopOnTallScreen - RootWindow::statusBarHeight());
    // Also restores the title that clickMonitor and clickUsers set to "back" before they push.
    item->setTitle(Texts::text(QStringLiteral("brenmark")));
    m_logoutButton->setText(Texts::text(QStringLiteral("logout")));
    item->setRightBarButtonItem(m_logoutButton);

    // A stored row is shown at once and then requested again by its serial number. With nothing
    // stored, no serial is sent, and the account's first device is asked for.
    if (const std::optional<MobileDeviceAndLocation> stored = DBManager::readSingleMobileDevice()) {
        loadCurrentDevice(ValueKinds::display(stored->Serialnumber));
        displayInfo(*stored);
    } else {
        loadCurrentDevice(std::nullopt);
    }
}

void MainMenuVC::loadCurrentDevice(const std::optional<QString> &serialNumber)
{
    // A device chosen elsewhere (the device list) while this request runs stays the current one.
    const QString currentWhenAsked = Singleton::shared().lastSerialnumber();
    const QJsonObject parameters = DeviceListQuery::parameters(
        1, 1, serialNumber ? QJsonValue(*serialNumber) : QJsonValue(QJsonValue::Null), QJsonValue(QJsonValue::Null));
    ServiceRequest::operation(DeviceListQuery::operation(false), parameters)
        .showsActivity()
        .read(this, &Tool::readDeviceListFromJson, [this, currentWhenAsked](const auto &result) {
            // On failure the panel keeps whatever it already shows; the failure is only logged.
            if (!result.ok()) {
                qCDebug(lcHome) << "current device not loaded:" << result.call.errorText;
                return;
            }
            // Drops the answer when the session's last serial number changed while the request ran
            // (another screen chose a device) or when no rows came back. Otherwise the first row
            // becomes current: its serial goes into the session, the row goes into the local
            // store, and the panel is redrawn.
            if (Singleton::shared().lastSerialnumber() != currentWhenAsked || result.value->rows.isEmpty())
                return;
            const MobileDeviceAndLocation &row = result.value->rows.constFirst();
            Singleton::shared().setLastSerialnumber(ValueKinds::display(row.Serialnumber));
            // A failed store is logged, but the row is still displayed.
            if (!DBManager::saveOrUpdataMobileDeviceDB(row))
                qCWarning(lcHome) << "the current device could not be stored";
            displayInfo(row);
        });
}

void MainMenuVC::displayInfo(const MobileDeviceAndLocation &row)
{
    m_currentDevice = row;
    // With a phone number, the SIM history is fetched. Without one, any pending history request of
    // this screen is invalidated, so a late answer cannot replace the no-number text.
    if (Helper::isNOTStringNullOrWhitespace(row.telPhoneNum)) {
        loadMobileCartHistory(ValueKinds::display(row.telPhoneNum));
    } else {
        ServiceRequest::invalidate(this, kSimHistoryOperation);   // an answer still under way was about another card
        m_infoView->setSimBalance(SimBalance::noNumberText());
    }
    deviceNameLabel()->setText(Texts::text(QStringLiteral("device_format")).arg(ValueKinds::display(row.DeviceName)));
    lblInfo()->setText(
        QStringLiteral("%1:%2").arg(Texts::text(QStringLiteral("last_location")), ValueKinds::display(row.Address)));
    // A blank or whitespace-only out time shows the "noT" text instead.
    const QString outTime = Helper::isNOTStringNullOrWhitespace(row.OutTime) ? ValueKinds::display(row.OutTime)
                                                                              : Texts::text(QStringLiteral("noT"));
    m_infoView->setOutTime(QStringLiteral("%1:%2").arg(Texts::text(QStringLiteral("device_out_date_time")), outTime));
}

void MainMenuVC::loadMobileCartHistory(const QString &phoneNumber)
{
    // RepId, page index and page size keep the values from init(); only the phone number is set.
    MobileCartHistoreSearchOpt opt = MobileCartHistoreSearchOpt::init();
    opt.phoneNum = phoneNumber;
    const QJsonObject parameters{{QStringLiteral("opt"),
                                  QJsonObject{{QStringLiteral("PhoneNum"), opt.phoneNum},
                                              {QStringLiteral("RepId"), opt.repID},
                                              {QStringLiteral("PageIndex"), opt.pageIndex},
                                              {QStringLiteral("PageSize"), opt.pageSize}}}};
    ServiceRequest::operation(kSimHistoryOperation, parameters)
        .showsActivity()
        .read(this, &ServiceAnswer::readableBy<&Tool::readMobileCartHistoryFromJson>, [this](const auto &result) {
            if (!result.ok()) {
                qCWarning(lcHome).noquote() << QStringLiteral("failure%1").arg(result.call.errorText);
                return;
            }
            // Only a successful answer changes the balance text; failures leave the previous text
            // in place.
            m_infoView->setSimBalance(SimBalance::text(*result.value));
        });
}

void MainMenuVC::loadRemoteBoards()
{
    ServiceRequest::operation(QStringLiteral("getMobileImage"))
        .session(ServiceRequest::Session::Current)
        .showsActivity()
        .fetch(this, [this](const ServiceCall &call) {
            // Any transport or service failure is logged and the board keeps its current images.
            if (call.failure != ServiceCall::Failure::None) {
                qCWarning(lcHome).noquote() << QStringLiteral("error:%1").arg(call.errorText);
                return;
            }
            const std::optional<QStringList> images = Tool::readRemoteImagesFromJson(call.responseText());
            // Images replace the board's set only when the answer parses into a non-empty list and
            // the board exists.
            if (images && !images->isEmpty() && m_topBoard)
                m_topBoard->setOnlyImgs(*images);
        });
}

void MainMenuVC::uploadDeviceToken(const std::optional<QString> &token)
{
    DeviceTokenUpload::uploadDeviceToken(token);
}

// Does nothing without a navigation controller (no screen is created then) or when the factory
// returns null.
void MainMenuVC::push(const QString &screenName, const QVariantMap &args)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    Screen *screen = ScreenFactory::create(screenName, args);
    if (!screen)
        return;
    navigation->pushViewController(screen, true);
}

void MainMenuVC::clickMonitor()
{
    // viewWillAppear restores the brand title when this screen shows again.
    barItem()->setTitle(Texts::text(QStringLiteral("back")));
    push(ScreenName::kOnlineTrackVC, {{ScreenArg::kCurrentModel, 0}, {ScreenArg::kIsShowTrack, false}});
}

void MainMenuVC::doTapGesture()
{
    clickMonitor();
}

void MainMenuVC::clickDeviceList()
{
    // No device: the device menu takes the stored current device itself.
    push(ScreenName::kDeviceDetailVC, {{ScreenArg::kStyle, 1}});
}

void MainMenuVC::clickDatas()
{
    push(ScreenName::kCloudDogTV, {{ScreenArg::kIsCloudDog, true}});
}

void MainMenuVC::clickDeviceAlarm()
{
    push(ScreenName::kSecuritySettingVC, withStoredDevice({}));
}

void MainMenuVC::clickUsers()
{
    barItem()->setTitle(Texts::text(QStringLiteral("back")));
    push(ScreenName::kUsersVC);
}

void MainMenuVC::clickSetting()
{
    push(ScreenName::kSettingVC, {{ScreenArg::kStyle, 1}});
}

void MainMenuVC::clickSIMBalance()
{
    push(ScreenName::kMoreAppVC);
}

void MainMenuVC::clickOBD()
{
    push(ScreenName::kVehicleOBDVC, withStoredDevice({}));
}

void MainMenuVC::clickLogout()
{
    // Inside the tab bar, the tab bar controller's navigation controller is the outer one from
    // MainInterface::create. Dismissing it removes the whole main interface and uncovers the login
    // screen.
    TabBarController *tabs = tabBarController();
    Logout::run(tabs ? tabs->navigationController() : navigationController());
}
