/*
 * Builds the panel's widgets and keeps no state. Each function creates widgets under the given
 * parent and returns the outermost one, which the parent then owns. Callers fill the parts later
 * through their object names. Readouts start at "0", while the needle and door labels start
 * without a picture. The readouts sit in a four-column grid, the dials in a row of two columns,
 * and the doors in a row under their caption.
 */
#include "ObdPanelParts.h"

#include "Images.h"
#include "ObdGauges.h"
#include "Texts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ObdPanelParts {

QLabel *caption(const QString &name, const QString &key, QWidget *parent)
{
    auto *label = new QLabel(Texts::text(key), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #9aa4b1; font-size: 11px;"));
    return label;
}

QLabel *valueLabel(int tag, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QStringLiteral("value%1").arg(tag));
    // Plain text, so a value from the device is always shown as written and never read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 15px; font-weight: bold;"));
    return label;
}

QPushButton *actionButton(const QString &name, const QString &key, QWidget *parent)
{
    auto *button = new QPushButton(Texts::text(key), parent);
    button->setObjectName(name);
    button->setFixedHeight(34);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #1bbdfe; border: none;"
                                         " border-radius: 4px; font-size: 13px; }"
                                         "QPushButton:pressed { background: #1590c2; }"));
    return button;
}

QWidget *readouts(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setFixedHeight(64);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(4, 8, 4, 0);
    grid->setVerticalSpacing(2);
    const QStringList names{QStringLiteral("youhao"), QStringLiteral("dianya"), QStringLiteral("shuiwen"),
                            QStringLiteral("licheng")};
    const QStringList keys{QStringLiteral("oil_consumption"), QStringLiteral("voltage"),
                           QStringLiteral("water_temperature"), QStringLiteral("mileages")};
    // One index pairs the name, the key and tag 101 + i, so both lists must keep four entries. For
    // example, i = 2 gives "value103" over the "shuiwen" caption with "water_temperature".
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(valueLabel(101 + i, box), 0, i);
        grid->addWidget(caption(names.at(i), keys.at(i), box), 1, i);
    }
    return box;
}

QWidget *dials(QWidget *parent)
{
    auto *dialView = new QWidget(parent);
    dialView->setObjectName(QStringLiteral("dialView"));
    dialView->setFixedHeight(kDialSize + 36);
    auto *row = new QHBoxLayout(dialView);
    row->setContentsMargins(12, 0, 12, 0);
    // The face is loaded once and shared by both dials.
    const QPixmap face = Images::image(QStringLiteral("obd_dial.png"), QSize(kDialSize, kDialSize));
    for (int tag : {105, 106}) {
        auto *column = new QVBoxLayout;
        column->setSpacing(0);
        auto *dial = new QLabel(dialView);
        dial->setFixedSize(kDialSize, kDialSize);
        dial->setPixmap(face);
        // The needle is a child of the dial, inset 10 px on every side. For kDialSize 140 that is
        // 120 x 120, the size ObdGauges loads needle pictures at; scaled contents make any rotated
        // picture fill it.
        auto *needle = new QLabel(dial);
        // Tag 105 holds the engine speed needle and tag 106 the vehicle speed needle, matching
        // which readout sits under each dial.
        needle->setObjectName(tag == 105 ? QStringLiteral("rotateSpeedView") : QStringLiteral("speedView"));
        needle->setGeometry(10, 10, kDialSize - 20, kDialSize - 20);
        needle->setScaledContents(true);
        column->addWidget(dial, 0, Qt::AlignHCenter);
        column->addWidget(valueLabel(tag, dialView));
        row->addLayout(column);
    }
    return dialView;
}

QWidget *doors(QWidget *parent)
{
    auto *stateOfDoorView = new QWidget(parent);
    stateOfDoorView->setObjectName(QStringLiteral("stateOfDoorView"));
    stateOfDoorView->setFixedHeight(110);
    // Without auto fill, the Window brush set below would not be painted behind the doors.
    stateOfDoorView->setAutoFillBackground(true);
    QPalette palette = stateOfDoorView->palette();
    palette.setBrush(QPalette::Window, QBrush(Images::image(QStringLiteral("obd_mid_l.png"), QSize(32, 32))));
    stateOfDoorView->setPalette(palette);
    auto *column = new QVBoxLayout(stateOfDoorView);
    column->setContentsMargins(8, 6, 8, 8);
    auto *title = caption(QStringLiteral("door_status"), QStringLiteral("door_status"), stateOfDoorView);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(title);
    auto *row = new QHBoxLayout;
    for (int tag : ObdGauges::kDoorTags) {
        auto *door = new QLabel(stateOfDoorView);
        door->setObjectName(QStringLiteral("door%1").arg(tag));
        // 60 x 60 matches the size ObdGauges loads door pictures at.
        door->setFixedSize(60, 60);
        row->addWidget(door);
    }
    column->addLayout(row);
    return stateOfDoorView;
}

} // namespace ObdPanelParts
