/*
 * Shows a one-section table of extra features built from the app configuration and opens a screen
 * for the selected row. Row 0 opens nearby search, row 1 navigation options, row 2 a web report
 * page, and row 3 the product manual. The report page address carries the report language, the
 * stored login name and password, and the access key as percent-encoded query values. A right
 * swipe pops this screen.
 */
#include "MoreAppVC.h"

#include "AppConfig.h"
#include "GroupedTableView.h"
#include "HelperSettings.h"
#include "NavigationController.h"
#include "PreferredLanguages.h"
#include "ProductManualVC.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "SettingsKeys.h"
#include "Singleton.h"
#include "SwipeRecognizer.h"
#include "TableRowView.h"
#include "Texts.h"
#include "WebBrowserVC.h"

#include <QJsonArray>
#include <QVBoxLayout>

namespace {

// Example: "a&b c" becomes "a%26b%20c".
QString encoded(const QString &value)
{
    // Everything but the unreserved characters: "&", "=", "#", "+", "%" and blanks never change the query.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

MoreAppVC::MoreAppVC(QWidget *parent)
    : Screen(parent)
    , m_tv(new GroupedTableView(this))
{
    m_tv->setObjectName(QStringLiteral("tv"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tv);
}

QString MoreAppVC::reportLanguage(const QStringList &preferredLanguages)
{
    // Only an exact first entry of "en" gives "en-us". "en-GB", any other language and an empty
    // list (value(0) is then empty) give "zh-cn".
    return preferredLanguages.value(0) == QLatin1String("en") ? QStringLiteral("en-us") : QStringLiteral("zh-cn");
}

QUrl MoreAppVC::reportPageAddress(const QString &serviceRoot, const QString &language, const QString &userName,
                                  const QString &password, const QString &key)
{
    const QString text = serviceRoot + QStringLiteral("Server/mobileweb/report.aspx?language=") + encoded(language)
                         + QStringLiteral("&UserName=") + encoded(userName) + QStringLiteral("&Password=")
                         + encoded(password) + QStringLiteral("&Key=") + encoded(key);
    return QUrl(text, QUrl::StrictMode);
}

WebBrowserVC *MoreAppVC::webBrowser() const
{
    return m_webBrowser;
}

ProductManualVC *MoreAppVC::productManualVC() const
{
    return m_productManualVC;
}

void MoreAppVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("more_app")));
    m_language = reportLanguage(PreferredLanguages::appleLanguages());

    const QJsonObject &config = Singleton::shared().plistDic();
    // The row count follows moreAppList. Pictures are matched by index with value(row), so a row
    // without a configured picture gets empty text.
    const QStringList textKeys = AppConfig::texts(config.value(QStringLiteral("moreAppList")));
    for (const QString &textKey : textKeys)
        m_dataList << Texts::text(textKey);
    m_imageList = AppConfig::texts(config.value(QStringLiteral("imageForMoreApp")));

    const int section = m_tv->addSection();
    for (int row = 0; row < m_dataList.size(); ++row) {
        auto *cell = new TableRowView(TableRowView::Default, kRowHeight);
        // Each row is named after its text key, while its visible text is the translation.
        cell->setObjectName(textKeys.at(row));
        cell->setText(m_dataList.at(row));
        cell->setImage(m_imageList.value(row));
        m_tv->addRow(section, cell);
    }
    // The section index is ignored because there is only one section; the row index alone picks
    // the action.
    connect(m_tv, &GroupedTableView::rowSelected, this, [this](int, int row) { didSelectRow(row); });

    m_swipe = new SwipeRecognizer(this);
    connect(m_swipe, &SwipeRecognizer::swiped, this, [this](SwipeRecognizer::Direction direction) {
        if (direction == SwipeRecognizer::Right)
            didSwipe();
    });
}

void MoreAppVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void MoreAppVC::didSelectRow(int row)
{
    // The mapping depends on the order of moreAppList in the configuration; rows past 3 do
    // nothing.
    switch (row) {
    case 0:
        // Each selection creates a new screen and overwrites the member that pointed at the
        // previous one.
        m_nearSearchVC = ScreenFactory::create(ScreenName::kNearSearchVC);
        push(m_nearSearchVC);
        break;
    case 1:
        m_naviOptVC = ScreenFactory::create(ScreenName::kNavigationOptVC);
        push(m_naviOptVC);
        break;
    case 2: {
        const QUrl address = reportPageAddress(
            AppConfig::runtime().serviceRoot, m_language,
            Helper::readSettingsByKey(SettingsKeys::kLoginName).value_or(QString()),
            Helper::readSettingsByKey(SettingsKeys::kPassword2).value_or(QString()), AppConfig::runtime().accessKey);
        auto *browser = new WebBrowserVC(address);
        browser->setShowsProgress(false);
        browser->setSharingEnabled(true);
        m_webBrowser = browser;
        push(browser);
        break;
    }
    case 3:
        m_productManualVC = new ProductManualVC;
        push(m_productManualVC);
        break;
    default:
        break;
    }
}

void MoreAppVC::push(Screen *screen)
{
    // A null screen from the factory is ignored.
    if (!screen)
        return;
    NavigationController *navigation = navigationController();
    if (!navigation) {
        // Without a navigation controller, the screen is deleted instead of pushed.
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}

void MoreAppVC::didSwipe()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
