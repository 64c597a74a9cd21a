#pragma once

#include <QStringList>
#include <QWidget>

// The content of the route display's instruction strip: one cell of stepWidth x height per step, its text
// "n.instruction" centred in white on translucent grey, at most two lines (the second elided). Painted
// rather than built of labels: a route of hundreds of steps costs one widget, and a frame paints only the
// cells in view.
class StepStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPadding = 6;
    static constexpr int kFontPixels = 20;

    StepStrip(const QStringList &instructions, int stepWidth, int height, QWidget *parent = nullptr);

    // The texts of the cells, in order.
    QStringList texts() const;
    // The (at most two) lines cell index shows.
    QStringList linesOf(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString textOf(int index) const;

    QStringList m_instructions;
    int m_stepWidth;
};
