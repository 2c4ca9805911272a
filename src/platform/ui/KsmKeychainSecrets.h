#pragma once
// The desktop's secret store: the keyring through QtKeychain. Where no
// keyring answers (no session bus, no service), the first failure switches
// the store to memory for the rest of the run, so nothing waits again.

#include "platform/KsmSecrets.h"

namespace ksm {

class KeychainSecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    bool m_unavailable = false;
    MemorySecretStore m_memory;
};

} // namespace ksm
