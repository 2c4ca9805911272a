/*
 * Reads and writes single settings through three functions whose first argument chooses the
 * direction. The Read and Write functions are thin wrappers that fix that argument. Each call
 * makes its own SettingsFile, so no state is kept here between calls. The recovery flag goes
 * through its own setting object instead of a section and name.
 */
#include "data/base/drtUtils_Settings.h"

#include "platform/KsmSettings.h"
#include "settings/keys/ProgramSettings.h"

// ---- settings ---------------------------------------------------------------

int RegInt(bool read, const QString& section, const QString& ident, int value) {
    ksm::SettingsFile s;
    // When reading, value is the default handed to the file; when writing, it is what gets stored
    // and returned.
    if (read) return s.readInteger(section, ident, value);
    s.writeInteger(section, ident, value);
    return value;
}

bool RegBool(bool read, const QString& section, const QString& ident, bool value) {
    ksm::SettingsFile s;
    if (read) return s.readBool(section, ident, value);
    s.writeBool(section, ident, value);
    return value;
}

QString RegString(bool read, const QString& section, const QString& ident, QString& out, const QString& value) {
    out = value;
    ksm::SettingsFile s;
    if (read) out = s.readString(section, ident, value);
    else s.writeString(section, ident, value);
    return out;
}

// The default is -1, so a stored -1 looks the same as a missing value.
int ReadRegInt(const QString& section, const QString& ident) { return RegInt(true, section, ident, -1); }
void WriteRegInt(const QString& section, const QString& ident, int value) { RegInt(false, section, ident, value); }
bool ReadRegBool(const QString& section, const QString& ident, bool def) { return RegBool(true, section, ident, def); }
void WriteRegBool(const QString& section, const QString& ident, bool value) { RegBool(false, section, ident, value); }
void ReadRegString(const QString& section, const QString& ident, QString& out) {
    RegString(true, section, ident, out, QString());
}
void WriteRegString(const QString& section, const QString& ident, const QString& value) {
    // RegString() needs a variable to fill even when writing; its content is not used.
    QString dummy;
    RegString(false, section, ident, dummy, value);
}

bool SetRecoveryFlag(bool value) {
    ksm::setting::Recovery.write(value);
    return value;
}
bool GetRecoveryFlag() { return ksm::setting::Recovery.read(); }
