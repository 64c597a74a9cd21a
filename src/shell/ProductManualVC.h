#pragma once

#include "Screen.h"

#include <QPointer>
#include <QStringList>

class GroupedTableView;
class ProductUseVC;

// The list of the four product manuals; a tap shows that manual.
class ProductManualVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 55;

    explicit ProductManualVC(QWidget *parent = nullptr);

    void didSelectRow(int row);

    QStringList dataList() const { return m_dataList; }
    GroupedTableView *tableView() const { return m_tv; }
    // The manual screen the rows share; a new one when the last was closed (the navigation controller
    // deletes the screens it pops).
    ProductUseVC *productUseVC() const;

protected:
    void viewDidLoad() override;

private:
    GroupedTableView *m_tv;
    QStringList m_dataList;
    QPointer<ProductUseVC> m_productUseVC;
};
