#pragma once
// Single settings values (section = a group of the settings file) and the
// crash-recovery flag.

#include <QString>

// ---- settings values (section = a group of Ksm.ini) ---------------------------
int RegInt(bool read, const QString& section, const QString& ident, int value);
bool RegBool(bool read, const QString& section, const QString& ident, bool value);
QString RegString(bool read, const QString& section, const QString& ident, QString& out, const QString& value);
int ReadRegInt(const QString& section, const QString& ident);
void WriteRegInt(const QString& section, const QString& ident, int value);
bool ReadRegBool(const QString& section, const QString& ident, bool def);
void WriteRegBool(const QString& section, const QString& ident, bool value);
void ReadRegString(const QString& section, const QString& ident, QString& out);
void WriteRegString(const QString& section, const QString& ident, const QString& value);
bool SetRecoveryFlag(bool value);
bool GetRecoveryFlag();
