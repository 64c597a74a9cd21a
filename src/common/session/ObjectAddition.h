#pragma once

#include <QByteArray>
#include <QObject>
#include <QVariant>
#include <QVariantList>

// Calls by name on objects.
namespace ObjectAddition {

// Calls the invokable method (slot or Q_INVOKABLE) of receiver named name that takes as many arguments as
// given, each converted to its parameter's type, and returns its result. An invalid QVariant when the method
// returns nothing, when there is no such method or when an argument does not convert. At most ten arguments.
QVariant performSelector(QObject *receiver, const QByteArray &name, const QVariantList &arguments);

} // namespace ObjectAddition
