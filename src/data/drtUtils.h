#pragma once
// Free routines every window calls: the query factory and statement runners
// on the shared connection, message and question boxes, single settings
// values with the crash-recovery flag, and text helpers.

#include "data/KsmSql.h"
#include "platform/KsmMessages.h"

#include <QColor>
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
int AskThreeButtons(const QString& caption, const QString& yesCaption, const QString& noCaption,
                    const QString& cancelCaption, const QString& text);
// AskThreeButtons under the program title.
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

// ---- windows ------------------------------------------------------------------
// The main window's handle in the window registry (0 until it is created):
// the target of the messages the other windows send to the main window.
extern ksm::WindowHandle MainWindowHandle;

// ---- constant tables --------------------------------------------------------
extern const QStringList AutoplayStateTexts;  // "Autoplay OFF", "Autoplay ON"
extern const QStringList MatchTypeNames;      // "Singles", "Pairs", "Team"
extern const QStringList MatchTypeLabels;     // "Singles:", "Pairs:", "Team:"
// Player categories by player type, triples as 6.
extern const QStringList PlayerTypeNames;
// Settings names of the five sound-file prefixes.
extern const QStringList SoundPrefixNames;
// Game types by value, cricket as 8; the second list names singles and pairs
// where the first says legs and sets.
extern const QStringList GameTypeNames;
extern const QStringList GameTypeMatchNames;
extern const QStringList BoolTexts;    // "FALSE", "TRUE"
extern const QStringList SideLetters;  // "N", "L", "R"
// Letter pairs (first side, second side): right/left with and without a
// comma, men/women twice, boys/girls.
extern const QString SideLetterPairs[5][2];
extern const QString SideLetterPairsShort[2][2];
// Suffix shown behind a name by player type 0..5.
extern const QStringList WomenSuffixes;
// List position 0..5 -> player filter of the player lists.
extern const int PlayerTypeOrder[6];
extern const int SideIndexPair[2];        // 0, 1
extern const int SideIndexSequence[4];    // 2, 1, 2, 1
// WHERE clauses of the statistics lists by list position (constant text,
// no values from outside).
extern const QStringList StatisticsFilters;

// ---- text helpers -----------------------------------------------------------
// Every "&" doubled, for captions where one "&" marks an accelerator.
QString DoubleAmpersands(const QString& s);
// "J.Smith"; only the last name when there is no first name.
QString AbbreviateFirstName(const QString& firstName, const QString& lastName);
// The text without the digits 0-9, trimmed.
QString RemoveDigits(const QString& s);
// A colour as stored by the old program (blue-green-red bytes; 0x80xxxxxx
// is a system colour, taken from the application palette).
QColor ColorFromTColor(quint32 color);
// "#RRGGBB" in upper-case hex.
QString ColorToHtml(const QColor& color);
// "Best of 5 legs." / "Best of 5 sets, 3 legs."; empty for no legs or negative sets.
QString BestOfText(int legs, int sets);
// Game types as stored: legs 0, sets 1, team 2, county 3, six nations 4,
// super league 5, celtic cup 6, premier league 7.
QString MatchFormatText(int gameType, int bestOfLegs, int bestOfSets, int playerType);
// The visit scores of one stored leg ("100;401;60;341;;;" -> "100;60;").
QString GridScoresText(const QString& gridText);
// The same scores as a list.
QStringList GridScoresList(const QString& gridText);
// The program's version, "major.minor.release.build".
QString FileVersionText();
