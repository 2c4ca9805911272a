#pragma once
// Free routines every window calls: the query factory and statement runners
// on the shared connection, message and question boxes, single settings
// values with the crash-recovery flag, and text helpers.

#include "data/KsmSql.h"

#include <QString>
#include <QStringList>
#include <memory>

// ---- modal results ----------------------------------------------------------
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// ---- unit variables ---------------------------------------------------------
// The program folder with a trailing separator (see ksm::programDir()).
QString ProgramDir();
QString SoundDir();  // ProgramDir() + "ksmsound"
QString LanguageFile();
extern const QString ProgramTitle;
extern int CurrentPlayerType;

// ---- database access on the shared connection --------------------------------
std::unique_ptr<KsmQuery> NewQuery();
void ExecuteSql(const QString& sql, std::initializer_list<QVariant> values = {});
// Runs a statement that returns rows and hands back the open query.
std::unique_ptr<KsmQuery> OpenRecordset(const QString& sql, std::initializer_list<QVariant> values = {});
QString EscapeQuotes(const QString& s);

// ---- message and question boxes ---------------------------------------------
void ShowError(const QString& text);
void ShowInfo(const QString& text);
// A plain message box (no icon) with an OK button.
void ShowMessage(const QString& text);
// mrYes for the first button; mrNo for the second and for a closed box.
int AskYesNo(const QString& yesCaption, const QString& noCaption, const QString& text, bool noIsDefault = false);
// mrYes, mrNo or mrCancel (a closed box counts as Cancel).
int AskYesNoCancel(const QString& yesCaption, const QString& noCaption, const QString& cancelCaption,
                   const QString& text);

// ---- settings values (section = registry subkey under Software\Ksm) ---------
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
