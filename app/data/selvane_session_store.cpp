#include "data/selvane_session_store.h"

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

    const QByteArray text = stored->toUtf8();
    const ordered_json value = ordered_json::parse(text.cbegin(), text.cend(), nullptr, false);
    if (value.is_discarded()) {
        co_await store->remove(key());
        co_return std::nullopt;
    }
    co_return SelvaneSession::fromStoredJson(value);
}

QCoro::Task<> SecureSelvaneSessionStore::clear()
{
    const auto store = m_store;
    co_await store->remove(key());
}
