/*
 * A row of checkable buttons in an exclusive QButtonGroup, with each button's id equal to its
 * index. User clicks arrive as idClicked and are reported only when they differ from
 * m_lastReported. setSelectedSegmentIndex checks a button and records it without emitting, so a
 * later tap on that same segment stays silent.
 */
#include "SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

const QString kStyle = QStringLiteral(
    "QPushButton { border: 1px solid rgb(90,174,238); background: white; color: rgb(90,174,238);"
    " padding: 4px 2px; font-size: 13px; }"
    "QPushButton:checked { background: rgb(90,174,238); color: white; }");

} // namespace

SegmentedControl::SegmentedControl(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setStyleSheet(kStyle);
    // idClicked comes only from clicks, not from setChecked, so selection made in code never
    // passes through here.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        // The group already checked it; a tap on the selected segment changes nothing.
        if (index != m_lastReported) {
            m_lastReported = index;
            Q_EMIT valueChanged(index);
        }
    });
}

void SegmentedControl::setItems(const QStringList &titles)
{
    // The old buttons are deleted first, so the new ones can take ids 0 .. n-1.
    qDeleteAll(m_segments);
    m_segments.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QPushButton(titles.at(i), this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setObjectName(QStringLiteral("segment%1").arg(i));
        m_group->addButton(button, i);
        layout()->addWidget(button);
        m_segments.append(button);
    }
    // With no segment remembered, the first tap on any segment reports.
    m_lastReported = -1;
}

int SegmentedControl::numberOfSegments() const
{
    return int(m_segments.size());
}

QString SegmentedControl::titleForSegment(int index) const
{
    const QPushButton *button = segment(index);
    return button ? button->text() : QString();
}

int SegmentedControl::selectedSegmentIndex() const
{
    // The button group's checked id equals the segment index, because setItems registers each
    // button with its position.
    return m_group->checkedId();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    if (QPushButton *button = segment(index)) {
        button->setChecked(true);
        // Remembering the index keeps a later tap on this segment from reporting. An out-of-range
        // index changes nothing.
        m_lastReported = index;
    }
}

QPushButton *SegmentedControl::segment(int index) const
{
    // Bounds-checked, so callers get nullptr for an index outside 0 .. count-1 instead of a failed
    // list access.
    return index >= 0 && index < m_segments.size() ? m_segments.at(index) : nullptr;
}
