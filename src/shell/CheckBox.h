#pragma once

#include <QAbstractButton>

// A check box with a picture of its own ("checkbox_checked" / "checkbox_unchecked") and a label beside
// it. A tap anywhere on it toggles it; toggled() reports each change of state.
class CheckBox : public QAbstractButton
{
    Q_OBJECT
public:
    // Style 1 is the plain box; style 2 the box with its label, in white, as on a picture background.
    enum Style { Plain = 1, Labelled = 2 };

    static constexpr int kBoxSize = 22;

    explicit CheckBox(int style, bool checked, QWidget *parent = nullptr);

    int style() const { return m_style; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    int m_style;
};
