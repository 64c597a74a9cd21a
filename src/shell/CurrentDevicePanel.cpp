#include "CurrentDevicePanel.h"

#include "Images.h"
#include "Texts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

QLabel *line(QWidget *parent, const QRect &frame, int pixelSize, bool bold)
{
    auto *label = new QLabel(parent);
    label->setGeometry(frame);
    label->setTextFormat(Qt::PlainText);   // names and addresses come from the service
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

CurrentDevicePanel::CurrentDevicePanel(QWidget *parent)
    : QWidget(parent)
    , m_deviceName(line(this, {10, 3, 300, 18}, 13, true))
    , m_address(line(this, {10, 21, 300, 17}, 11, false))
    , m_outTime(line(this, {10, 38, 150, 17}, 11, false))
    , m_simBalance(line(this, {160, 38, 155, 17}, 11, false))
{
    resize(320, kHeight);
    setCursor(Qt::PointingHandCursor);
    // What the panel says before any device is known.
    const QString none = QStringLiteral("--");
    m_deviceName->setText(Texts::text(QStringLiteral("device_format")).arg(none));
    m_address->setText(QStringLiteral("%1:%2").arg(Texts::text(QStringLiteral("last_location")), none));
    m_outTime->setText(QStringLiteral("%1:%2").arg(Texts::text(QStringLiteral("device_out_date_time")), none));
    m_simBalance->setText(Texts::text(QStringLiteral("sim_balance")) + none);
}

void CurrentDevicePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(Images::image(QStringLiteral("info_back.png"))));
}

void CurrentDevicePanel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void CurrentDevicePanel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        Q_EMIT tapped();
}
