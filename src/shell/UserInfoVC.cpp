/*
 * Shows one account's details as two table sections. Each row's label comes from kContactKeys or
 * kAccountKeys, and its value comes from contactValue or accountValue by the same row index, so
 * each key array and its switch must keep the same order. viewDidLoad builds every row once, fills
 * them, then asks "GetUserInfo" for m_loginName. A good answer replaces m_userInfoResult, and
 * reloadData rewrites every value from it. The static helpers take the account as an argument, so
 * they work without a screen.
 */
#include "UserInfoVC.h"

#include "AccountReaders.h"
#include "AccountScreensLogging.h"
#include "GroupedTableView.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "NavigationController.h"
#include "ServiceAnswer.h"
#include "ServiceRequest.h"
#include "SwipeRecognizer.h"
#include "TableRowView.h"
#include "Texts.h"
#include "ValueKinds.h"
#include "WaitingOverlay.h"

#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

using Account = SP_GetUserDetailWithDeviceCount_Result;

// Entry i labels case i of contactValue; the array length also gives section 0's row count of 7.
const char *const kContactKeys[] = {"login_name", "full_name", "higher_user", "link_man",
                                    "link_tel",   "link_address", "email"};
// Entry i labels case i of accountValue; the array length gives section 1's row count of 9.
const char *const kAccountKeys[] = {"balance",     "create_time", "last_login_time",
                                    "last_login_ip", "login_count", "role_name",
                                    "all_device_count", "out_day_device_count", "normal_device_count"};

// A text field as shown: empty when absent, null or only spaces and tabs.
QString text(const QJsonValue &value)
{
    const std::optional<QString> shown =
        Helper::isNotNullString(ValueKinds::hasValue(value) ? std::optional<QString>(ValueKinds::display(value))
                                                            : std::nullopt);
    return shown.value_or(QString());
}

QString contactValue(int row, const Account &a)
{
    switch (row) {
    case 0: return text(a.LoginName);
    case 1: return text(a.UserName);
    case 2: return text(a.ParLoginName);
    case 3: return text(a.ContactPerson);
    case 4: return text(a.Phone);
    case 5: return text(a.Address);
    case 6: return text(a.Email);
    default: return {};
    }
}

// Counts print as plain integers, 0 included. Dates go through shortDateText, and text fields go
// through text().
QString accountValue(int row, const Account &a)
{
    switch (row) {
    case 0: return text(a.Mo);
    case 1: return UserInfoVC::shortDateText(a.CreateTime);
    case 2: return UserInfoVC::shortDateText(a.LastLoginTime);
    case 3: return text(a.LastLoginIp);
    case 4: return QString::number(a.LastLoginCount);
    case 5: return text(a.RoleName);
    case 6: return QString::number(a.AllDeviceCount);
    case 7: return QString::number(a.OverDateDevice);
    case 8: return QString::number(a.NoraDevice);
    default: return {};
    }
}

} // namespace

UserInfoVC::UserInfoVC(QWidget *parent)
    : Screen(parent)
    , m_tableView(new GroupedTableView(this))
{
    m_tableView->setObjectName(QStringLiteral("tableView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
}

// Derived from the key arrays, so adding a key adds a row. Any section other than 0 or 1 has no
// rows.
int UserInfoVC::numberOfRows(int section)
{
    switch (section) {
    case 0: return int(std::size(kContactKeys));
    case 1: return int(std::size(kAccountKeys));
    default: return 0;
    }
}

// Because numberOfRows gives 0 outside sections 0 and 1, the bounds check returns empty for those
// sections. The ternary therefore only ever sees section 0 or 1.
QString UserInfoVC::labelKey(int section, int row)
{
    if (row < 0 || row >= numberOfRows(section))
        return {};
    return QString::fromLatin1(section == 0 ? kContactKeys[row] : kAccountKeys[row]);
}

// Rows outside the table give an empty string. Without an account the call recurses once with a
// default-constructed record, which now holds a value, so the recursion stops there.
QString UserInfoVC::valueText(int section, int row, const std::optional<Account> &account)
{
    if (row < 0 || row >= numberOfRows(section))
        return {};
    if (!account) {
        // Counts show 0 before the answer, like a record without values.
        return valueText(section, row, Account());
    }
    return section == 0 ? contactValue(row, *account) : accountValue(row, *account);
}

// An invalid date is treated like a missing one. The time is converted to UTC first, so 2014-01-01
// 16:30 at +08:00 shows as "2014-01-01 08:30".
QString UserInfoVC::shortDateText(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return {};
    return QLocale::c().toString(date->toUTC(), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The rows must exist before reloadData, which finds cells by position. The request is sent last,
// after the swipe handler is connected.
void UserInfoVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("user_info")));
    for (int section = 0; section < numberOfSections(); ++section) {
        const int index = m_tableView->addSection();
        for (int row = 0; row < numberOfRows(section); ++row) {
            auto *cell = new TableRowView(TableRowView::Value1, kRowHeight);
            QPalette label = cell->textLabel()->palette();
            label.setColor(QPalette::WindowText, Qt::darkGray);
            cell->textLabel()->setPalette(label);
            cell->setSelectedBackgroundView(Helper::getCellSelectedView(cell->rect(), true));
            cell->setText(Texts::text(labelKey(section, row)));
            m_tableView->addRow(index, cell);
        }
    }
    reloadData();

    m_swipe = new SwipeRecognizer(this);
    connect(m_swipe, &SwipeRecognizer::swiped, this, [this](SwipeRecognizer::Direction direction) {
        if (direction == SwipeRecognizer::Right)
            didSwipe();
    });

    loadUserInfo();
}

// A position with no cell is skipped rather than failing.
void UserInfoVC::reloadData()
{
    // Every row sets its own value, empty ones included.
    for (int section = 0; section < numberOfSections(); ++section) {
        for (int row = 0; row < numberOfRows(section); ++row) {
            if (TableRowView *cell = m_tableView->row(section, row))
                cell->setDetailText(valueText(section, row, m_userInfoResult));
        }
    }
}

// One overlay is created and reused on later calls, and it hides itself after kOverlayTimeoutMs
// even without an answer. Each answer hides it. On failure the call is logged, "bad_netword" is
// shown, and the rows keep their old values. Each call sends a new request, and the latest good
// answer wins.
void UserInfoVC::loadUserInfo()
{
    if (!m_hud)
        m_hud = new WaitingOverlay(this);
    Helper::showHUD(Texts::text(QStringLiteral("loading")), Texts::text(QStringLiteral("right_back_pre_page")), this,
                    m_hud);
    m_hud->hideAfter(std::chrono::milliseconds(kOverlayTimeoutMs));

    ServiceRequest::operation(QStringLiteral("GetUserInfo"), QJsonObject{{QStringLiteral("LoginName"), m_loginName}})
        .read(this, &ServiceAnswer::readableBy<&Tool::readUserInfoFromJson>, [this](const auto &result) {
            m_hud->hideAnimated(true);
            if (!result.ok()) {
                qCDebug(lcAccounts) << "account details failed:" << result.call.errorText;
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
                return;
            }
            // The whole record is replaced, not merged field by field.
            m_userInfoResult = *result.value;
            reloadData();
        });
}

// Pops with animation; nothing happens outside a navigation controller.
void UserInfoVC::didSwipe()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
