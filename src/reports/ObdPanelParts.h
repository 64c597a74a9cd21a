#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The pieces of the OBD dashboard's panel, shared by the dashboard and the examination's result panel.
// Labels and views are found by object name: "value101" to "value106", "rotateSpeedView", "speedView",
// "door201" to "door204", and the captions by their own names ("youhao", "door_status", ...).
namespace ObdPanelParts {

inline constexpr int kDialSize = 140;

// A light caption of the string table's text for key.
QLabel *caption(const QString &name, const QString &key, QWidget *parent);
// A bold white readout "value<tag>", plain text.
QLabel *valueLabel(int tag, QWidget *parent);
QPushButton *actionButton(const QString &name, const QString &key, QWidget *parent);

// The four readouts 101 to 104 over their captions.
QWidget *readouts(QWidget *parent);
// "dialView": the two dials with their needles over the readouts 105 and 106.
QWidget *dials(QWidget *parent);
// "stateOfDoorView": the doors' caption and the four doors 201 to 204.
QWidget *doors(QWidget *parent);

} // namespace ObdPanelParts
