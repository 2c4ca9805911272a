/*
 * Wraps the shared database connection, the prompter and the settings file in short free
 * functions. Queries and statements run on SharedDb(), and the question boxes translate button
 * indexes into mr... results. RegInt, RegBool and RegString each serve both directions through
 * their read flag; the Read... and Write... functions and the recovery flag are thin calls to
 * them. Each of those three opens its own SettingsFile for the single value it handles.
 */
#include "data/drtUtils.h"

#include "platform/KsmPaths.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmSettings.h"

const QString ProgramTitle = QStringLiteral("Kestrum v.2.7 - www.kestrum.example");
int CurrentPlayerType = 0;

QString ProgramDir() { return ksm::programDir(); }
QString SoundDir() { return ProgramDir() + QStringLiteral("ksmsound"); }
QString LanguageFile() { return ProgramDir() + QStringLiteral("language.ini"); }

// ---- database ---------------------------------------------------------------

std::unique_ptr<KsmQuery> NewQuery() { return std::make_unique<KsmQuery>(SharedDb()); }

void ExecuteSql(const QString& sql, std::initializer_list<QVariant> values) { ExecSql(SharedDb(), sql, values); }

// The caller owns the returned query, which has already been run.
std::unique_ptr<KsmQuery> OpenRecordset(const QString& sql, std::initializer_list<QVariant> values) {
    auto q = NewQuery();
    q->run(sql, values);
    return q;
}

// Doubles each single quote for use inside a quoted SQL literal: "O'Neil" becomes "O''Neil". It
// does not add the surrounding quotes.
QString EscapeQuotes(const QString& s) {
    QString r = s;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return r;
}

// ---- boxes ------------------------------------------------------------------

void ShowError(const QString& text) {
    ksm::prompter().message(ksm::BoxIcon::Error, QString(), text, {QStringLiteral("OK")}, 0, 0);
}

void ShowInfo(const QString& text) {
    ksm::prompter().message(ksm::BoxIcon::Information, QString(), text, {QStringLiteral("OK")}, 0, 0);
}

void ShowMessage(const QString& text) {
    ksm::prompter().message(ksm::BoxIcon::None, QString(), text, {QStringLiteral("OK")}, 0, 0);
}

int AskYesNo(const QString& yesCaption, const QString& noCaption, const QString& text, bool noIsDefault) {
    // The last two arguments are the default button and the result of a closed box. A closed box
    // gives 1 or -1, and since only 0 means yes, both end as mrNo.
    const int b = ksm::prompter().message(ksm::BoxIcon::Question, ProgramTitle, text, {yesCaption, noCaption},
                                          noIsDefault ? 1 : 0, noIsDefault ? 1 : -1);
    return b == 0 ? mrYes : mrNo;
}

int AskThreeButtons(const QString& caption, const QString& yesCaption, const QString& noCaption,
                    const QString& cancelCaption, const QString& text) {
    // The first button is the default; index 2, also given for a closed box, falls through to
    // mrCancel.
    const int b = ksm::prompter().message(ksm::BoxIcon::Question, caption, text,
                                          {yesCaption, noCaption, cancelCaption}, 0, 2);
    if (b == 0) return mrYes;
    if (b == 1) return mrNo;
    return mrCancel;
}

int AskYesNoCancel(const QString& yesCaption, const QString& noCaption, const QString& cancelCaption,
                   const QString& text) {
    return AskThreeButtons(ProgramTitle, yesCaption, noCaption, cancelCaption, text);
}

// ---- settings ---------------------------------------------------------------

int RegInt(bool read, const QString& section, const QString& ident, int value) {
    ksm::SettingsFile s;
    // When reading, value is the fallback for a missing entry; when writing, it is what gets
    // stored and returned.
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
    // Assigned before the settings are touched, so after a write out holds the stored value too.
    out = value;
    ksm::SettingsFile s;
    if (read) out = s.readString(section, ident, value);
    else s.writeString(section, ident, value);
    return out;
}

// A missing entry reads as -1, so a stored -1 cannot be told apart from no entry.
int ReadRegInt(const QString& section, const QString& ident) { return RegInt(true, section, ident, -1); }
void WriteRegInt(const QString& section, const QString& ident, int value) { RegInt(false, section, ident, value); }
bool ReadRegBool(const QString& section, const QString& ident, bool def) { return RegBool(true, section, ident, def); }
void WriteRegBool(const QString& section, const QString& ident, bool value) { RegBool(false, section, ident, value); }
void ReadRegString(const QString& section, const QString& ident, QString& out) {
    // A missing entry leaves out empty, whatever it held before the call.
    RegString(true, section, ident, out, QString());
}
void WriteRegString(const QString& section, const QString& ident, const QString& value) {
    QString dummy;
    RegString(false, section, ident, dummy, value);
}

bool SetRecoveryFlag(bool value) { return RegBool(false, QStringLiteral("Recover"), QStringLiteral("Recovery"), value); }
// Without a stored entry the flag counts as not set.
bool GetRecoveryFlag() { return RegBool(true, QStringLiteral("Recover"), QStringLiteral("Recovery"), false); }
