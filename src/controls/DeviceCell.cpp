/*
 * Paints the rows of a device list and supplies the texts a model can answer for them. Lines takes
 * each line from the model's own role or, failing that, from a static rule run over the DeviceRole
 * row. shownLines shortens the three texts to their frames, with only the name shortened on the
 * rule's own first line. paint picks the normal or selected look and hands the lines to paintRow,
 * which draws background, icons, text, chevron and separator at fixed places in the row's own
 * coordinates. The pixmaps and fonts are made once in the constructor and used for every row
 * painted.
 */
#include "DeviceCell.h"

#include "Images.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace {

// Fixed places in the row, as laid out for a 320 px wide list.
constexpr QRect kNameIcon{15, 12, 18, 13};
constexpr QRect kAddressIcon{37, 41, 9, 11};
constexpr QRect kTimeIcon{36, 56, 10, 10};
constexpr QRect kFirstLine{39, 9, 248, 20};
constexpr QRect kSecondLine{49, 39, 230, 15};
constexpr QRect kThirdLine{49, 55, 230, 15};
// Measured from the row's right edge, so the chevron follows the row's width while everything else
// stays at a fixed x.
constexpr int kDisclosureRight = 15;

const QColor kFirstColor{56, 56, 56};
const QColor kSmallColor{85, 85, 85};
// 0.9 of full intensity on each channel, about 230 of 255: a light grey.
const QColor kSeparatorColor = QColor::fromRgbF(0.9f, 0.9f, 0.9f);

// Only frame's size is used here; drawPixmap later scales the double-size image down into the same
// frame.
QPixmap icon(const QString &name, const QRect &frame)
{
    // Twice the size, so the icons stay sharp on a dense screen.
    return Images::image(name, frame.size() * 2);
}

// The model's own text for a line, else the device list's rule over the row (fetched once, when needed).
class Lines
{
public:
    // Keeps a reference to index, so a Lines must not outlive the index it was given; shownLines
    // keeps both on its stack.
    explicit Lines(const QModelIndex &index) : m_index(index) {}

    // A valid QVariant from the model wins even when its text is empty; only an invalid one falls
    // back to rule. The row is fetched on the first fallback and reused for the later lines.
    QString line(int role, QString (*rule)(const MobileDeviceAndLocation &))
    {
        const QVariant text = m_index.data(role);
        if (text.isValid())
            return text.toString();
        // When DeviceRole holds no MobileDeviceAndLocation, value() gives a default-constructed
        // row and the rule runs over that.
        if (!m_row)
            m_row = m_index.data(DeviceCell::DeviceRole).value<MobileDeviceAndLocation>();
        return rule(*m_row);
    }

private:
    const QModelIndex &m_index;
    std::optional<MobileDeviceAndLocation> m_row;
};

} // namespace

