/*
 * Binds a portal state and an order into a function that validates it with given minutes.
 */
#include "pages/shell/order_validator.h"

#include "data/selvane_orders.h"
#include "portal/portal_state.h"

#include <QPointer>

#include <stdexcept>

namespace {

// Parameters are taken by value so that they live in the coroutine while it is suspended.
QCoro::Task<void> validate(QPointer<PortalState> state, SelvaneOrder order, int minutes)
{
    if (!state)
        throw std::runtime_error("the portal has closed");
    co_await state->validateOrder(order, minutes);
}

} // namespace

OrderValidator orderValidator(PortalState &state, const SelvaneOrder &order)
{
    return [state = QPointer<PortalState>(&state), order](int minutes) {
        return validate(state, order, minutes);
    };
}
