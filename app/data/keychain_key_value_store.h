#pragma once

#include "data/secure_key_value_store.h"

// The operating system's secure store through QtKeychain (the Secret Service on Linux, the keychain on
// macOS). Values are never written to any clear-text fallback.
class KeychainKeyValueStore : public SecureKeyValueStore
{
public:
    explicit KeychainKeyValueStore(QString service = QStringLiteral("Selvane"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};
