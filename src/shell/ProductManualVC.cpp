/*
 * Shows the manual list as one table section built from ProductUseVC's row keys. A tap pushes a
 * single shared ProductUseVC onto the navigation controller, retyped for the tapped row.
 */
#include "ProductManualVC.h"

#include "GroupedTableView.h"
#include "NavigationController.h"
#include "ProductUseVC.h"
#include "TableRowView.h"
#include "Texts.h"

#include <QVBoxLayout>

ProductManualVC::ProductManualVC(QWidget *parent)
    : Screen(parent)
    , m_tv(new GroupedTableView(this))
{
    m_tv->setObjectName(QStringLiteral("tv"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tv);
}

ProductUseVC *ProductManualVC::productUseVC() const
{
    return m_productUseVC;
}

void ProductManualVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("product_manual")));
    // Row order follows the manual types, so a row's index is the type later passed to
    // setProductManualType.
    for (int type = 0; type < ProductUseVC::kManualCount; ++type)
        m_dataList << Texts::text(ProductUseVC::rowTextKey(type));

    const int section = m_tv->addSection();
    for (const QString &text : std::as_const(m_dataList)) {
        auto *cell = new TableRowView(TableRowView::Default, kRowHeight);
        cell->setText(text);
        cell->setImage(QStringLiteral("product_manual_small.png"));
        cell->setAccessoryType(TableRowView::DisclosureIndicator);
        m_tv->addRow(section, cell);
    }
    connect(m_tv, &GroupedTableView::rowSelected, this, [this](int, int row) { didSelectRow(row); });

    // Made up front as a hidden child, so the first tap already has a screen to push.
    m_productUseVC = new ProductUseVC(this);
    m_productUseVC->hide();
}

void ProductManualVC::didSelectRow(int row)
{
    NavigationController *navigation = navigationController();
    if (row < 0 || row >= ProductUseVC::kManualCount || !navigation)
        return;
    // Once the navigation controller has deleted the last one, the QPointer is null and a
    // parentless screen is made in its place.
    if (!m_productUseVC)
        m_productUseVC = new ProductUseVC;
    m_productUseVC->setProductManualType(row);
    navigation->pushViewController(m_productUseVC, true);
}
