#pragma once

#include "keychain/Keychain.h"

#include <QMap>
#include <QPair>

#include <mutex>

namespace platform::keychain {

// Test double: items live in memory for the object's lifetime. It can be
// told to fail every request, as a locked or missing keyring does.
class KEYCHAIN_EXPORT InMemoryKeychain : public Keychain {
public:
    Result read(const QString& service, const QString& key) override;
    Result write(const QString& service, const QString& key, const QString& secret) override;
    Result remove(const QString& service, const QString& key) override;

    // Every later request fails with this error; an empty text heals it.
    void setFailure(const QString& error);

    bool contains(const QString& service, const QString& key) const;
    int count() const;
    void clear();

private:
    using ItemName = QPair<QString, QString>;

    mutable std::mutex m_mutex;
    QMap<ItemName, QString> m_items;
    QString m_failure;
};

} // namespace platform::keychain
