#pragma once

#include <QString>

struct SelvaneOrder;

// "#QN-" and the order's id in plain digits.
QString orderReference(const SelvaneOrder &order);

// Who ordered: the customer's name, or the phone number when the name is empty.
QString orderClientText(const SelvaneOrder &order);
