/*
 * Turns one OBDInfo reading into the dashboard's readout text, needle angles and door pictures.
 * valueOf maps each tag to its field, and the text, angle and door functions all read through it.
 * The image functions load a picture at a fixed size and rotate or flip it with ImageRotateFlip.
 */
#include "ObdGauges.h"

#include "HelperSettings.h"
#include "ImageRotateFlip.h"
#include "Images.h"
#include "ValueKinds.h"

#include <numbers>

namespace {

constexpr QSize kNeedleSize(120, 120);
constexpr QSize kDoorSize(60, 60);

// Returns a reference, so unknown tags get a function-static empty optional that stays valid after
// the call.
const std::optional<QString> &valueOf(const OBDInfo &info, int tag)
{
    static const std::optional<QString> none;
    switch (tag) {
    case 101: return info.v056;
    case 102: return info.v049;
    case 103: return info.v046;
    case 104: return info.v041;
    case 105: return info.v055;
    case 106: return info.v054;
    case 201: return info.v009;
    case 202: return info.v011;
    case 203: return info.v008;
    case 204: return info.v010;
    default: return none;
    }
}

// Tags 105 and 106, the speeds, carry no unit.
QString unitOf(int tag)
{
    switch (tag) {
    case 101: return QStringLiteral("L");
    case 102: return QStringLiteral("V");
    case 103: return QStringLiteral("°C");
    case 104: return QStringLiteral("KM");
    default: return {};
    }
}

double number(const std::optional<QString> &value)
{
    // An absent value counts as 0; otherwise ValueKinds::leadingNumber decides the number read
    // from the text.
    return value ? ValueKinds::leadingNumber(*value) : 0.0;
}

QImage picture(const QString &name, const QSize &size)
{
    return Images::image(name, size).toImage();
}

} // namespace

namespace ObdGauges {

QString valueText(const OBDInfo &info, int tag)
{
    // Checked before the lookup, so door tags 201 to 204 never show as readouts.
    if (tag < 101 || tag > 106)
        return {};
    const std::optional<QString> &value = valueOf(info, tag);
    // Whitespace counts as blank here: for tag 101, "  " shows "0L" and "7.5" shows "7.5L".
    const QString shown = Helper::isNOTStringNullOrWhitespace(value) ? *value : QStringLiteral("0");
    return shown + unitOf(tag);
}

QString rawValueText(const OBDInfo &info, int tag)
{
    if (tag < 101 || tag > 106)
        return {};
    return valueOf(info, tag).value_or(QString()) + unitOf(tag);
}

double engineNeedleAngle(const OBDInfo &info)
{
    // For example, v055 "4500" gives 4500 / 1000 / 9 = 0.5, times pi, about 1.571 rad.
    return number(info.v055) / 1000.0 / 9.0 * std::numbers::pi;
}

double speedNeedleAngle(const OBDInfo &info)
{
    // For example, v054 "90" gives 90 / 180 x pi, about 1.571 rad.
    return number(info.v054) / 180.0 * std::numbers::pi;
}

bool doorOpen(const OBDInfo &info, int tag)
{
    const std::optional<QString> &value = valueOf(info, tag);
    // The tag range is tested first, so any other tag reads as closed; " 1" or "1.0" also read as
    // closed.
    return tag >= 201 && tag <= 204 && value && *value == QLatin1String("1");
}

QImage doorImage(const OBDInfo &info, int tag)
{
    const QImage door = picture(doorOpen(info, tag) ? QStringLiteral("obd_mid_cm_open.png")
                                                    : QStringLiteral("obd_mid_cm_close.png"),
                                kDoorSize);
    // Doors 203 and 204 keep the picture as loaded.
    return tag == 201 || tag == 202 ? ImageRotateFlip::flipVertical(door) : door;
}

QImage engineNeedle(const OBDInfo &info)
{
    return ImageRotateFlip::rotateImageWithRadian(picture(QStringLiteral("obd_mid_sd_xz.png"), kNeedleSize),
                                                  engineNeedleAngle(info), 0);
}

QImage speedNeedle(const OBDInfo &info)
{
    return ImageRotateFlip::rotateImageWithRadian(picture(QStringLiteral("obd_mid_zs_dz.png"), kNeedleSize),
                                                  speedNeedleAngle(info), 0);
}

} // namespace ObdGauges
