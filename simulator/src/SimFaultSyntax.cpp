/*
 * Parses and prints fault descriptions in two forms: text "KIND[=VALUE]" or "TARGET:KIND[=VALUE]",
 * and the JSON object of the control route. Both go through the kKinds table, which gives each
 * kind's name, value member, range and default. fromJson rewrites its object into the text form
 * and parses that, so both forms obey the same rules. make turns a checked kind and value into a
 * SimFault, and toText and toJson write it back in the text form.
 */
#include "SimFaultSyntax.h"

#include <QJsonValue>

#include <algorithm>
#include <array>

namespace {
using Kind = SimFault::Kind;

// One row per kind: minimum and maximum bound the value, fallback is used when no value is given,
// and help is the line kindsHelp prints.
struct KindInfo
{
    const char *name;
    Kind kind;
    const char *valueMember = nullptr;   // JSON member of the value; none: the kind takes no value
    qint64 minimum = 0;
    qint64 maximum = 0;
    qint64 fallback = 0;
    const char *help = "";
};

// Trickle's second value: "trickle=MS,BYTES", {"bytesPerTick": BYTES}.
constexpr const char *kBytesPerTickMember = "bytesPerTick";
constexpr qint64 kMaxBytesPerTick = qint64(1) << 20;

// One day in milliseconds, the upper bound for delay and trickle intervals; it also keeps
// int(value) in make within int range.
constexpr qint64 kDayMs = 86'400'000;

// Every Kind has exactly one row, so infoOf finds each kind; the order is the one kindsHelp lists.
const std::array<KindInfo, 11> kKinds{{
    {"status", Kind::Status, "status", 100, 599, 500, "that status, a small JSON error body (default 500)"},
    {"html", Kind::Html, nullptr, 0, 0, 0, "200 with an HTML page"},
    {"empty", Kind::Empty, nullptr, 0, 0, 0, "200 with an empty body"},
    {"nulld", Kind::NullD, nullptr, 0, 0, 0, "200 with {\"d\":null}"},
    {"nonjson", Kind::NonJson, nullptr, 0, 0, 0, "200 with a plain text body"},
    {"delay", Kind::Delay, "delayMs", 0, kDayMs, 1000, "the normal answer after MS milliseconds (default 1000)"},
    {"drop", Kind::Drop, nullptr, 0, 0, 0, "the connection closed without an answer"},
    {"noanswer", Kind::NoAnswer, nullptr, 0, 0, 0, "the connection held open, never answered"},
    {"oversize", Kind::Oversize, "size", 1, qint64(1) << 40, SimFault::kDefaultOversize,
     "200 with a body of BYTES bytes (K, M, G: times 1024; default 70M), sent fast"},
    {"endless", Kind::Endless, nullptr, 0, 0, 0, "200 with a body that never ends"},
    {"trickle", Kind::Trickle, "intervalMs", 1, kDayMs, SimFault::kDefaultTrickleMs,
     "the normal answer, its body BYTES bytes (default 1) per MS milliseconds (default 2000)"},
}};

const KindInfo *findKind(QStringView name)
{
    // Names match without regard to case, hyphens or underscores: "No-Answer" and "no_answer" both
    // find noanswer.
    QString plain = name.toString().toLower();
    plain.remove(u'-');
    plain.remove(u'_');
    for (const KindInfo &info : kKinds) {
        if (plain == QLatin1String(info.name))
            return &info;
    }
    return nullptr;
}

const KindInfo &infoOf(Kind kind)
{
    for (const KindInfo &info : kKinds) {
        if (info.kind == kind)
            return info;
    }
    // Only reached for a value outside the enum, since every kind has a row.
    return kKinds.front();
}

// The ranges build checks keep every value cast to int within int range; only trickle reads
// bytesPerTick.
SimFault make(Kind kind, qint64 value, qint64 bytesPerTick = 1)
{
    switch (kind) {
    case Kind::Status: return SimFault::status(int(value));
    case Kind::NonJson: return SimFault::nonJson();
    case Kind::Html: return SimFault::html();
    case Kind::NullD: return SimFault::nullD();
    case Kind::Delay: return SimFault::delay(int(value));
    case Kind::Drop: return SimFault::drop();
    case Kind::NoAnswer: return SimFault::noAnswer();
    case Kind::Empty: return SimFault::empty();
    case Kind::Oversize: return SimFault::oversize(value);
    case Kind::Endless: return SimFault::endless();
    case Kind::Trickle: return SimFault::trickle(int(value), int(bytesPerTick));
    }
    return SimFault::status(500);
}

qint64 valueOf(const SimFault &fault)
{
    switch (fault.kind) {
    case Kind::Status: return fault.statusCode;
    case Kind::Delay: return fault.delayMs;
    case Kind::Oversize: return fault.size;
    case Kind::Trickle: return fault.intervalMs;
    default: return 0;
    }
}

std::optional<qint64> parseNumber(QStringView text, bool withUnits)
{
    qint64 unit = 1;
    if (withUnits && !text.isEmpty()) {
        const QChar last = text.back().toLower();
        // k, m and g, in either case, multiply by 2^10, 2^20 and 2^30: "70M" gives 70 × 2^20 =
        // 73,400,320. A text without a unit letter keeps unit 1.
        const qsizetype power = QStringView(u"kmg").indexOf(last) + 1;
        if (power > 0) {
            unit = qint64(1) << (10 * power);
            text.chop(1);
        }
    }
    bool ok = false;
    // Besides signs and blanks, this also refuses a text left empty, such as a bare "k", and any
    // product above 2^50.
    const qint64 number = text.toLongLong(&ok);
    // A sign or blank in the text is refused: toLongLong would take " 5" and "+5".
    if (!ok || text.isEmpty() || !text.front().isDigit() || number > (qint64(1) << 50) / unit)
        return std::nullopt;
    return number * unit;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

std::optional<SimFault> build(const KindInfo &info, std::optional<QStringView> valueText, QString *error)
{
    // Without a value the table's default is used: "delay" gives a 1000 ms delay.
    if (!valueText)
        return make(info.kind, info.fallback);
    if (!info.valueMember) {
        fail(error, QStringLiteral("%1 takes no value").arg(QLatin1String(info.name)));
        return std::nullopt;
    }
    QStringView first = *valueText;
    std::optional<qint64> bytesPerTick = 1;
    // Only trickle splits at a comma; for any other kind "delay=5,3" reaches parseNumber whole and
    // is refused.
    const qsizetype comma = info.kind == Kind::Trickle ? first.indexOf(u',') : -1;
    if (comma >= 0) {
        bytesPerTick = parseNumber(first.mid(comma + 1), false);
        first = first.left(comma);
    }
    // For kinds other than trickle, bytesPerTick stays 1 and passes.
    if (!bytesPerTick || *bytesPerTick < 1 || *bytesPerTick > kMaxBytesPerTick) {
        fail(error, QStringLiteral("%1 needs a byte count from 1 to %2 after the comma")
                        .arg(QLatin1String(info.name), QString::number(kMaxBytesPerTick)));
        return std::nullopt;
    }
    // Example: "trickle=200,4" gives pieces of 4 bytes 200 ms apart; "status=99" is refused as
    // below 100.
    const std::optional<qint64> value = parseNumber(first, info.kind == Kind::Oversize);
    if (!value || *value < info.minimum || *value > info.maximum) {
        fail(error, QStringLiteral("%1 needs a whole number from %2 to %3")
                        .arg(QLatin1String(info.name), QString::number(info.minimum), QString::number(info.maximum)));
        return std::nullopt;
    }
    return make(info.kind, *value, *bytesPerTick);
}
} // namespace

namespace SimFaultSyntax {

std::optional<SimFault> parse(QStringView text, QString *error)
{
    // Splits at the first "=": "status" alone gives status 500, while "status=" fails on its empty
    // value.
    const qsizetype equals = text.indexOf(u'=');
    const QStringView name = equals < 0 ? text : text.left(equals);
    const KindInfo *info = findKind(name);
    if (!info) {
        fail(error, QStringLiteral("unknown fault kind \"%1\"").arg(name));
        return std::nullopt;
    }
    return build(*info, equals < 0 ? std::nullopt : std::optional<QStringView>(text.mid(equals + 1)), error);
}

std::optional<SimFaultRule> parseRule(QStringView text, QString *error)
{
    // The last colon separates, so a target may itself contain colons: "GetDeviceList:delay=500"
    // gives that target with a 500 ms delay.
    const qsizetype colon = text.lastIndexOf(u':');
    const QString target = SimFaultTable::normalTarget(text.left(std::max<qsizetype>(colon, 0)).toString());
    if (colon < 0 || target.isEmpty()) {
        fail(error, QStringLiteral("expected TARGET:KIND[=VALUE], got \"%1\"").arg(text));
        return std::nullopt;
    }
    const std::optional<SimFault> fault = parse(text.mid(colon + 1), error);
    if (!fault)
        return std::nullopt;
    // Text rules take -1 for times, the same value fromJson uses when "times" is absent.
    return SimFaultRule{target, *fault, -1};
}

std::optional<SimFaultRule> fromJson(const QJsonObject &object, QString *error)
{
    const QString target = SimFaultTable::normalTarget(object.value(QLatin1String("target")).toString());
    if (target.isEmpty()) {
        fail(error, QStringLiteral("\"target\" must be a non-empty text"));
        return std::nullopt;
    }
    QString kindText = object.value(QLatin1String("kind")).toString();
    // The kind is looked up by its name before any "=", so a "kind" of "delay=300" is found too.
    const KindInfo *info = findKind(QStringView(kindText).left(kindText.indexOf(u'=')));
    const auto memberText = [&object](const char *member) {
        const QJsonValue value = object.value(QLatin1String(member));
        // A number member becomes its integer text, and a fractional one becomes -1, which every
        // range then refuses: a delayMs of 2.5 gives "delay=-1".
        return value.isDouble() ? QString::number(value.toInteger(-1)) : value.toString();
    };
    const bool perTick = info && info->kind == Kind::Trickle && object.contains(QLatin1String(kBytesPerTickMember));
    // Members supply the value only when "kind" has none: {"kind":"delay","delayMs":300} becomes
    // "delay=300", and {"kind":"trickle","bytesPerTick":8} becomes "trickle=2000,8" with the
    // default interval.
    if (info && info->valueMember && !kindText.contains(u'=')
        && (object.contains(QLatin1String(info->valueMember)) || perTick)) {
        kindText += u'=';
        kindText += object.contains(QLatin1String(info->valueMember)) ? memberText(info->valueMember)
                                                                      : QString::number(info->fallback);
        if (perTick)
            kindText += u',' + memberText(kBytesPerTickMember);
    }
    std::optional<SimFault> fault = parse(kindText, error);
    if (!fault)
        return std::nullopt;

    const QJsonValue times = object.value(QLatin1String("times"));
    // "times" must be absent or a number equal to its int conversion; 2.5 and "3" are refused.
    if (!times.isUndefined() && (!times.isDouble() || times.toDouble() != double(times.toInt()))) {
        fail(error, QStringLiteral("\"times\" must be a whole number"));
        return std::nullopt;
    }
    // A text "body" replaces the status fault's default error body; an empty one keeps the
    // default.
    if (fault->kind == Kind::Status && object.value(QLatin1String("body")).isString())
        *fault = SimFault::status(fault->statusCode, object.value(QLatin1String("body")).toString().toUtf8());
    return SimFaultRule{target, *fault, times.toInt(-1)};
}

QString toText(const SimFault &fault)
{
    // Writes the form parse reads, such as "delay=1000" or "trickle=200,4", or "trickle=2000" when
    // bytesPerTick is 1.
    const KindInfo &info = infoOf(fault.kind);
    if (!info.valueMember)
        return QLatin1String(info.name);
    QString text = QStringLiteral("%1=%2").arg(QLatin1String(info.name), QString::number(valueOf(fault)));
    if (fault.kind == Kind::Trickle && fault.bytesPerTick != 1)
        text += QLatin1Char(',') + QString::number(fault.bytesPerTick);
    return text;
}

QJsonObject toJson(const SimFaultRule &rule)
{
    return QJsonObject{{QStringLiteral("target"), rule.target},
                       {QStringLiteral("kind"), toText(rule.fault)},
                       {QStringLiteral("times"), rule.times}};
}

QString kindsHelp()
{
    QString help;
    for (const KindInfo &info : kKinds) {
        QString usage = QLatin1String(info.name);
        if (info.kind == Kind::Status)
            usage += QStringLiteral("[=CODE]");
        else if (info.kind == Kind::Oversize)
            usage += QStringLiteral("[=BYTES]");
        else if (info.kind == Kind::Trickle)
            usage += QStringLiteral("[=MS[,BYTES]]");
        else if (info.valueMember)
            usage += QStringLiteral("[=MS]");
        // Usages are padded to 21 columns so the help texts line up; "trickle[=MS[,BYTES]]", the
        // longest, has 20 characters.
        help += QStringLiteral("  %1 %2\n").arg(usage.leftJustified(21), QLatin1String(info.help));
    }
    return help;
}

} // namespace SimFaultSyntax
