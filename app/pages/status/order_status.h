#pragma once

#include "pages/status/status_tone.h"

#include <QColor>

#include <optional>

struct SelvaneOrder;

// Orange for an order waiting for validation, navy for any other: its bar, icon and reference.
QColor orderAccentColor(const SelvaneOrder &order);

// The tint behind the order's row or tile; none for orders that need no attention.
std::optional<QColor> orderHighlightColor(const SelvaneOrder &order);

// The label and colours of the order's status pill.
StatusTone orderStatusTone(const SelvaneOrder &order);
