/*
 * A radar on/off popup: the base popup's done and cancel buttons serve as open and close. Both go
 * through openOrCloseRadar, which sends KVD606Rada with Isopen "True" or "False" for the popup's
 * serial number.
 */
#include "KVD606RadarVC.h"

#include "CommandSender.h"
#include "Texts.h"

#include <QLabel>
#include <QPushButton>

KVD606RadarVC::KVD606RadarVC(QWidget *parent)
    : CommandPopup(parent)
{
    openBtn()->setObjectName(QStringLiteral("openBtn"));
    closeBtn()->setObjectName(QStringLiteral("closeBtn"));
}

void KVD606RadarVC::viewDidLoad()
{
    titleLabel()->setText(Texts::text(QStringLiteral("radar_switch")));
    openBtn()->setText(Texts::text(QStringLiteral("open_1")));
    closeBtn()->setText(Texts::text(QStringLiteral("close")));
}

void KVD606RadarVC::openOrCloseRadar(int senderTag)
{
    // Any tag but kOpenTag, kCloseTag included, means off.
    kvd606Radar(senderTag == kOpenTag ? QStringLiteral("True") : QStringLiteral("False"));
}

void KVD606RadarVC::kvd606Radar(const QString &isOpen)
{
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD606Rada");   // so spelt by the service
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("Isopen"), isOpen);
    CommandSender::send(std::move(command));
}
