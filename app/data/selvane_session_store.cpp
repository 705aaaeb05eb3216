#include "data/selvane_session_store.h"

#include "data/selvane_bearer_token.h"
#include "data/selvane_coercions.h"
#include "data/selvane_json_reader.h"

using nlohmann::ordered_json;

namespace {

QString key()
{
    return QString::fromLatin1(SecureSelvaneSessionStore::kKey);
}

} // namespace

SecureSelvaneSessionStore::SecureSelvaneSessionStore(std::shared_ptr<SecureKeyValueStore> store)
    : m_store(std::move(store))
{}

QCoro::Task<> SecureSelvaneSessionStore::save(SelvaneSession session)
{
    const auto store = m_store; // kept alive by this call even if the session store goes first
    co_await store->write(key(), QString::fromStdString(session.toStoredJson().dump()));
}

QCoro::Task<std::optional<SelvaneSession>> SecureSelvaneSessionStore::read()
{
    const auto store = m_store;
    const std::optional<QString> stored = co_await store->read(key());
    if (!stored || stored->isEmpty())
        co_return std::nullopt;

    const std::optional<ordered_json> value = readJson(stored->toUtf8());
    // A token that could not go out as a header (a line break, a space, a control character) is as
    // unreadable as text that is not JSON: it goes, rather than coming back at every start.
    const QString tokenText = value ? asUntrimmedString(jsonMember(*value, "token")) : QString();
    if (!value || (!tokenText.isEmpty() && !isUsableBearerToken(tokenText))) {
        co_await store->remove(key());
        co_return std::nullopt;
    }
    co_return SelvaneSession::fromStoredJson(*value);
}

QCoro::Task<> SecureSelvaneSessionStore::clear()
{
    const auto store = m_store;
    co_await store->remove(key());
}
