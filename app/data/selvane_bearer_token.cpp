/*
 * Accepts a token by range-checking its characters, after ruling out emptiness, which all_of would
 * pass.
 */
#include "data/selvane_bearer_token.h"

#include <algorithm>

bool isUsableBearerToken(QStringView token)
{
    return !token.isEmpty() &&
           std::all_of(token.begin(), token.end(), [](QChar c) { return c > u' ' && c < u'\x7f'; });
}
