#pragma once

#include <QCoroTask>

#include <functional>

class QString;
class SelvaneApi;
struct SelvaneOrder;

// Validates the order shown in a details dialog with the chosen preparation minutes; completes when the
// backend has accepted, throws SelvaneApiException (or anything else) when it has not.
using OrderValidator = std::function<QCoro::Task<void>(int preparationMinutes)>;

// The validation of `order` through the backend: its id as the delivery, its establishment as the
// "selvane_id". The validator keeps its own copy of the client.
OrderValidator orderValidator(const SelvaneApi &api, const QString &token, const SelvaneOrder &order);
