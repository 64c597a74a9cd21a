/*
 * Wraps a single-selection QListWidget as a picker column. m_selectingInCode tells code selections
 * from user ones, so that only user choices emit rowChosen.
 */
#include "PickerView.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 32;

} // namespace

PickerView::PickerView(QWidget *parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
{
    m_list->setObjectName(QStringLiteral("pickerList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setUniformItemSizes(true);
    // With 32-pixel rows the list is 160 pixels plus the frame on both edges, so five rows show at
    // once.
    m_list->setFixedHeight(kRowHeight * kVisibleRows + 2 * m_list->frameWidth());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 arrives when the list is cleared and is not reported.
        if (!m_selectingInCode && row >= 0)
            Q_EMIT rowChosen(row);
    });
}

void PickerView::setTitles(const QStringList &titles)
{
    // Both clear and setCurrentRow emit currentRowChanged; the flag keeps them silent.
    m_selectingInCode = true;
    m_list->clear();
    for (const QString &title : titles) {
        auto *item = new QListWidgetItem(title, m_list);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, kRowHeight));
    }
    if (!titles.isEmpty())
        m_list->setCurrentRow(0);
    m_selectingInCode = false;
}

int PickerView::numberOfRows() const
{
    return m_list->count();
}

QString PickerView::titleForRow(int row) const
{
    const QListWidgetItem *item = m_list->item(row);
    return item ? item->text() : QString();
}

int PickerView::selectedRow() const
{
    return m_list->currentRow();
}

void PickerView::selectRow(int row, bool animated)
{
    Q_UNUSED(animated)   // a list scrolls at once
    if (m_list->count() == 0)
        return;
    m_selectingInCode = true;
    m_list->setCurrentRow(qBound(0, row, m_list->count() - 1));
    // PositionAtCenter places the row in the middle of the five visible ones.
    m_list->scrollToItem(m_list->currentItem(), QAbstractItemView::PositionAtCenter);
    m_selectingInCode = false;
}
