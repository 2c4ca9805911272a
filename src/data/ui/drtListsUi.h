#pragma once
// The list queries put into widgets: list and combo boxes filled with
// players, pairs, teams, team entries, leagues and pentathlons (each item's
// data, Qt::UserRole, is its object: an id, or a TKsmPlayerSmall), the
// status counts, the attendance fields, and the team name dialog in its
// three uses.

#include "data/objects/drtLists.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QWidget;
class THLabel;
class TNumEdit;
class TTeam;

// ---- items in widgets -----------------------------------------------------------------

// Replaces the items (object as item data).
void SetListItems(QListWidget* list, const KsmItems& items);
void SetListItems(QListWidget* list, const KsmSmallPlayerItems& items);
void SetListItems(QComboBox* combo, const KsmItems& items);
// The id an item carries: its integer object, or the FId of its TKsmPlayerSmall.
int ItemObjectId(const QVariant& data);

// Clears the items; their objects go with them.
void ClearComboBox(QComboBox* combo);
// Clears the lines and frees their objects.
void FreeListObjects(KsmPlayerItems& items);
// Every object set to nothing (0); the lines stay.
void DetachListObjects(KsmItems& items);

// ---- players, pairs and teams -------------------------------------------------------

void FillPlayersByTeam(QListWidget* list, int teamId);
void FillPlayersOfType(QListWidget* list, int playerType, const QString& teamFilter);
// With type objects each item carries a TKsmPlayerSmall, else the player id.
void FillPlayerPool(QListWidget* list, int playerType, bool withTypeObjects, const QString& teamFilter);
void FillPairsList(bool fullNames, QListWidget* list, int playerType);
// The leagues; selects the item index.
void FillLeagues(QComboBox* combo, int itemIndex);
// "Teams-Country", "BICC County", "Super League"; selects the item index.
void FillTeamFilterNames(QComboBox* combo, int itemIndex);
// The team names of the kind with the select line, the first line selected;
// the combo's Tag becomes 0, the kind is kept as Settings\TeamTypeIndex and
// the search edit (when given) is emptied.
void SelectTeamType(QComboBox* combo, int teamKind, QLineEdit* searchEdit);
// "%d players" into the status bar's panel 0 and "%d teams" into panel 1,
// each from the number of items of its list when that is given.
void ShowListCounts(QStatusBar* statusBar, const QWidget* players, const QWidget* teams);
// The label of panel `index` of a status bar (made when missing).
QLabel* StatusPanel(QStatusBar* statusBar, int index);
// True, after "Sorry, this player is already in use !" (over the parent
// window), when another control "txtPlayer1".."txtPlayer<count>" of the
// form carries the player id. Without a form the control's window is
// searched (a form shown inside the main window names its own).
bool IsPlayerTaken(QWidget* control, int playerId, int count, ksm::WindowHandle parentWnd,
                   QWidget* form = nullptr);
// "Sorry, this player is already in use !" over the parent window.
void ShowPlayerInUse(ksm::WindowHandle parentWnd);
// Each label shows its team's county sets when both teams are given.
void ShowCountyTotals(QLabel* labelLeft, QLabel* labelRight, const TKsmTeamData* teamLeft,
                      const TKsmTeamData* teamRight);
// The same into the captions of header labels (the scoring window's counters).
void ShowCountyTotals(THLabel* labelLeft, THLabel* labelRight, const TKsmTeamData* teamLeft,
                      const TKsmTeamData* teamRight);

// ---- dialog parts ---------------------------------------------------------------------

// Enter in the edit moves the focus to the next control and goes no further
// (no button of the dialog answers it).
void MoveFocusOnEnter(QWidget* edit);
// Buttons that never answer Enter.
void NoDefaultButtons(std::initializer_list<QPushButton*> buttons);
// The status bar of a small dialog: one simple panel, no size grip.
QStatusBar* NewDialogStatusBar(QWidget* dialog);

// ---- pentathlons and attendance ----------------------------------------------------------

// For a combo box or a list box (any other control is left alone).
void FillPentathlonList(QWidget* control, bool addSelectLine);
// Modes 0 and 2 load the attendance into the object when one is given, else
// into the edits and the memo; any other mode saves the edits and the memo.
// Loading from an empty table changes nothing.
void LoadOrSaveAttendance(QPlainTextEdit* memo, TNumEdit* editDay1, TNumEdit* editDay2, int mode,
                          TKsmAttendance* attendance);
