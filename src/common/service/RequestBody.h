#pragma once

#include <QByteArray>
#include <QJsonObject>

// The three ways the client can write a parameter table into a request body.
namespace RequestBody {

QByteArray json(const QJsonObject &parameters);          // compact, UTF-8
QByteArray form(const QJsonObject &parameters);          // a=1&b%5Bc%5D=2&list%5B%5D=x
QByteArray propertyList(const QJsonObject &parameters);  // XML property list

} // namespace RequestBody
