#pragma once

#include "data/secure_key_value_store.h"
#include "data/selvane_session.h"

#include <QCoroTask>

#include <memory>
#include <optional>

// The one remembered session, kept in the secure store as compact JSON under
// "selvane.remembered_session.v1". Failures of the secure store reach the caller unchanged.
class SecureSelvaneSessionStore
{
public:
    static constexpr auto kKey = "selvane.remembered_session.v1";

    explicit SecureSelvaneSessionStore(std::shared_ptr<SecureKeyValueStore> store);

    // Replaces any earlier remembered session.
    QCoro::Task<> save(SelvaneSession session);
    // None when nothing usable is stored. An entry that is not JSON, or whose token holds characters
    // no bearer token may hold, is deleted; one of the wrong shape is left as it is until the next save
    // or clear.
    QCoro::Task<std::optional<SelvaneSession>> read();
    // No error when nothing is stored.
    QCoro::Task<> clear();

private:
    std::shared_ptr<SecureKeyValueStore> m_store;
};
