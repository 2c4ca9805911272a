#pragma once
// Making written files survive a crash of the system.
#include <QString>

namespace ksm {

// Flushes a file, or a folder's entries (after a rename in it), to the disk.
// False when it could not be opened or flushed.
bool SyncToDisk(const QString& path);

} // namespace ksm
