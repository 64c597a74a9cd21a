#pragma once

#include "AccountRecords.h"
#include "EasyUIDataGrid.h"
#include "RecordFields.h"

#include <QString>

#include <optional>

namespace Tool {

// "Login": the truth value of "d"; false for anything unreadable.
bool readLoginResultFromJson(const QString &text);
// The same, or none when "d" is neither a boolean nor a number (an answer that cannot be read).
std::optional<bool> readLoginAnswerFromJson(const QString &text);

// "GetUserList" as a page of login names (an empty text for a row without "LoginName").
std::optional<EasyUIDataGrid<QString>> readUserList2FromJson(const QString &text);

// "GetUserInfo" as one account.
std::optional<SP_GetUserDetailWithDeviceCount_Result> readUserInfoFromJson(const QString &text);

// "GetUserList" as a page of full accounts.
std::optional<EasyUIDataGrid<SP_GetUserDetailWithDeviceCount_Result>> readUserListFromJson(const QString &text);

} // namespace Tool

// The member spellings of the two account answers; the readers and their tests share them.
namespace AccountFields {
const RecordFields<SP_GetUserDetailWithDeviceCount_Result> &userInfo();
const RecordFields<SP_GetUserDetailWithDeviceCount_Result> &userListRow();
} // namespace AccountFields
