/*
 * Builds a scrolling column of sections on a grey content widget whose vertical layout ends in a
 * stretch. Each section is a frame holding an optional header label and a separator-coloured box;
 * rows sit in the box's layout with one-pixel gaps that read as lines. m_sections mirrors this
 * widget tree so rows can be looked up by index. A tap on a row emits rowSelected with the section
 * and row indices fixed when it was added. clear deletes every frame and forgets the sections.
 */
#include "GroupedTableView.h"

#include "TableRowView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kGround(239, 239, 244);
const QColor kSeparator(200, 199, 204);
const QColor kHeaderText(109, 109, 114);

} // namespace

GroupedTableView::GroupedTableView(QWidget *parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
    , m_layout(new QVBoxLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the viewport's width, so rows never need a horizontal bar.
    setWidgetResizable(true);
    // The gap above the first section and below the last equals the gap between sections.
    m_layout->setContentsMargins(0, kSectionGap, 0, kSectionGap);
    m_layout->setSpacing(kSectionGap);
    // The trailing stretch keeps sections packed at the top; addSection inserts before it.
    m_layout->addStretch(1);
    m_content->setAutoFillBackground(true);
    QPalette ground = m_content->palette();
    ground.setColor(QPalette::Window, kGround);
    m_content->setPalette(ground);
    setWidget(m_content);
}

int GroupedTableView::addSection(const QString &headerTitle)
{
    auto *frame = new QWidget(m_content);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    if (!headerTitle.isEmpty()) {
        auto *header = new QLabel(headerTitle, frame);
        header->setObjectName(QStringLiteral("sectionHeader"));
        // Plain text, so a title is never read as rich text.
        header->setTextFormat(Qt::PlainText);
        header->setFixedHeight(kHeaderHeight);
        header->setContentsMargins(15, 0, 15, 4);
        header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        QPalette grey = header->palette();
        grey.setColor(QPalette::WindowText, kHeaderText);
        header->setPalette(grey);
        frameLayout->addWidget(header);
    }
    auto *box = new QWidget(frame);
    // The box shows through the one-pixel gaps between rows as separators.
    box->setAutoFillBackground(true);
    QPalette lines = box->palette();
    lines.setColor(QPalette::Window, kSeparator);
    box->setPalette(lines);
    auto *layout = new QVBoxLayout(box);
    // The one-pixel top and bottom margins draw lines above the first row and below the last.
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(1);
    frameLayout->addWidget(box);
    // count() - 1 is the stretch's position. With two sections the count is 3, so the new frame
    // goes in at 2.
    m_layout->insertWidget(m_layout->count() - 1, frame);
    m_sections.append({frame, box, layout, headerTitle, {}});
    return int(m_sections.size()) - 1;
}

void GroupedTableView::addRow(int section, TableRowView *row)
{
    // For an out-of-range section or a null row, the row is ignored and not taken.
    if (section < 0 || section >= m_sections.size() || !row)
        return;
    Section &target = m_sections[section];
    // The row's index is its position when appended. The lambda captures the section and index by
    // value, so they hold until clear.
    const int index = int(target.rows.size());
    // Adding the row to the box's layout reparents it into the box, so deleting the frame deletes
    // the row too.
    target.layout->addWidget(row);
    target.rows.append(row);
    connect(row, &TableRowView::tapped, this, [this, section, index] { Q_EMIT rowSelected(section, index); });
}

void GroupedTableView::clear()
{
    // Deleting a frame deletes its header, box and rows, and takes it out of m_layout; the stretch
    // remains.
    for (const Section &section : std::as_const(m_sections))
        delete section.frame;
    m_sections.clear();
}

QString GroupedTableView::headerTitle(int section) const
{
    // Out of range gives an empty title, like a section without a header.
    return section >= 0 && section < m_sections.size() ? m_sections.at(section).headerTitle : QString();
}

int GroupedTableView::numberOfRows(int section) const
{
    return section >= 0 && section < m_sections.size() ? int(m_sections.at(section).rows.size()) : 0;
}

TableRowView *GroupedTableView::row(int section, int row) const
{
    if (section < 0 || section >= m_sections.size())
        return nullptr;
    const QList<TableRowView *> &rows = m_sections.at(section).rows;
    // Both indices are checked; either out of range gives null.
    return row >= 0 && row < rows.size() ? rows.at(row) : nullptr;
}
