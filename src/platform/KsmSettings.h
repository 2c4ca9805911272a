#pragma once
// Settings kept as text values in sections, in an INI file per organisation
// (organisation "Ksm" for the program's settings, "Deror" for the recent
// list). Section and value names are compared without regard to case. Qt
// honours XDG_CONFIG_HOME, which tests set to a temp folder.
//
// A change replaces the file whole or not at all: one that cannot be written
// whole (a full disk) keeps the file as it was, answers false and tells the
// user once in a box, until a change is stored again. A file the user made
// read-only (or another user's) is read and never replaced. A value of the file
// that Qt does not write back as it reads it (a file damaged or edited by
// hand) is dropped at the next change, named in one line: the rest of the
// file is kept and changes are stored again.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSettings;

namespace ksm {

// The INI file of an organisation: $XDG_CONFIG_HOME/<org>/<org>.ini.
QString SettingsFilePath(const QString& organisation);

class SettingsFile {
public:
    explicit SettingsFile(const QString& organisation = QStringLiteral("Ksm"));
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    bool contains(const QString& section, const QString& ident) const;
    // The stored text, or `def` when the value does not exist.
    QString readString(const QString& section, const QString& ident, const QString& def = {}) const;
    // Decimal text ("$" or "0x" for hex); `def` when missing or not a number.
    int readInteger(const QString& section, const QString& ident, int def) const;
    // "1"/"0": read as an integer with default 1 or 0; any other number is true.
    bool readBool(const QString& section, const QString& ident, bool def) const;

    // False when the change could not be stored (the file stays as it was).
    bool writeString(const QString& section, const QString& ident, const QString& value);
    bool writeInteger(const QString& section, const QString& ident, int value);
    bool writeBool(const QString& section, const QString& ident, bool value);

    // Integers kept at the root of the file, outside every section (QSettings'
    // general group), compared without case like the rest. A window keeps
    // its own position there.
    bool containsRoot(const QString& ident) const;
    int readRootInteger(const QString& ident, int def) const;
    bool writeRootInteger(const QString& ident, int value);

    QStringList sections() const;
    QStringList idents(const QString& section) const;
    bool remove(const QString& section, const QString& ident);
    bool removeSection(const QString& section);
    void sync();
    QString fileName() const;

    // How many changes of this run could not be stored: a caller that stores
    // through layers that answer nothing (the typed keys) compares it before
    // and after.
    static int refusedChanges();
    // A new change a person makes (a tick in Options): should it be refused,
    // its box is shown even when an earlier refusal's was (the box stays one
    // for all the values of that one change).
    static void beginChange();

private:
    QString actualSection(const QString& section) const;
    QString actualKey(const QString& section, const QString& ident) const;
    QString actualRootKey(const QString& ident) const;
    bool store(const std::function<void(QSettings&)>& change);
    QString m_path;  // the settings file (m_s may read a mended copy of it)
    std::unique_ptr<QSettings> m_s;
};

// Reads a whole text as an integer: an optional sign, then decimal digits, or
// "$"/"0x" followed by hex digits. Anything else, a blank included, fails
// and leaves `out` alone, so the caller keeps its default.
bool parseWholeInt(const QString& text, int& out);

} // namespace ksm
