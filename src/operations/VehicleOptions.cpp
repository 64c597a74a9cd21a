/*
 * Builds the "opt" object for an OBD device from its KVD913 config. Present values are copied,
 * "Mil" is turned into a number, and members recorded as null are forced to null. The four alarm
 * switches are always written as "True"/"False" text. Callers use the switch helpers to turn a row
 * index into a member name and a flag of the record.
 */
#include "VehicleOptions.h"

#include "LocalDates.h"
#include "ValueKinds.h"

#include <QStringList>

namespace {

// The members filled from the record's own values; the switches are booleans and always have one.
const QStringList kSourceMembers{QStringLiteral("CartTId"), QStringLiteral("Mil"), QStringLiteral("CarCode"),
                                 QStringLiteral("CarBodyCode"), QStringLiteral("BuyTime")};

// A value that fails hasValue is left out. A non-string value goes out as its display text, and a
// string goes out as it came.
void insertText(QJsonObject &options, const QString &member, const QJsonValue &value)
{
    if (!ValueKinds::hasValue(value))
        return;
    options.insert(member, value.isString() ? value : QJsonValue(ValueKinds::display(value)));
}

// A number passes through unchanged. A string is trimmed and parsed, so " 1200 " becomes 1200
// while "12km" is left out. Any other kind (bool, null, object) is also left out.
void insertNumber(QJsonObject &options, const QString &member, const QJsonValue &value)
{
    if (value.isDouble()) {
        options.insert(member, value);
        return;
    }
    bool ok = false;
    const double number = value.isString() ? value.toString().trimmed().toDouble(&ok) : 0.0;
    if (ok)
        options.insert(member, number);
}

} // namespace

namespace VehicleOptions {

QString switchMember(int index)
{
    // Index 0 becomes "AlV1" and index 3 becomes "AlV4". There is no range check, so index 4 would
    // give "AlV5".
    return QStringLiteral("AlV%1").arg(index + 1);
}

bool *switchFlag(KVD913DeviceConfig &config, int index)
{
    switch (index) {
    case 0: return &config.ALV1;
    case 1: return &config.ALV2;
    case 2: return &config.ALV3;
    case 3: return &config.ALV4;
    // Callers must handle null for an index outside 0-3.
    default: return nullptr;
    }
}

QString switchText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

QJsonObject fromConfig(const KVD913DeviceConfig *config)
{
    QJsonObject options;
    // With no config, only the four switches go out, all "False".
    if (!config) {
        for (int i = 0; i < kSwitchCount; ++i)
            options.insert(switchMember(i), switchText(false));
        return options;
    }
    // The car type id may be a text or a number: it goes back as it came.
    if (ValueKinds::hasValue(config->cartTID))
        options.insert(QStringLiteral("CartTId"), config->cartTID);
    insertNumber(options, QStringLiteral("Mil"), config->mil);
    insertText(options, QStringLiteral("CarCode"), config->carCode);
    insertText(options, QStringLiteral("CarBodyCode"), config->carBodyCode);
    // A buy time that stringFromDate cannot format is left out.
    if (const std::optional<QString> buyTime = Tool::stringFromDate(config->buyTime))
        options.insert(QStringLiteral("BuyTime"), *buyTime);
    // This runs after the values are inserted, so a member listed in nullMembers goes out as null
    // even when a value was set above.
    for (const QString &member : kSourceMembers) {
        if (config->nullMembers.contains(member))
            options.insert(member, QJsonValue::Null);
    }
    // switchFlag needs a non-const config, so it reads from a copy. The loop stays within 0-3, so
    // the pointer is never null.
    KVD913DeviceConfig copy = *config;
    for (int i = 0; i < kSwitchCount; ++i)
        options.insert(switchMember(i), switchText(*switchFlag(copy, i)));
    return options;
}

} // namespace VehicleOptions
