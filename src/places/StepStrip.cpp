/*
 * Paints the route's step strip as a single widget. The constructor sizes it to one stepWidth-wide
 * cell per instruction. textOf numbers each instruction from 1, and linesOf wraps that text into
 * at most two lines at the cell's inner width. paintEvent draws only the cells the exposed
 * rectangle touches, each with its lines centred vertically.
 */
#include "StepStrip.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

StepStrip::StepStrip(const QStringList &instructions, int stepWidth, int height, QWidget *parent)
    : QWidget(parent)
    , m_instructions(instructions)
    , m_stepWidth(stepWidth)
{
    setObjectName(QStringLiteral("stepStripContent"));
    QFont stepFont = font();
    stepFont.setPixelSize(kFontPixels);
    setFont(stepFont);
    // The width is the step count times stepWidth: 40 steps of 200 pixels give 8000. An empty list
    // gives a zero width.
    resize(int(m_instructions.size()) * m_stepWidth, height);
}

QString StepStrip::textOf(int index) const
{
    return QString::number(index + 1) + QLatin1Char('.') + m_instructions.at(index);
}

QStringList StepStrip::texts() const
{
    QStringList all;
    for (int i = 0; i < m_instructions.size(); ++i)
        all.append(textOf(i));
    return all;
}

QStringList StepStrip::linesOf(int index) const
{
    const QString text = textOf(index);
    // The inner width leaves kPadding on each side, the same box paintEvent draws each line into.
    const int width = m_stepWidth - 2 * kPadding;
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // The loop stops at two lines. The second line takes everything from its start, so text a
    // third line would have held ends in an ellipsis instead.
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 2; line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // The rest of the text, cut to what the second line holds.
            lines.append(fontMetrics().elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void StepStrip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(46, 46, 46, 178));
    painter.setPen(Qt::white);
    const int lineHeight = fontMetrics().lineSpacing();
    // Cells follow from dividing by stepWidth: a dirty rectangle from x 350 to 820 with 200-pixel
    // cells paints cells 1 to 4. last is clamped to the final step.
    const int first = qMax(0, event->rect().left() / m_stepWidth);
    const int last = qMin(int(m_instructions.size()) - 1, event->rect().right() / m_stepWidth);
    for (int i = first; i <= last; ++i) {
        const QStringList lines = linesOf(i);
        // The lines are centred as a block: two lines of 24 pixels in a 100-pixel strip start at
        // 26.
        int top = (height() - lineHeight * int(lines.size())) / 2;
        for (const QString &line : lines) {
            painter.drawText(QRect(i * m_stepWidth + kPadding, top, m_stepWidth - 2 * kPadding, lineHeight),
                             Qt::AlignHCenter | Qt::AlignVCenter, line);
            top += lineHeight;
        }
    }
}
