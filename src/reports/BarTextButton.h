#pragma once

#include <QString>

class QPushButton;

// A flat white text button for the navigation bar ("car_type", "done"), as wide as its text.
QPushButton *makeBarTextButton(const QString &text, const QString &objectName);
