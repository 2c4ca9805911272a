#pragma once
// Secrets the program needs again later (FTP and mail passwords). They never
// go into the settings file: the desktop keeps them in the keyring; where no
// keyring runs, and in tests, they live in memory for this run only.

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace ksm {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret kept under `key`; nothing when none is kept.
    virtual std::optional<QString> read(const QString& key) = 0;
    // Keeps the secret; false when it lasts for this run only.
    virtual bool write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// Keeps secrets in memory for the life of the object.
class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    struct Entry {
        QString key, value;
    };
    QList<Entry> m_entries;
};

// The installed store; an in-memory one until another is installed.
SecretStore& secretStore();
// Installs a store (ownership taken); returns the previous one.
std::unique_ptr<SecretStore> setSecretStore(std::unique_ptr<SecretStore> s);

} // namespace ksm
