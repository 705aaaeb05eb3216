#pragma once

#include "data/secure_key_value_store.h"

#include <QJsonObject>

// The secure store on Windows: one file per user holding a JSON object that maps each key to its text
// value, protected as a whole with the user's data-protection key (CryptProtectData: no description, no
// extra entropy, no prompt), so only the same Windows user can read it. Unlike a Credential Manager entry
// it has no size limit and does not roam with a domain profile. The file lies in the roaming
// application-data folder, under folders named after the company and the product of the version
// information. The file names the user (SID) who protected it. A file that can never be read (another
// user's, damaged data, not a JSON object) is deleted and its read fails with SecureStoreException; one
// that cannot be read or unprotected for now (held by another program, the user's key not reachable yet)
// is kept and its read fails with SecureStoreUnavailable. A missing file is an empty store. A write
// replaces a file it cannot read.
class ProtectedFileKeyValueStore : public SecureKeyValueStore
{
public:
    static constexpr auto kFileName = "secure_store.dat";

    // `path`: the data file; by default the one of this user.
    explicit ProtectedFileKeyValueStore(QString path = defaultPath());

    // <roaming application data>\<company>\<product>\secure_store.dat
    static QString defaultPath();
    // A name made safe for a folder: the characters Windows forbids become "_", trailing spaces and
    // points go, at most 255 characters.
    static QString folderName(const QString &name);

    QString path() const { return m_path; }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QJsonObject load() const;
    // Deletes the file that can never be read and throws SecureStoreException saying `why`.
    [[noreturn]] void forgetUnreadable(const QString &why) const;
    void save(const QJsonObject &entries) const;

    QString m_path;
};
