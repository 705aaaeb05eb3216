#include "data/selvane_api_envelope.h"

#include "data/selvane_api_exception.h"
#include "data/selvane_coercions.h"
#include "data/selvane_json_reader.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

ordered_json judgeSelvaneReply(int httpStatus, const QByteArray &body)
{
    // Whatever charset the reply declares, the backend speaks UTF-8; a malformed sequence is not
    // patched over.
    std::optional<ordered_json> parsed = readJson(body);
    if (!parsed)
        throw SelvaneApiException::unreadableReply();
    ordered_json &reply = *parsed;
    if (!reply.is_object())
        throw SelvaneApiException(u"Réponse serveur invalide."_s, httpStatus);

    const bool succeeded =
        httpStatus >= 200 && httpStatus <= 299 && isTrueLiteral(jsonMember(reply, "success"));
    if (succeeded) {
        ordered_json &data = reply["data"]; // moved out rather than copied: a page of orders is large
        return data.is_object() ? std::move(data) : ordered_json::object();
    }

    const ordered_json &message = jsonMember(reply, "message");
    const ordered_json &reason = jsonMember(reply, "reason");
    throw SelvaneApiException(message.is_null() ? u"La requête a échoué."_s : asUntrimmedString(message),
                              httpStatus,
                              reason.is_null() ? std::nullopt : std::optional(asUntrimmedString(reason)));
}
