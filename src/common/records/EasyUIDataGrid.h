#pragma once

#include <QList>

// One page of a list answer: the service's total and the rows of this page, in answer order.
template<typename Row>
struct EasyUIDataGrid
{
    int total = 0;
    QList<Row> rows;
};
