#include "data/protected_file_key_value_store.h"

#include "data/selvane_logging.h"
#include "selvane_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <windows.h>

#include <dpapi.h>
#include <knownfolders.h>
#include <sddl.h>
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

// The file: kHeader, the SID of the user who protected it and a line feed, then the protected data. A file
// written before the header existed holds the protected data alone.
constexpr QByteArrayView kHeader = "selvane-protected-store 1\n";

// The current user's SID as text ("S-1-5-21-…"), empty when it cannot be read.
QByteArray currentUserSid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(qsizetype(size), '\0');
    const bool read = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    wchar_t *text = nullptr;
    if (!read || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &text))
        return {};
    const QByteArray sid = QString::fromWCharArray(text).toLatin1();
    LocalFree(text);
    return sid;
}

// Unprotecting can fail for good (data damaged or not a protected blob at all) or for now: the user's
// master key not reachable yet (a roaming profile still syncing, a domain controller that does not answer)
// gives errors that say nothing about the file.
bool isDamagedData(DWORD error)
{
    return error == ERROR_INVALID_DATA || error == DWORD(NTE_BAD_DATA) || error == DWORD(CRYPT_E_ASN1_BADTAG);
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

// The clear data; std::nullopt with `error` set when unprotecting failed.
std::optional<QByteArray> unprotect(QByteArrayView sealed, DWORD &error)
{
    DATA_BLOB in{DWORD(sealed.size()), reinterpret_cast<BYTE *>(const_cast<char *>(sealed.data()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out)) {
        error = GetLastError();
        return std::nullopt;
    }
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
        throw SecureStoreException(u"Aucun dossier de données d’application pour le coffre de session"_s);
    QFile file(m_path);
    if (!file.exists())
        return {};
    // Held by another program, or on a share that does not answer: the file stays for the next try.
    if (!file.open(QIODevice::ReadOnly))
        throw SecureStoreUnavailable(u"Le coffre de session ne peut pas être lu pour l’instant\u00A0: "_s +
                                     file.errorString());
    const QByteArray content = file.readAll();
    const bool readWhole = file.error() == QFileDevice::NoError;
    file.close();
    if (!readWhole)
        throw SecureStoreUnavailable(u"Le coffre de session n’a pas pu être lu en entier"_s);

    QByteArrayView sealed = content;
    if (content.startsWith(kHeader)) {
        const qsizetype endOfSid = content.indexOf('\n', kHeader.size());
        if (endOfSid < 0)
            forgetUnreadable(u"son en-tête est incomplet"_s);
        const QByteArray owner = content.mid(kHeader.size(), endOfSid - kHeader.size());
        if (owner != currentUserSid())
            forgetUnreadable(u"il appartient à un autre utilisateur Windows"_s);
        sealed = QByteArrayView(content).sliced(endOfSid + 1);
    }
    DWORD error = ERROR_SUCCESS;
    const std::optional<QByteArray> clear = unprotect(sealed, error);
    if (!clear) {
        if (isDamagedData(error))
            forgetUnreadable(u"ses données sont endommagées (erreur %1)"_s.arg(error));
        throw SecureStoreUnavailable(
            u"Le coffre de session ne peut pas être déchiffré pour l’instant (erreur %1)\u00A0: il est gardé"_s.arg(error));
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(*clear, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        forgetUnreadable(u"son contenu n’est pas celui d’un coffre de session"_s);
    return document.object();
}

void ProtectedFileKeyValueStore::forgetUnreadable(const QString &why) const
{
    // It can never be read, so it goes.
    QFile::remove(m_path);
    throw SecureStoreException(u"Le coffre de session était illisible et a été effacé\u00A0: "_s + why);
}

void ProtectedFileKeyValueStore::save(const QJsonObject &entries) const
{
    if (!QDir().mkpath(QFileInfo(m_path).path()))
        throw SecureStoreException(u"Le dossier du coffre de session ne peut pas être créé"_s);
    // Written aside and put in place whole: a crash never leaves half a file.
    QSaveFile file(m_path);
    const QByteArray content = kHeader.toByteArray() + currentUserSid() + '\n' +
                               protect(QJsonDocument(entries).toJson(QJsonDocument::Compact));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) < 0 || !file.commit())
        throw SecureStoreException(u"Le coffre de session ne peut pas être écrit\u00A0: "_s + file.errorString());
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
    } catch (const SecureStoreException &failure) {
        // The value starts a new file: an unreadable one was removed, and one that cannot be read for now
        // holds an older value that this one replaces.
        qCWarning(lcSession).noquote() << QString::fromUtf8(failure.what());
    }
    entries.insert(key, value);
    save(entries);
    co_return;
}

QCoro::Task<> ProtectedFileKeyValueStore::remove(QString key)
{
    QJsonObject entries;
    try {
        entries = load();
    } catch (const SecureStoreUnavailable &) {
        throw;
    } catch (const SecureStoreException &) {
        // An unreadable file was removed, and the key with it.
        if (!QFile::exists(m_path))
            co_return;
        throw;
    }
    if (!entries.contains(key))
        co_return;
    entries.remove(key);
    save(entries);
}
