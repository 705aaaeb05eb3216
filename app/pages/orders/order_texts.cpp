/*
 * Builds the short order texts, with the phone number standing in for an empty customer name.
 */
#include "pages/orders/order_texts.h"

#include "data/selvane_order.h"

using namespace Qt::StringLiterals;

QString orderReference(const SelvaneOrder &order)
{
    return u"#"_s + order.code();
}

QString orderClientText(const SelvaneOrder &order)
{
    return order.customerName.isEmpty() ? order.customerPhone : order.customerName;
}
