#pragma once
// The rules of a most-recently-used file list, without any menu: the order
// (top entry first), the limit, the check that an entry still exists, and the
// stored form in a settings file (values "File0", "Name0", "File1", ... in
// one section). The recent-file menu shows what this list holds.

#include <QString>
#include <QStringList>

namespace ksm {

class SettingsFile;

class RecentFileList {
public:
    static constexpr int kDefaultMaxItems = 6;

    // Entries are folders instead of files.
    bool directories = false;
    // Names are stored beside the paths (and must be present to read an entry).
    bool useNames = true;

    const QStringList& paths() const { return m_paths; }
    int count() const { return int(m_paths.size()); }
    int maxItems() const { return m_maxItems; }

    // Keeps at most n entries, dropping from the bottom; n <= 0 is ignored.
    void setMaxItems(int n);
    // Puts `path` at the top; a path already listed (compared exactly, case
    // included) moves there without a duplicate; a full list drops its bottom
    // entry. False, with nothing changed, for an empty or missing path.
    bool add(const QString& path);
    void clear() { m_paths.clear(); }

    // The caption of an entry: the name without its folder.
    static QString caption(const QString& path);

    // Reads the stored entries of `section` up to the first gap and adds them
    // bottom first, so the stored order survives and missing files drop out.
    void load(const SettingsFile& store, const QString& section);
    // Writes the entries, then removes the stale values that follow them.
    // An empty list writes nothing, so an earlier run's values stay.
    void save(SettingsFile& store, const QString& section) const;

private:
    bool exists(const QString& path) const;
    QStringList m_paths;
    int m_maxItems = kDefaultMaxItems;
};

} // namespace ksm
