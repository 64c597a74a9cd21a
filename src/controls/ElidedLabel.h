#pragma once

#include <QLabel>

// A one-line plain-text label that shortens its text with "…" at the right end when the text is wider than
// the label, instead of cutting it off; text() stays the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // What the label paints at its present width.
    QString shownText() const;
    // Width the whole text needs.
    int textWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
