#pragma once

#include <QString>

#include <optional>

namespace Tool {

// The member "d" of an answer when it is a non-empty text; none otherwise.
std::optional<QString> readFanToJianFrom(const QString &text);

} // namespace Tool
