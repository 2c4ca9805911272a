#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace ksm {

// One running copy of the program per user: a lock file named after the
// program in the user's runtime folder, held for the life of the process.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("Kestrum"));
    ~SingleInstance();
    // True when this process now holds the lock; false when another running
    // process holds it.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// True on the platforms this build supports.
bool isSupportedPlatform();

} // namespace ksm
