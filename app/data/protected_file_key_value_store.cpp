#include "data/protected_file_key_value_store.h"

#include "selvane_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <windows.h>

#include <dpapi.h>
#include <knownfolders.h>
#include <shlobj.h>

using namespace Qt::StringLiterals;

namespace {

QString roamingAppDataFolder()
{
    wchar_t *path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

QString lastErrorText(const QString &what)
{
    return u"%1 (erreur %2)"_s.arg(what).arg(GetLastError());
}

QByteArray protect(const QByteArray &clear)
{
    DATA_BLOB in{DWORD(clear.size()), reinterpret_cast<BYTE *>(const_cast<char *>(clear.constData()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out))
        throw SecureStoreException(lastErrorText(u"Le coffre de session ne peut pas être chiffré"_s));
    QByteArray sealed(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    LocalFree(out.pbData);
    return sealed;
}

std::optional<QByteArray> unprotect(const QByteArray &sealed)
{
    DATA_BLOB in{DWORD(sealed.size()), reinterpret_cast<BYTE *>(const_cast<char *>(sealed.constData()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out))
        return std::nullopt;
    QByteArray clear(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return clear;
}

} // namespace

std::shared_ptr<SecureKeyValueStore> makeSystemSecureStore()
{
    return std::make_shared<ProtectedFileKeyValueStore>();
}

ProtectedFileKeyValueStore::ProtectedFileKeyValueStore(QString path)
    : m_path(std::move(path))
{}

QString ProtectedFileKeyValueStore::defaultPath()
{
    const QString base = roamingAppDataFolder();
    if (base.isEmpty())
        return {};
    return base + u'/' + folderName(QStringLiteral(SELVANE_ORGANISATION_ID)) + u'/' +
           folderName(QStringLiteral(SELVANE_PRODUCT_NAME)) + u'/' + QLatin1StringView(kFileName);
}

QString ProtectedFileKeyValueStore::folderName(const QString &name)
{
    QString safe = name;
    for (QChar &character : safe) {
        if (u"<>:\"/\\|?*"_s.contains(character))
            character = u'_';
    }
    while (!safe.isEmpty() && (safe.back().isSpace() || safe.back() == u'.'))
        safe.chop(1);
    return safe.left(255);
}

QJsonObject ProtectedFileKeyValueStore::load() const
{
    if (m_path.isEmpty())
        throw SecureStoreException(u"Aucun dossier de données d'application pour le coffre de session"_s);
    QFile file(m_path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw SecureStoreException(u"Le coffre de session ne peut pas être lu: "_s + file.errorString());
    const std::optional<QByteArray> clear = unprotect(file.readAll());
    file.close();
    QJsonParseError error{};
    const QJsonDocument document = clear ? QJsonDocument::fromJson(*clear, &error) : QJsonDocument();
    if (!clear || error.error != QJsonParseError::NoError || !document.isObject()) {
        // Another user's file, a damaged one or not ours: it can never be read, so it goes.
        QFile::remove(m_path);
        throw SecureStoreException(u"Le coffre de session était illisible et a été effacé"_s);
    }
    return document.object();
}

void ProtectedFileKeyValueStore::save(const QJsonObject &entries) const
{
    if (!QDir().mkpath(QFileInfo(m_path).path()))
        throw SecureStoreException(u"Le dossier du coffre de session ne peut pas être créé"_s);
    // Written aside and put in place whole: a crash never leaves half a file.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(protect(QJsonDocument(entries).toJson(QJsonDocument::Compact))) < 0 || !file.commit())
        throw SecureStoreException(u"Le coffre de session ne peut pas être écrit: "_s + file.errorString());
}

QCoro::Task<std::optional<QString>> ProtectedFileKeyValueStore::read(QString key)
{
    const QJsonObject entries = load();
    const auto value = entries.constFind(key);
    if (value == entries.constEnd() || !value->isString())
        co_return std::nullopt;
    co_return value->toString();
}

QCoro::Task<> ProtectedFileKeyValueStore::write(QString key, QString value)
{
    QJsonObject entries;
    try {
        entries = load();
    } catch (const SecureStoreException &) {
        // An unreadable file was removed: the value starts a new one.
        if (QFile::exists(m_path))
            throw;
    }
    entries.insert(key, value);
    save(entries);
    co_return;
}

QCoro::Task<> ProtectedFileKeyValueStore::remove(QString key)
{
    QJsonObject entries = load();
    if (!entries.contains(key))
        co_return;
    entries.remove(key);
    save(entries);
}
