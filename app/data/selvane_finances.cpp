#include "data/selvane_finances.h"

#include "data/selvane_record_list.h"

SelvaneFinances SelvaneFinances::fromJson(const nlohmann::ordered_json &object)
{
    return {
        SelvaneFinanceSummary::fromJson(object),
        recordsFromList<SelvaneMovement>(jsonMember(object, "movements")),
        recordsFromList<SelvaneCashout>(jsonMember(object, "cashouts")),
    };
}
