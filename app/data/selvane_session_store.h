#pragma once

#include "data/secure_key_value_store.h"
#include "data/selvane_account.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// The one remembered session, kept in the secure store as compact JSON under
// "selvane.remembered_session.v1". Failures of the secure store reach the caller unchanged.
//
// A session that was to be forgotten but could not be deleted (the store refused) must not come back
// at the next start: an empty file beside the program's data, holding no secret, says so until the
// deletion succeeds or a new session is saved.
//
// A store that does not answer (a keyring prompt left open) fails each operation after `deadline`, so a
// deletion that hangs still leaves the marker; the operation itself may still end later.
class SecureSelvaneSessionStore
{
public:
    static constexpr auto kKey = "selvane.remembered_session.v1";
    static constexpr std::chrono::milliseconds kDeadline{15000};

    // forgetMarkerPath: the file that says a session is to be forgotten.
    explicit SecureSelvaneSessionStore(std::shared_ptr<SecureKeyValueStore> store,
                                       QString forgetMarkerPath = defaultForgetMarkerPath(),
                                       std::chrono::milliseconds deadline = kDeadline);

    // In the user's data folder of the program.
    static QString defaultForgetMarkerPath();

    // Replaces any earlier remembered session; once saved, it is the one to restore.
    QCoro::Task<> save(SelvaneSession session);
    // None when nothing usable is stored. An entry that is not JSON, or whose token holds characters
    // no bearer token may hold, is deleted; one of the wrong shape is left as it is until the next save
    // or clear. A session still to be forgotten is deleted now and never read; a failure of that
    // deletion reaches the caller.
    QCoro::Task<std::optional<SelvaneSession>> read();
    // No error when nothing is stored. When the deletion fails, the session is marked to be forgotten
    // before the failure reaches the caller.
    QCoro::Task<> clear();

    bool isMarkedForgotten() const;

private:
    QCoro::Task<> remove();

    std::shared_ptr<SecureKeyValueStore> m_store;
    QString m_forgetMarkerPath;
    std::chrono::milliseconds m_deadline;
};