// The backgrounds are loaded without a size, at their natural size, because paintRow tiles them.
DeviceCell::DeviceCell(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_normal{icon(QStringLiteral("device_name"), kNameIcon), icon(QStringLiteral("last_location_address"), kAddressIcon),
               icon(QStringLiteral("last_location_time"), kTimeIcon)}
    , m_selected{icon(QStringLiteral("device_name_selected"), kNameIcon),
                 icon(QStringLiteral("last_location_address_selected"), kAddressIcon),
                 icon(QStringLiteral("last_location_time_selected"), kTimeIcon)}
    , m_background(Images::image(QStringLiteral("cell_background")))
    , m_selectedBackground(Images::image(QStringLiteral("cell_back_gray")))
{
    // Pixel sizes, not point sizes, so the text fits the fixed pixel frames above.
    m_firstFont.setPixelSize(16);
    m_smallFont.setPixelSize(12);
}

QString DeviceCell::firstLabelText(const MobileDeviceAndLocation &row)
{
    // Only an integer value of exactly 1 reads as offline; any other value, 0 included, shows
    // online.
    const QString state = ValueKinds::integer(row.deviceOnlineState) == 1 ? Texts::text(QStringLiteral("offline"))
                                                                          : Texts::text(QStringLiteral("online"));
    // One arg() call: a "%1" inside a device name stays as typed.
    return QStringLiteral("%1:%2 (%3)").arg(Texts::text(QStringLiteral("name")), ValueKinds::display(row.DeviceName), state);
}

// Example: width 248 and the whole too wide; with a "name" text of 4 characters, before is 5 (the
// colon included), prefix is "Name:", suffix is " (online)". The name gets what remains of 248
// after both; a negative room is clamped to 0. When prefix and suffix alone are wider than width,
// the result is still too wide, and drawLine in paintRow shortens it at its right end.
QString DeviceCell::firstLabelText(const MobileDeviceAndLocation &row, const QFontMetrics &metrics, int width)
{
    const QString whole = firstLabelText(row);
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    const QString name = ValueKinds::display(row.DeviceName);
    // The name sits between "name:" and " (state)": whatever surrounds it keeps its room.
    const qsizetype before = Texts::text(QStringLiteral("name")).size() + 1;
    const QString prefix = whole.left(before);
    const QString suffix = whole.mid(before + name.size());
    const int room = width - metrics.horizontalAdvance(prefix) - metrics.horizontalAdvance(suffix);
    return prefix + metrics.elidedText(name, Qt::ElideRight, qMax(0, room)) + suffix;
}

QString DeviceCell::secondLabelText(const MobileDeviceAndLocation &row)
{
    return ValueKinds::display(row.Address);
}

// Example: a GpsTime of "12:34:56" becomes "12:34" in the format; "12" stays "12".
QString DeviceCell::thirdLabelText(const MobileDeviceAndLocation &row)
{
    QString time = ValueKinds::display(row.GpsTime);
    // The service's fix time ends in ":ss"; a text too short for that is shown whole.
    if (time.size() >= 3)
        time.chop(3);
    return Texts::text(QStringLiteral("last_location_format")).arg(time);
}

// Every call builds its text anew; nothing is cached. Qt::DisplayRole gives the first line, so a
// view without this delegate still shows the name and state.
QVariant DeviceCell::data(const MobileDeviceAndLocation &row, int role)
{
    switch (role) {
    case DeviceRole:
        return QVariant::fromValue(row);
    case Qt::DisplayRole:
    case FirstLineRole:
        return firstLabelText(row);
    case SecondLineRole:
        return secondLabelText(row);
    case ThirdLineRole:
        return thirdLabelText(row);
    case Qt::AccessibleTextRole:
        return QStringList{firstLabelText(row), secondLabelText(row), thirdLabelText(row)}.join(QLatin1Char('\n'));
    default:
        return {};
    }
}

// save() and restore() bracket every change below (translation, fonts, pens, render hints), so the
// next row starts from the painter as the view gave it.
void DeviceCell::paintRow(QPainter *painter, const QRect &rect, const QString &first, const QString &second,
                          const QString &third, bool selectedLook) const
{
    painter->save();
    const QPixmap &background = selectedLook ? m_selectedBackground : m_background;
    if (background.isNull())
        painter->fillRect(rect, selectedLook ? QColor(160, 160, 160) : QColor(Qt::white));
    else
        painter->drawTiledPixmap(rect, background, QPoint(0, rect.top() % qMax(1, background.height())));
    // The grey pattern is light; darkened, the white text of the selected look stays readable.
    if (selectedLook)
        painter->fillRect(rect, QColor(0, 0, 0, 110));

    // From here on the fixed rects are relative to the row's top-left corner, so the chevron and
    // separator use rect's width and height, not its position.
    painter->translate(rect.topLeft());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const Look &look = selectedLook ? m_selected : m_normal;
    painter->drawPixmap(kNameIcon, look.name);
    painter->drawPixmap(kAddressIcon, look.address);
    painter->drawPixmap(kTimeIcon, look.time);

    // Lines from shownLines are already short enough; shortening again keeps any text passed in
    // directly by a widget inside its frame.
    auto drawLine = [painter](const QRect &frame, const QFont &font, const QColor &color, const QString &text) {
        painter->setFont(font);
        painter->setPen(color);
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, frame.width());
        painter->drawText(frame, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    };
    drawLine(kFirstLine, m_firstFont, selectedLook ? QColor(Qt::white) : kFirstColor, first);
    drawLine(kSecondLine, m_smallFont, selectedLook ? QColor(Qt::white) : kSmallColor, second);
    drawLine(kThirdLine, m_smallFont, selectedLook ? QColor(Qt::white) : kSmallColor, third);

    // Disclosure mark, a chevron near the right edge.
    const int right = rect.width() - kDisclosureRight;
    // Example: a 320 x 80 row gives right 305 and middle 40, so the chevron runs (300,34) to
    // (305,40) to (300,46): 5 px wide and 12 px tall.
    const int middle = rect.height() / 2;
    QPainterPath chevron;
    chevron.moveTo(right - 5, middle - 6);
    chevron.lineTo(right, middle);
    chevron.lineTo(right - 5, middle + 6);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(selectedLook ? QColor(Qt::white) : QColor(199, 199, 204), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(chevron);

    // Without antialiasing the one-pixel separator lands on the row's last pixel row alone instead
    // of blurring over two.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(kSeparatorColor);
    painter->drawLine(0, rect.height() - 1, rect.width(), rect.height() - 1);
    painter->restore();
}

// ruleLine compares the model's first line with the rule's own text for its row: equal means the
// model used DeviceCell::data or the rule fallback, so name-only shortening applies; any other
// first line is shortened at its right end as a whole.
QStringList DeviceCell::shownLines(const QModelIndex &index) const
{
    const QFontMetrics firstMetrics(m_firstFont);
    const QFontMetrics smallMetrics(m_smallFont);
    auto elided = [](const QFontMetrics &metrics, const QString &text, const QRect &frame) {
        return metrics.elidedText(text, Qt::ElideRight, frame.width());
    };
    Lines lines(index);
    const QString first = lines.line(FirstLineRole, &firstLabelText);
    const QVariant device = index.data(DeviceRole);
    // The rule's own line (DeviceCell::data answers it too) keeps its state; another text is shortened whole.
    const bool ruleLine = device.canConvert<MobileDeviceAndLocation>()
                          && first == firstLabelText(device.value<MobileDeviceAndLocation>());
    return {ruleLine ? firstLabelText(device.value<MobileDeviceAndLocation>(), firstMetrics, kFirstLine.width())
                     : elided(firstMetrics, first, kFirstLine),
            elided(smallMetrics, lines.line(SecondLineRole, &secondLabelText), kSecondLine),
            elided(smallMetrics, lines.line(ThirdLineRole, &thirdLabelText), kThirdLine)};
}

// shownLines always returns three entries, so at(0) to at(2) are in range.
void DeviceCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selectedLook = (option.state & QStyle::State_Selected) || index.data(CurrentRole).toBool();
    const QStringList lines = shownLines(index);
    paintRow(painter, option.rect, lines.at(0), lines.at(1), lines.at(2), selectedLook);
}

// The height is fixed whatever the text; the lowest frame, the third line, ends at 55 + 15 = 70,
// inside the 80 px row.
QSize DeviceCell::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No width of its own: a list view then gives every row its full width and no horizontal scroll bar.
    return {0, kRowHeight};
}
