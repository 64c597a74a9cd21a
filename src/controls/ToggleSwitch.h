#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track with a knob, green when on. A tap flips it and reports toggled().
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {51, 31}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
