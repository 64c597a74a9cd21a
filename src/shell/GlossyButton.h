#pragma once

#include <QAbstractButton>
#include <QColor>

// A rounded button in its tint colour with a gloss over its upper half ("glossy_button_shine"), a
// border and a centred title.
class GlossyButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit GlossyButton(QWidget *parent = nullptr);

    void setBorderWidth(qreal width);
    qreal borderWidth() const { return m_borderWidth; }
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    // Kept as given: the face is always drawn with a gloss and a border.
    void setStrokeType(int type) { m_strokeType = type; }
    int strokeType() const { return m_strokeType; }
    void setBorderColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tintColor; }
    void setTitleColor(const QColor &color);
    QColor titleColor() const { return m_titleColor; }

    QSize sizeHint() const override { return {260, 44}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_borderWidth = 1.0;
    qreal m_cornerRadius = 6.0;
    int m_strokeType = 0;
    QColor m_borderColor = QColor(29, 187, 254);
    QColor m_tintColor = QColor(29, 187, 254);
    QColor m_titleColor = Qt::white;
};
