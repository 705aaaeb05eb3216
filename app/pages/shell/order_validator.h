#pragma once

#include <QCoroTask>

#include <functional>

class PortalState;
struct SelvaneOrder;

// Validates the order shown in a details dialog with the chosen preparation minutes; completes when the
// backend has accepted, throws SelvaneApiException (or anything else) when it has not.
using OrderValidator = std::function<QCoro::Task<void>(int preparationMinutes)>;

// The validation of `order` through the portal's state, so that a refused session signs out. A validator
// called after the state has gone fails without sending anything.
OrderValidator orderValidator(PortalState &state, const SelvaneOrder &order);
