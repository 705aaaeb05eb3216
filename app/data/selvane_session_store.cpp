#include "data/selvane_session_store.h"

#include "data/selvane_account.h"
#include "data/selvane_coercions.h"
#include "data/selvane_json_reader.h"
#include "data/selvane_logging.h"
#include "data/task_deadline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

QString key()
{
    return QString::fromLatin1(SecureSelvaneSessionStore::kKey);
}

// The marker is a plain empty file: its presence is the whole message.
void setMarker(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile marker(path);
    if (!marker.open(QIODevice::WriteOnly))
        qCWarning(lcSession).noquote()
            << u"Marque de déconnexion impossible à écrire\u00A0: "_s + marker.errorString();
}

void dropMarker(const QString &path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        qCWarning(lcSession).noquote() << u"Marque de déconnexion impossible à effacer: "_s + path;
}

// `operation` of the store, failing with SecureStoreException once `deadline` has passed.
template <typename T> QCoro::Task<T> bounded(QCoro::Task<T> operation, std::chrono::milliseconds deadline)
{
    return withinDeadline(std::move(operation), deadline, [deadline] {
        return SecureStoreException(u"Le coffre sécurisé n’a pas répondu en %1 ms."_s.arg(deadline.count()));
    });
}

} // namespace

SecureSelvaneSessionStore::SecureSelvaneSessionStore(std::shared_ptr<SecureKeyValueStore> store,
                                                     QString forgetMarkerPath,
                                                     std::chrono::milliseconds deadline)
    : m_store(std::move(store))
    , m_forgetMarkerPath(std::move(forgetMarkerPath))
    , m_deadline(deadline)
{}

QString SecureSelvaneSessionStore::defaultForgetMarkerPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/session-forgotten"_s;
}

bool SecureSelvaneSessionStore::isMarkedForgotten() const
{
    return QFile::exists(m_forgetMarkerPath);
}

QCoro::Task<> SecureSelvaneSessionStore::save(SelvaneSession session)
{
    const auto store = m_store; // kept alive by this call even if the session store goes first
    const QString marker = m_forgetMarkerPath;
    co_await bounded(store->write(key(), QString::fromStdString(session.toStoredJson().dump())), m_deadline);
    dropMarker(marker);
}

QCoro::Task<std::optional<SelvaneSession>> SecureSelvaneSessionStore::read()
{
    const auto store = m_store;
    const std::chrono::milliseconds deadline = m_deadline;
    if (isMarkedForgotten()) {
        co_await remove();
        co_return std::nullopt;
    }
    const std::optional<QString> stored = co_await bounded(store->read(key()), deadline);
    if (!stored || stored->isEmpty())
        co_return std::nullopt;

    const std::optional<ordered_json> value = readJson(stored->toUtf8());
    // A token that could not go out as a header (a line break, a space, a control character) is as
    // unreadable as text that is not JSON: it goes, rather than coming back at every start.
    const QString tokenText = value ? asUntrimmedString(jsonMember(*value, "token")) : QString();
    if (!value || (!tokenText.isEmpty() && !isUsableBearerToken(tokenText))) {
        co_await bounded(store->remove(key()), deadline);
        co_return std::nullopt;
    }
    co_return SelvaneSession::fromStoredJson(*value);
}

QCoro::Task<> SecureSelvaneSessionStore::clear()
{
    const QString marker = m_forgetMarkerPath;
    try {
        co_await remove();
    } catch (...) {
        setMarker(marker);
        throw;
    }
}

QCoro::Task<> SecureSelvaneSessionStore::remove()
{
    const auto store = m_store;
    const QString marker = m_forgetMarkerPath;
    co_await bounded(store->remove(key()), m_deadline);
    dropMarker(marker);
}
