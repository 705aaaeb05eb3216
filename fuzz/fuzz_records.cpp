// Records built from any readable reply: they never fail and their numbers stay sound. The reply's
// envelope is judged from the same bytes.
#include "data/selvane_account.h"
#include "data/selvane_api_envelope.h"
#include "data/selvane_api_exception.h"
#include "data/selvane_json_reader.h"
#include "data/selvane_models.h"

#include "fuzz_support.h"

#include <cmath>

using nlohmann::ordered_json;

namespace {

void checkOrders(const QList<SelvaneOrder> &orders)
{
    for (const SelvaneOrder &order : orders) {
        FUZZ_CHECK(order.id >= 1);
        FUZZ_CHECK(std::isfinite(order.foodOrderAmount) && std::isfinite(order.netAmount));
        FUZZ_CHECK(order.createdAt.isValid());
        FUZZ_CHECK(!order.isPendingValidation() || order.isInProgress());
    }
}

// Every lenient reader on every member, whatever its type.
void coerceMembers(const ordered_json &value)
{
    for (const auto &[name, member] : asMap(value).items()) {
        (void)name;
        FUZZ_CHECK(std::isfinite(asDouble(member)));
        (void)asInt(member);
        // A list or an object in a text field is no text.
        FUZZ_CHECK(!member.is_structured() || asString(member).isEmpty());
        (void)asTimestamp(member);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The envelope, with a status taken from the input itself.
    const int status = size > 0 ? 100 + data[0] * 2 : 200;
    try {
        coerceMembers(judgeSelvaneReply(status, bytes));
    } catch (const SelvaneApiException &failure) {
        FUZZ_CHECK(!failure.statusCode() || *failure.statusCode() == status);
    }

    const std::optional<ordered_json> value = readJson(bytes);
    if (!value)
        return 0;
    const ordered_json &object = asMap(*value);
    coerceMembers(object);

    const SelvaneDashboard dashboard = SelvaneDashboard::fromJson(object);
    checkOrders(dashboard.recentOrders);
    FUZZ_CHECK(std::isfinite(dashboard.metrics.netRevenue));

    const SelvaneOrderPage page = SelvaneOrderPage::fromJson(object);
    checkOrders(page.orders);
    FUZZ_CHECK(page.page >= 1 && page.totalCount >= 0 && page.totalPages >= 0);

    const SelvaneFinances finances = SelvaneFinances::fromJson(object);
    FUZZ_CHECK(std::isfinite(finances.availableBalance) && std::isfinite(finances.totalSales));
    for (const SelvaneCashout &cashout : finances.cashouts)
        FUZZ_CHECK(cashout.createdAt.isValid() && (!cashout.updatedAt || cashout.updatedAt->isValid()));

    SelvaneEstablishment::fromJson(object);
    const SelvaneProfile profile = SelvaneProfile::fromJson(object);
    FUZZ_CHECK(SelvaneProfile::fromJson(profile.toJson()) == profile);

    // A remembered session never carries a token that could not go out as a header, and reads back
    // the same once written.
    if (const auto session = SelvaneSession::fromStoredJson(*value)) {
        FUZZ_CHECK(isUsableBearerToken(session->token));
        FUZZ_CHECK(SelvaneSession::fromStoredJson(session->toStoredJson()) == session);
    }
    return 0;
}
