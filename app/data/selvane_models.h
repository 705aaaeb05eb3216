#pragma once

// Every record built from the backend's replies.
#include "data/selvane_cashout.h"
#include "data/selvane_dashboard.h"
#include "data/selvane_establishment.h"
#include "data/selvane_finance_summary.h"
#include "data/selvane_finances.h"
#include "data/selvane_metrics.h"
#include "data/selvane_movement.h"
#include "data/selvane_order.h"
#include "data/selvane_order_page.h"
#include "data/selvane_profile.h"
#include "data/selvane_session.h"
