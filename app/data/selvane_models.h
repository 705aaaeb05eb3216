#pragma once

// Every record built from the backend's replies.
#include "data/selvane_account.h"
#include "data/selvane_dashboard.h"
#include "data/selvane_finances.h"
#include "data/selvane_orders.h"
