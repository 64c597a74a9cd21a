/*
 * Draws the device panel on a tiled background picture, with four white text lines at fixed
 * places: the name, the address, and a bottom line shared by the end of service and the SIM
 * balance. Each change to either bottom text calls layOutBottomLine. When both texts fit, it keeps
 * the fixed split at kSimLeft; otherwise it shrinks both fonts down to 9 pixels and then divides
 * the width. ElidedLabel shortens whatever still overflows. A left press followed by a release
 * inside the panel is reported as a tap.
 */
#include "CurrentDevicePanel.h"

#include "ElidedLabel.h"
#include "Images.h"
#include "Texts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The bottom line: the service line from the left, the SIM balance from kSimLeft while both fit there.
constexpr int kBottomTop = 38;
constexpr int kBottomHeight = 17;
constexpr int kLeft = 10;
constexpr int kRight = 315;
constexpr int kSimLeft = 160;
constexpr int kGap = 8;
// The bottom line's type shrinks down to kSmallestPixelSize before a text is shortened.
constexpr int kBottomPixelSize = 11;
constexpr int kSmallestPixelSize = 9;

void setPixelSize(QWidget *label, int pixelSize)
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
}

ElidedLabel *line(QWidget *parent, const QRect &frame, int pixelSize, bool bold)
{
    auto *label = new ElidedLabel(parent);   // plain text: names and addresses come from the service
    label->setGeometry(frame);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The lines let mouse events through, so a press on any text reaches the panel's own handlers.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

CurrentDevicePanel::CurrentDevicePanel(QWidget *parent)
    : QWidget(parent)
    , m_deviceName(line(this, {10, 3, 300, 18}, 13, true))
    , m_address(line(this, {10, 21, 300, 17}, 11, false))
    , m_outTime(line(this, {kLeft, kBottomTop, kSimLeft - kLeft, kBottomHeight}, kBottomPixelSize, false))
    , m_simBalance(line(this, {kSimLeft, kBottomTop, kRight - kSimLeft, kBottomHeight}, kBottomPixelSize, false))
{
    // The panel is a fixed 320 pixels wide.
    resize(320, kHeight);
    setCursor(Qt::PointingHandCursor);
    // What the panel says before any device is known.
    const QString none = QStringLiteral("--");
    // Each placeholder shows "--" until real values are set.
    m_deviceName->setText(Texts::text(QStringLiteral("device_format")).arg(none));
    m_address->setText(QStringLiteral("%1:%2").arg(Texts::text(QStringLiteral("last_location")), none));
    setOutTime(QStringLiteral("%1:%2").arg(Texts::text(QStringLiteral("device_out_date_time")), none));
    setSimBalance(Texts::text(QStringLiteral("sim_balance")) + none);
}

void CurrentDevicePanel::setOutTime(const QString &text)
{
    m_outTime->setText(text);
    // The bottom line is laid out again because each text's room depends on both widths.
    layOutBottomLine();
}

void CurrentDevicePanel::setSimBalance(const QString &text)
{
    m_simBalance->setText(text);
    layOutBottomLine();
}

QStringList CurrentDevicePanel::shownTexts() const
{
    return {m_deviceName->shownText(), m_address->shownText(), m_outTime->shownText(), m_simBalance->shownText()};
}

void CurrentDevicePanel::layOutBottomLine()
{
    // Both fonts go back to 11 pixels first, so an earlier shrink is undone when the texts get
    // shorter.
    setPixelSize(m_outTime, kBottomPixelSize);
    setPixelSize(m_simBalance, kBottomPixelSize);
    int outWidth = m_outTime->textWidth();
    int simWidth = m_simBalance->textWidth();
    // The fixed split holds when the service text is at most 160 - 8 - 10 = 142 pixels and the SIM
    // text at most 315 - 160 = 155.
    if (outWidth <= kSimLeft - kGap - kLeft && simWidth <= kRight - kSimLeft) {
        m_outTime->setGeometry(kLeft, kBottomTop, kSimLeft - kLeft, kBottomHeight);
        m_simBalance->setGeometry(kSimLeft, kBottomTop, kRight - kSimLeft, kBottomHeight);
        return;
    }
    // The room is 315 - 10 - 8 = 297 pixels for both texts together.
    const int room = kRight - kLeft - kGap;
    // Tries 10 pixels, then 9, stopping as soon as the two widths fit together; it never goes
    // below 9.
    for (int size = kBottomPixelSize - 1; outWidth + simWidth > room && size >= kSmallestPixelSize; --size) {
        setPixelSize(m_outTime, size);
        setPixelSize(m_simBalance, size);
        outWidth = m_outTime->textWidth();
        simWidth = m_simBalance->textWidth();
    }
    // Still too wide: the longer text gives way, down to half the line; a shorter one keeps all it needs.
    if (outWidth + simWidth > room) {
        // Half the room is 148. With a service text of 100 and a SIM text of 250, the SIM text
        // gets 197. With 200 and 180, they get 148 and 149.
        const int half = room / 2;
        if (outWidth <= half) {
            simWidth = room - outWidth;
        } else if (simWidth <= half) {
            outWidth = room - simWidth;
        } else {
            outWidth = half;
            simWidth = room - half;
        }
    }
    m_outTime->setGeometry(kLeft, kBottomTop, outWidth, kBottomHeight);
    // The SIM balance is aligned to the right edge, kRight. For example, widths 120 and 160 put it
    // at 155 to 315, leaving a gap of 25.
    m_simBalance->setGeometry(kRight - simWidth, kBottomTop, simWidth, kBottomHeight);
}

void CurrentDevicePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A brush made from the picture tiles it over the whole panel.
    painter.fillRect(rect(), QBrush(Images::image(QStringLiteral("info_back.png"))));
}

void CurrentDevicePanel::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a tap; a press with any other button disarms it.
    m_pressed = event->button() == Qt::LeftButton;
}

void CurrentDevicePanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the panel after a press cancels the tap.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        Q_EMIT tapped();
}
