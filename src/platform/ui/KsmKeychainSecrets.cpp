/*
 * Keeps secrets in the system keyring and falls back to memory when the keyring fails. Each
 * keyring job is asynchronous and is run to its end in a local event loop, so callers get a plain
 * synchronous answer. Once the store has switched to memory it does not try the keyring again.
 */
#include "platform/ui/KsmKeychainSecrets.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace ksm {
namespace {

const QString kService = QStringLiteral("Kestrum");

// Runs a keychain job to its end; the keyring answers at once or fails.
QKeychain::Error RunJob(QKeychain::Job& job) {
    // The job lives on the caller's stack and is read after it finishes, so it must not delete
    // itself.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error();
}

bool KeyringMissing(QKeychain::Error e) {
    return e == QKeychain::NoBackendAvailable || e == QKeychain::NotImplemented || e == QKeychain::OtherError ||
           e == QKeychain::AccessDenied || e == QKeychain::AccessDeniedByUser;
}

} // namespace

std::optional<QString> KeychainSecretStore::read(const QString& key) {
    if (!m_unavailable) {
        QKeychain::ReadPasswordJob job(kService);
        job.setKey(key);
        const QKeychain::Error e = RunJob(job);
        if (e == QKeychain::NoError) return job.textData();
        if (e == QKeychain::EntryNotFound) return m_memory.read(key);
        if (KeyringMissing(e)) m_unavailable = true;
    }
    return m_memory.read(key);
}

bool KeychainSecretStore::write(const QString& key, const QString& value) {
    if (!m_unavailable) {
        QKeychain::WritePasswordJob job(kService);
        job.setKey(key);
        job.setTextData(value);
        const QKeychain::Error e = RunJob(job);
        if (e == QKeychain::NoError) {
            m_memory.remove(key);
            return true;
        }
        // Here every error switches to memory, not only those in KeyringMissing; the false below
        // tells that the keyring did not take the value.
        m_unavailable = true;
    }
    m_memory.write(key, value);
    return false;
}

void KeychainSecretStore::remove(const QString& key) {
    m_memory.remove(key);
    if (m_unavailable) return;
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    if (KeyringMissing(RunJob(job))) m_unavailable = true;
}

} // namespace ksm
