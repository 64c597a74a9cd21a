#pragma once

#include <QWidget>

class GradientButton;

// A table row that is one wide gradient button (300 x 44) on a clear ground.
class ButtonCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr QRect kButtonFrame{0, 0, 300, 44};

    explicit ButtonCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    GradientButton *button() const { return m_button; }

private:
    GradientButton *m_button;
};
