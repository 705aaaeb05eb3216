#pragma once

#include <functional>

struct SelvaneOrder;

// Opens an order's details dialog (the shell's showOrderDetails, without alert).
using OpenOrder = std::function<void(const SelvaneOrder &)>;
