#pragma once

#include "data/selvane_coercions.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The orders as the backend sends them, one by one and a page at a time.

// One delivery order of a food establishment.
struct SelvaneOrder
{
    qint64 id = 0;            // also the delivery identifier when validating
    qint64 foodSelvaneId = 0; // the establishment that received the order
    QString selvaneName;
    QString foodOrderStatus; // the kitchen's stage: "pending_validation", "preparing", ...
    QString status;          // the delivery's overall status: "delivered", "cancelled", ...
    QString paymentStatus;
    QString paymentMethod;
    double foodOrderAmount = 0.0;
    double netAmount = 0.0; // due to the establishment
    QString customerName;
    QString customerPhone;
    QDateTime createdAt = selvaneEpoch();

    // Waiting for the merchant's validation; a terminal status overrides the kitchen's stage.
    bool isPendingValidation() const;
    // Waiting for validation or being prepared, and not terminal.
    bool isInProgress() const;
    // The terminal statuses: handed to the customer, or called off ("cancelled", "failed", "refunded").
    bool isDelivered() const;
    bool isCancelled() const;
    // "QN-" and the id in plain digits: how the order is named to people.
    QString code() const;

    static SelvaneOrder fromJson(const nlohmann::ordered_json &object);

    // The orders of a JSON list (of its first `limit` items, when given), in order, leaving out (and
    // logging) those without a positive id: they could be neither told apart, nor announced once each,
    // nor validated.
    static QList<SelvaneOrder> listFromJson(const nlohmann::ordered_json &value,
                                            std::optional<qsizetype> limit = std::nullopt);

    friend bool operator==(const SelvaneOrder &, const SelvaneOrder &) = default;
};

Q_DECLARE_METATYPE(SelvaneOrder)

// One page of the orders list.
struct SelvaneOrderPage
{
    QList<SelvaneOrder> orders;
    qint64 totalCount = 0; // orders matching the request over all pages
    qint64 page = 1;       // from 1
    qint64 totalPages = 0; // 0 when nothing matches

    // The numbers fall back on "page_size" and "has_more" when the backend leaves them out.
    static SelvaneOrderPage fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const SelvaneOrderPage &, const SelvaneOrderPage &) = default;
};

Q_DECLARE_METATYPE(SelvaneOrderPage)
