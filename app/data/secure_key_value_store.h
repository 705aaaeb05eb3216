#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

// A failure of the secure store itself (locked, unreachable, refused). Callers decide what to do.
class SecureStoreException : public std::runtime_error
{
public:
    explicit SecureStoreException(const QString &description)
        : std::runtime_error(description.toStdString())
    {}
};

// A failure that may pass (a file held by another program, a profile not yet synchronised, a domain that
// does not answer): what is stored is kept, and the same operation may succeed when tried again.
class SecureStoreUnavailable : public SecureStoreException
{
public:
    using SecureStoreException::SecureStoreException;
};

// Text values kept for the current user only, encrypted by the operating system. Every operation
// throws SecureStoreException when the store fails, SecureStoreUnavailable when it may succeed later.
class SecureKeyValueStore
{
public:
    virtual ~SecureKeyValueStore() = default;

    // None when nothing is stored under the key.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Replaces any earlier value.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // No error when nothing is stored under the key.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The operating system's store for this user: QtKeychain (keychain_key_value_store.cpp), or on Windows
// a file protected with the user's data-protection key (protected_file_key_value_store.cpp).
std::shared_ptr<SecureKeyValueStore> makeSystemSecureStore();
