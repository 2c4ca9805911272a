/*
 * Keeps secrets in a plain list, at most one entry per key, behind a replaceable store slot that
 * is never null.
 */
#include "platform/KsmSecrets.h"

namespace ksm {

std::optional<QString> MemorySecretStore::read(const QString& key) {
    for (const Entry& e : m_entries)
        if (e.key == key) return e.value;
    return std::nullopt;
}

bool MemorySecretStore::write(const QString& key, const QString& value) {
    // Overwriting in place keeps keys unique, so read() may stop at its first match.
    for (Entry& e : m_entries)
        if (e.key == key) {
            e.value = value;
            return false;
        }
    m_entries.append({key, value});
    return false;
}

void MemorySecretStore::remove(const QString& key) {
    m_entries.removeIf([&](const Entry& e) { return e.key == key; });
}

namespace {
std::unique_ptr<SecretStore>& currentSecretStore() {
    static std::unique_ptr<SecretStore> s = std::make_unique<MemorySecretStore>();
    return s;
}
} // namespace

SecretStore& secretStore() { return *currentSecretStore(); }

std::unique_ptr<SecretStore> setSecretStore(std::unique_ptr<SecretStore> s) {
    if (!s) s = std::make_unique<MemorySecretStore>();
    // Secrets are not copied to the new store; they stay with the one returned.
    std::swap(currentSecretStore(), s);
    return s;
}

} // namespace ksm
