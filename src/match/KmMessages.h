#pragma once
// The private messages between the program's windows, numbered from WM_USER.
// This is the one table of their numbers; the parameters are noted beside
// each ("hi"/"lo": the high and low 16 bits, see ksm::MakeLParam). A window
// that gets a number it has no handler for ignores it. $040D carries three
// meanings; each window only ever receives the one it handles.

#include "platform/KsmMessages.h"

// LParam: a visit score from a computer opponent, to its score grid.
constexpr int KM_ENTERSCORE = ksm::WM_USER + 10;          // $040A
// Scoring window closed / opened, to the main window.
constexpr int KM_MATCHCLOSED = ksm::WM_USER + 11;         // $040B
constexpr int KM_MATCHOPENED = ksm::WM_USER + 12;         // $040C
// LParam: 0 normal, 1 minimized, 2 maximized; to the main window.
constexpr int KM_SETWINDOWSTATE = ksm::WM_USER + 13;      // $040D
// WParam: the sender's window handle, LParam: a round-robin id; to the tournament window.
constexpr int KM_CHECKROUNDROBIN = ksm::WM_USER + 13;     // $040D
// From the tournament window to a round-robin order of play: close.
constexpr int KM_CLOSEROUNDROBIN = ksm::WM_USER + 13;     // $040D
// WParam: 1 while a template opponent is chosen; LParam: its menu index.
constexpr int KM_AUTOPLAYSTATE = ksm::WM_USER + 14;       // $040E
// To every scoring window (Tag 1): rebuild the template menu.
constexpr int KM_RELOADTEMPLATES = ksm::WM_USER + 15;     // $040F
// LParam: 0 left, 1 right; 2 or 3 step back into the previous leg.
constexpr int KM_UNDO = ksm::WM_USER + 17;                // $0411
// LParam: 1 undo possible, 0 not; to the main window.
constexpr int KM_UNDOAVAILABLE = ksm::WM_USER + 18;       // $0412
// Register lists changed, to the window that opened the register.
constexpr int KM_PLAYERSCHANGED = ksm::WM_USER + 19;      // $0413
constexpr int KM_PAIRSCHANGED = ksm::WM_USER + 20;        // $0414
constexpr int KM_TEAMSCHANGED = ksm::WM_USER + 21;        // $0415
constexpr int KM_COUNTYTEAMSCHANGED = ksm::WM_USER + 22;  // $0416
// WParam: match id; LParam: hi left side's legs (sets) won, lo right side's.
constexpr int KM_DRAWRESULT = ksm::WM_USER + 24;          // $0418
// WParam: template id; LParam: its index in the template menu.
constexpr int KM_USETEMPLATE = ksm::WM_USER + 25;         // $0419
constexpr int KM_SIXNATIONSCHANGED = ksm::WM_USER + 26;   // $041A
// WParam: lo first, hi last match number; the payload carries the board text.
constexpr int KM_SETBOARD = ksm::WM_USER + 27;            // $041B
// As KM_SETBOARD; the payload carries the start-time text.
constexpr int KM_SETTIME = ksm::WM_USER + 28;             // $041C
constexpr int KM_STARTREPLAY = ksm::WM_USER + 29;         // $041D
// LParam: 1 board freed, 2 show, 3 close, 4 toggle averages, 5 toggle darts.
constexpr int KM_FLOATCOMMAND = ksm::WM_USER + 30;        // $041E
constexpr int KM_CELTICCUPCHANGED = ksm::WM_USER + 31;    // $041F
constexpr int KM_SUPERLEAGUECHANGED = ksm::WM_USER + 32;  // $0420
// LParam: player id.
constexpr int KM_ADDTOROUNDROBIN = ksm::WM_USER + 33;     // $0421
constexpr int KM_ADDTOPENTATHLON = ksm::WM_USER + 34;     // $0422
// LParam: the number of sessions; from the boards-and-times window to its
// tournament window, which stores the sessions of the open tournament.
constexpr int KM_SETSESSIONS = ksm::WM_USER + 35;         // $0423
constexpr int KM_TRIPLESCHANGED = ksm::WM_USER + 36;      // $0424
// LParam: round-robin id.
constexpr int KM_REFRESHROUNDROBIN = ksm::WM_USER + 37;   // $0425
// To the open "Setup match" wizard: open the player register.
constexpr int KM_ADDPLAYERS = ksm::WM_USER + 38;          // $0426
// WParam: what to do (0 lay out with LParam as mode, 1..8 see the board).
constexpr int KM_FLOATLAYOUT = ksm::WM_USER + 39;         // $0427
// WParam: match id.
constexpr int KM_ROUNDROBINRESULT = ksm::WM_USER + 40;    // $0428
// LParam: 1 right side to throw, else left.
constexpr int KM_SETSIDE = ksm::WM_USER + 41;             // $0429
// LParam: not 0 checks the tie-break menu item.
constexpr int KM_TIEBREAKCHECK = ksm::WM_USER + 42;       // $042A
// LParam: 1 show the averages.
constexpr int KM_SHOWAVERAGES = ksm::WM_USER + 43;        // $042B
constexpr int KM_COUNTYCOUNTERS = ksm::WM_USER + 44;      // $042C
constexpr int KM_RECOLOR = ksm::WM_USER + 45;             // $042D
// LParam: the id of a tournament just deleted; to every tournament window,
// whose lists follow and which lets go of it when it shows it.
constexpr int KM_TOURNAMENTDELETED = ksm::WM_USER + 46;   // $042E
// LParam: darts used at the checkout (1..3; 4 = cancel), to the grid that
// shows the "Number of darts" question.
constexpr int KM_DARTSCHOICE = ksm::WM_USER + 100;        // $0464

// Tags and addresses by which windows are found.
constexpr int KM_TAG_X01 = 1;         // X01 scoring windows
constexpr int KM_TAG_SCORER = 2;      // test scorer and cricket scorer
constexpr int KM_TAG_DOWNLOAD = 499;  // the database download window
inline QString KmWizardCaption() { return QStringLiteral("Setup match"); }
inline QString KmFloatCaption() { return QStringLiteral("FLOATWIN"); }
