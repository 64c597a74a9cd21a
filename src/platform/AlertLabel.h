#pragma once

#include <QString>

class QLabel;
class QWidget;

// The centred, wrapped plain-text label of alert-like boxes.
QLabel *makeAlertLabel(const QString &text, int pixelSize, bool bold, QWidget *parent);
