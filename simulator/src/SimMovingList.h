#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

class ServiceSimulator;

// A paged list that moves while a client pages through it, as the service's lists do when a device, an account
// or a drive is added: before each answer to a page past the first, the list gains one row at its top. The
// operation's own handler still makes the list: it answers {"total", "rows"}, pages by the "PageIndex" and
// "PageSize" of the body's options object and gives every row for a page size of 0.
namespace SimMovingList {

// The n-th row gained (n from 1), made from the first row of the list as the handler makes it.
using NewRow = std::function<QJsonObject(const QJsonObject &pattern, int n)>;

void install(ServiceSimulator &simulator, const QString &operation, NewRow newRow);

} // namespace SimMovingList
