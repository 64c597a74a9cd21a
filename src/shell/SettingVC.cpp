/*
 * Builds the settings screen as a grouped table of four sections with one row each, filled from
 * kRows by section number. The first row shows the message cache size through m_cache, whose
 * default functions ask the Singleton each time they run. reloadData redraws that size and the
 * push switch from the stored settings; it runs at the end of buildRows and again on each
 * viewWillAppear. Row taps reach didSelectRow, the switch reaches switchValueChanged, and a right
 * swipe pops the screen.
 */
#include "SettingVC.h"

#include "AboutVCViewController.h"
#include "AccountScreensLogging.h"
#include "AlertBox.h"
#include "DeviceTokenUpload.h"
#include "GroupedTableView.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "NavigationController.h"
#include "SettingsKeys.h"
#include "Singleton.h"
#include "SwipeRecognizer.h"
#include "TableRowView.h"
#include "Texts.h"
#include "ToggleSwitch.h"
#include "ValueKinds.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// One row's look: the string-table key of its label and the image file shown beside it.
struct RowSpec
{
    const char *textKey;
    const char *image;
};

// Indexed by section number, so the order must stay ClearCache, FeedBack, PushMessage, About, with
// numberOfSections() entries, or rows get the wrong label and action.
const RowSpec kRows[] = {
    {"clear_cache", "xtsz_middle_ncql.png"},
    {"feed_back", "back_opinion.png"},
    {"push_message", "remote_notification.png"},
    {"about", "about_app.png"},
};

} // namespace

// The default cache functions capture nothing and ask the Singleton when called, so each reload
// reads the current size. setMessageCache can replace them later.
SettingVC::SettingVC(QWidget *parent)
    : Screen(parent)
    , m_tableView(new GroupedTableView(this))
    , m_cache{[] { return Singleton::shared().messageBufferSizeAtPath(); },
              [] { return Singleton::shared().clearMessageFile(); }}
{
    m_tableView->setObjectName(QStringLiteral("tableView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
}

// Divides by 1024 and steps the unit each time. For example, 1536 bytes gives 1.5 at unit 1, since
// 1.5/1024 is not above 1, so it returns "1.50KB". QLocale::c keeps the decimal point a dot
// whatever the system locale is.
QString SettingVC::cacheSizeText(float bytes)
{
    static const char *const kUnits[] = {"B", "KB", "MB", "GB"};
    float n = bytes;
    int unit = 0;
    // The test is strict, so exactly 1024 bytes stays "1024.00B". The unit stops at GB, so larger
    // sizes print as thousands of GB.
    while (n / 1024 > 1 && unit < 3) {
        n /= 1024;
        ++unit;
    }
    return QLocale::c().toString(double(n), 'f', 2) + QLatin1String(kUnits[unit]);
}

AlertBox *SettingVC::clearCachePrompt() const
{
    return m_clearCachePrompt;
}

// The row argument of rowSelected is dropped because every section holds a single row. Swipes in
// any direction other than right do nothing.
void SettingVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("app_setting")));
    buildRows();
    connect(m_tableView, &GroupedTableView::rowSelected, this, [this](int section, int) { didSelectRow(section); });
    m_swipe = new SwipeRecognizer(this);
    connect(m_swipe, &SwipeRecognizer::swiped, this, [this](SwipeRecognizer::Direction direction) {
        if (direction == SwipeRecognizer::Right)
            didSwipe();
    });
}

// Redraws on every appearance, so the size and the switch follow anything that changed while
// another screen was shown.
void SettingVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    reloadData();
}

// Each pass adds one section and one 17 px dark-grey row. The push row is not selectable and
// carries the switch; the others get a selected background and a disclosure arrow. The closing
// reloadData fills in values the new rows do not have yet.
void SettingVC::buildRows()
{
    for (int section = 0; section < numberOfSections(); ++section) {
        const int index = m_tableView->addSection();
        auto *cell = new TableRowView(TableRowView::Value1, kRowHeight);
        QFont font = cell->textLabel()->font();
        font.setPixelSize(17);
        cell->textLabel()->setFont(font);
        QPalette palette = cell->textLabel()->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.22f, 0.22f, 0.22f));
        cell->textLabel()->setPalette(palette);
        cell->setText(Texts::text(QString::fromLatin1(kRows[section].textKey)));
        cell->setImage(QString::fromLatin1(kRows[section].image));
        if (section == PushMessage) {
            cell->setSelectionEnabled(false);
            m_pushSwitch = new ToggleSwitch;
            m_pushSwitch->setObjectName(QStringLiteral("pushSwitch"));
            // Only a tap reports: setting the state on a redraw uploads nothing.
            connect(m_pushSwitch, &ToggleSwitch::clicked, this, &SettingVC::switchValueChanged);
            cell->setAccessoryView(m_pushSwitch);
        } else {
            cell->setSelectedBackgroundView(Helper::getCellSelectedView(cell->rect(), true));
            cell->setAccessoryType(TableRowView::DisclosureIndicator);
        }
        m_tableView->addRow(index, cell);
    }
    reloadData();
}

void SettingVC::reloadData()
{
    // The lookup gives null before buildRows has run, and the size is then skipped.
    if (TableRowView *cache = m_tableView->row(ClearCache, 0))
        cache->setDetailText(cacheSizeText(m_cache.sizeInBytes()));
    if (m_pushSwitch) {
        // A missing key leaves the switch off. Only a stored value that reads as the integer 1
        // turns it on.
        const std::optional<QString> stored = Helper::readSettingsByKey(SettingsKeys::kNotificationSwitch);
        // Read as a number, as it was written with "%d".
        m_pushSwitch->setChecked(stored && ValueKinds::integer(QJsonValue(*stored)) == 1);
    }
}

// PushMessage has no case, and its row is not selectable anyway.
void SettingVC::didSelectRow(int section)
{
    switch (section) {
    case ClearCache: {
        // The prompt may answer after this screen is gone. The QPointer then reads null, and
        // nothing is cleared. Only index 1, the "done" button listed after cancel, clears.
        const QPointer<SettingVC> self(this);
        // Kept in a QPointer, so clearCachePrompt() returns null once the box has been destroyed.
        m_clearCachePrompt = AlertBox::present(
            Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("sure_clearCache")),
            Texts::text(QStringLiteral("cancel")), {Texts::text(QStringLiteral("done"))}, [self](int index) {
                if (self && index == 1)
                    self->clearCache();
            });
        break;
    }
    case FeedBack:
        Helper::showFeedback(this);
        break;
    case About:
        if (NavigationController *navigation = navigationController())
            navigation->pushViewController(new AboutVCViewController, true);
        break;
    default:
        break;
    }
}

void SettingVC::clearCache()
{
    if (!m_cache.clear())
        qCWarning(lcSettingScreens) << "the message cache was cleared only in part";
    // Also after a partial clear: the old size would be wrong.
    reloadData();
}

// Stores "1" or "0", which reloadData reads back as an integer. Turning the switch on sends the
// stored token, or none if nothing is stored; turning it off always sends none.
void SettingVC::switchValueChanged(bool on)
{
    Helper::saveSettingValue(QString::number(on ? 1 : 0), SettingsKeys::kNotificationSwitch);
    uploadDeviceToken(on ? Helper::readSettingsByKey(SettingsKeys::kDeviceToken) : std::nullopt);
}

void SettingVC::uploadDeviceToken(const std::optional<QString> &token)
{
    DeviceTokenUpload::uploadDeviceToken(token);
}

// Nothing happens when the screen is not inside a navigation controller.
void SettingVC::didSwipe()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
