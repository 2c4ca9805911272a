/*
 * Keeps paths in most-recent-first order and carries them between memory and one settings section.
 * Entries come in through add(), also when load() reads them back, so the check on disk, the
 * duplicate rule and the limit hold for stored entries as well. save() numbers the entries from 0
 * without a gap, which is how load() finds the end.
 */
#include "data/base/HistoryList_Rules.h"

#include "platform/KsmSettings.h"

#include <QFileInfo>

namespace ksm {

namespace {
const QString kFile = QStringLiteral("File");
const QString kName = QStringLiteral("Name");
} // namespace

void RecentFileList::setMaxItems(int n) {
    if (n <= 0) return;
    m_maxItems = n;
    while (m_paths.size() > n) m_paths.removeLast();
}

bool RecentFileList::exists(const QString& path) const {
    const QFileInfo fi(path);
    return directories ? fi.isDir() : (fi.exists() && !fi.isDir());
}

bool RecentFileList::add(const QString& path) {
    if (path.isEmpty() || !exists(path)) return false;
    const qsizetype at = m_paths.indexOf(path, 0);  // case-sensitive
    if (at >= 0) m_paths.removeAt(at);
    else if (m_paths.size() >= m_maxItems) m_paths.removeLast();
    m_paths.prepend(path);
    return true;
}

QString RecentFileList::caption(const QString& path) {
    return QFileInfo(path).fileName();
}

void RecentFileList::load(const SettingsFile& store, const QString& section) {
    QStringList stored;
    for (int n = 0;; ++n) {
        const QString file = kFile + QString::number(n);
        if (!store.contains(section, file)) break;
        if (useNames && !store.contains(section, kName + QString::number(n))) break;
        stored << store.readString(section, file);
    }
    // add() prepends, so the stored A, B, C go in as C, B, A and stand as A, B, C again. With 8
    // stored and a limit of 6, the last two, added first, are the ones pushed out.
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) add(*it);
}

void RecentFileList::save(SettingsFile& store, const QString& section) const {
    if (m_paths.isEmpty()) return;
    for (int i = 0; i < m_paths.size(); ++i) {
        store.writeString(section, kFile + QString::number(i), m_paths[i]);
        if (useNames) store.writeString(section, kName + QString::number(i), caption(m_paths[i]));
    }
    // The store does not report a failed removal: stop at the first gap.
    for (int k = int(m_paths.size()); store.contains(section, kFile + QString::number(k)); ++k) {
        store.remove(section, kFile + QString::number(k));
        store.remove(section, kName + QString::number(k));
    }
    store.sync();
}

} // namespace ksm
