#pragma once

#include <QColor>
#include <QPushButton>

// A button filled with a vertical gradient, with rounded corners and a thin border; darker while pressed.
class GradientButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GradientButton(QWidget *parent = nullptr);

    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setBorderWidth(qreal width);
    qreal borderWidth() const { return m_borderWidth; }
    void setGradientColors(const QColor &top, const QColor &bottom);
    QColor topColor() const { return m_top; }
    QColor bottomColor() const { return m_bottom; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    QColor m_top{112, 188, 246};
    QColor m_bottom{56, 140, 214};
};
