#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

// Judges a backend reply from its HTTP status and raw body. Gives the envelope's "data" as an object
// (an empty one when it is missing or not an object) when the body is an object whose "success" is the
// literal true and the status is 2xx; otherwise throws SelvaneApiException: the envelope's "message",
// status and "reason" for a failed envelope, "Réponse serveur invalide." (with the status) for JSON that
// is not an object, "Réponse serveur illisible." for a body that is not strict UTF-8 or not JSON.
nlohmann::ordered_json judgeSelvaneReply(int httpStatus, const QByteArray &body);
