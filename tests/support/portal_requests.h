#pragma once

#include "data/selvane_api.h"
#include "portal/portal_state.h"

#include <QString>

// What the portal's pages and dialogs send their requests through: a portal state (not started, without
// realtime) over a client of `baseUrl`, signed in with `token`.
struct PortalRequests
{
    SelvaneApi api;
    PortalState state;

    explicit PortalRequests(const QString &baseUrl, const QString &token = QStringLiteral("t"))
        : api(baseUrl)
        , state(api, token, nullptr)
    {}
};
