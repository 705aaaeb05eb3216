#include "pages/shell/order_validator.h"

#include "data/selvane_api.h"
#include "data/selvane_order.h"

namespace {

// Everything is taken by value so the request outlives whoever asked for it.
QCoro::Task<void> validate(SelvaneApi api, QString token, qint64 deliveryId, qint64 selvaneId, int minutes)
{
    co_await api.validateOrder(token, deliveryId, selvaneId, minutes);
}

} // namespace

OrderValidator orderValidator(const SelvaneApi &api, const QString &token, const SelvaneOrder &order)
{
    return [api, token, deliveryId = order.id, selvaneId = order.foodSelvaneId](int minutes) {
        return validate(api, token, deliveryId, selvaneId, minutes);
    };
}
