#pragma once

#include <QString>

struct SelvaneOrderPage;
class OrdersTableScroll;
class QWidget;

// "1 résultat", else the count in plain digits and " résultats".
QString orderCountTitle(qint64 totalCount);

// The list area for a loaded page of orders: the panel titled with the count, the pagination control
// when there is anything to page through, in its scroll area.
OrdersTableScroll *buildOrdersTable(const SelvaneOrderPage &page, int orderPageSize,
                                    QWidget *parent = nullptr);
