/*
 * A fixed-height row of two plain-text labels: the name, value and unit above, and the update time
 * below. setItem fills them through the static formatters, which also work without a widget.
 */
#include "DeviceOBDCell.h"

#include "LocalDates.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QLabel>
#include <QVBoxLayout>

DeviceOBDCell::DeviceOBDCell(QWidget *parent)
    : QWidget(parent)
    , m_nameLabel(new QLabel(this))
    , m_createTimeLabel(new QLabel(this))
{
    setFixedHeight(kRowHeight);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_createTimeLabel->setObjectName(QStringLiteral("createTimeLabel"));
    for (QLabel *label : {m_nameLabel, m_createTimeLabel})
        label->setTextFormat(Qt::PlainText);
    m_nameLabel->setStyleSheet(QStringLiteral("font-size: 15px; color: #222;"));
    m_createTimeLabel->setStyleSheet(QStringLiteral("font-size: 12px; color: #888;"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_createTimeLabel);
}

QString DeviceOBDCell::nameText(const GetKVD913KVD913RespData &item)
{
    // Example: name "Speed", value "60", unit "km/h" gives "Speed: 60km/h".
    return QStringLiteral("%1: %2%3").arg(ValueKinds::display(item.name), ValueKinds::display(item.value),
                                          ValueKinds::display(item.danWei));
}

QString DeviceOBDCell::timeText(const GetKVD913KVD913RespData &item)
{
    // No blank follows the colon: "<update_time text>:<local date>".
    return QStringLiteral("%1:%2").arg(Texts::text(QStringLiteral("update_time")),
                                       LocalDates::shownText(ValueKinds::display(item.upDateTime)));
}

void DeviceOBDCell::setItem(const GetKVD913KVD913RespData &item)
{
    m_nameLabel->setText(nameText(item));
    m_createTimeLabel->setText(timeText(item));
}
