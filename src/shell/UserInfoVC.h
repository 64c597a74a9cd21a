#pragma once

#include "AccountRecords.h"
#include "Screen.h"

#include <optional>

class GroupedTableView;
class SwipeRecognizer;
class WaitingOverlay;

// The details of one account below the logged-in one: its contact data (7 rows) and its account data
// (9 rows), as label and value rows of a grouped table. The account is asked for once, when the view
// loads; until it arrives (and when the answer holds none) the values are empty and the counts 0. A failure,
// an unreadable answer included, shows "bad_netword" and leaves the rows as they are.
class UserInfoVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kOverlayTimeoutMs = 8000;
    static constexpr int kRowHeight = 44;

    explicit UserInfoVC(QWidget *parent = nullptr);

    void setLoginName(const QString &loginName) { m_loginName = loginName; }
    QString loginName() const { return m_loginName; }

    const std::optional<SP_GetUserDetailWithDeviceCount_Result> &userInfoResult() const { return m_userInfoResult; }

    static int numberOfSections() { return 2; }
    static int numberOfRows(int section);
    // The string-table key of a row's label; empty outside the table.
    static QString labelKey(int section, int row);
    // The value a row shows for the account (none: before the answer).
    static QString valueText(int section, int row, const std::optional<SP_GetUserDetailWithDeviceCount_Result> &account);
    // The date in UTC to the minute, "2014-01-01 08:30"; empty without a date.
    static QString shortDateText(const std::optional<QDateTime> &date);

    void loadUserInfo();
    void didSwipe();

    GroupedTableView *tableView() const { return m_tableView; }
    WaitingOverlay *hud() const { return m_hud; }

protected:
    void viewDidLoad() override;

private:
    void reloadData();

    GroupedTableView *m_tableView;
    WaitingOverlay *m_hud = nullptr;
    SwipeRecognizer *m_swipe = nullptr;
    QString m_loginName;
    std::optional<SP_GetUserDetailWithDeviceCount_Result> m_userInfoResult;
};
