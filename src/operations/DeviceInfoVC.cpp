/*
 * A base screen that fills one table section with the rows its subclass's rows() returns, headed
 * by the translated header key. The table is rebuilt each time the screen is about to appear, so a
 * record changed meanwhile shows on the next appearance.
 */
#include "DeviceInfoVC.h"

#include "GroupedTableView.h"
#include "HelperViews.h"
#include "TableRowView.h"
#include "Texts.h"

#include <QLabel>
#include <QVBoxLayout>

DeviceInfoVC::DeviceInfoVC(const QString &headerKey, QWidget *parent)
    : Screen(parent)
    , m_headerKey(headerKey)
    , m_tv(new GroupedTableView(this))
{
    m_tv->setObjectName(QStringLiteral("tv"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tv);
}

void DeviceInfoVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    reloadTable();
}

void DeviceInfoVC::reloadTable()
{
    // The table is cleared first so rows do not pile up across appearances.
    m_tv->clear();
    const int section = m_tv->addSection(Texts::text(m_headerKey));
    for (const DeviceInfoRows::Row &row : rows()) {
        auto *cell = new TableRowView(TableRowView::Value1, kRowHeight);
        cell->setText(Texts::text(row.key));
        cell->setDetailText(row.value);
        cell->textLabel()->setStyleSheet(QStringLiteral("color: #555555"));
        cell->setSelectedBackgroundView(Helper::getCellSelectedView(QRect(0, 0, 320, kRowHeight), true));
        m_tv->addRow(section, cell);
    }
}
