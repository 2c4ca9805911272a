#pragma once
// The rules of the routines that open the windows the main window's menus,
// the download window and the lists open most often: what each launcher
// passes to its window. The launchers themselves join these rules as their
// windows land; until then a rule is all there is to call.

#include <QSize>
#include <QString>

// ---- player register --------------------------------------------------------
struct TRegisterLaunch {
    int playerType = 0;  // passed on as given (the register counts a negative one as 0)
    int listKind = 0;    // -1 becomes 0
};
// Resets a negative program-wide CurrentPlayerType to 0 and gives what the
// register's Setup receives.
TRegisterLaunch PrepareRegisterLaunch(int playerType, int listKind);

// ---- saved-match viewer -------------------------------------------------------
// The match the viewer loads for `idText`: its whole number when the text
// compares greater than "0" as text (so "00" or "-5" load nothing), 0 for
// none. A text above "0" that is no number gives 0 too.
int ViewerMatchToLoad(const QString& idText);

// ---- match details ------------------------------------------------------------
// Window size of layout kind 0..3 (singles, pairs, team, Six Nations); any
// other kind keeps the window's own size (an invalid QSize).
QSize MatchDetailsSize(int layout);
// The count label's text: every "&" doubled so none becomes a mnemonic.
QString MatchDetailsCaption(const QString& caption);

// ---- legs and outshots ----------------------------------------------------------
// The start score the Legs and Outshots items pass: the active X01 window's
// left-grid start score when a match is open and an X01 window is active,
// else 501.
int LegsWindowStartScore(int openMatchCount, bool x01Active, int activeGameFormat);
// The kind selector after filling: 1 unless the value title is "Darts".
int LegsWindowKind(int kind, const QString& valueTitle);

// ---- match resume print -----------------------------------------------------------
struct TResumeReportTexts {
    QString title;     // the report's title
    QString jobTitle;  // the print job's name
    QString footer;    // the program's title text
};
// Title as the report title; Title without every " vs ", " ", "&", "\" and
// "/" as the job name; the program title as the footer.
TResumeReportTexts ResumeReportTexts(const QString& title);
