#pragma once
// The "Draw" page of the tournament window: the knock-out draw of the open
// tournament on its main sheet and, for draws of 64 places and more, its
// last five rounds again on "The Finals". The page holds both sheets and
// the draw-play owner, so every change of the draw while it is played goes
// through one door: the box menus, typed and clicked results, a scorer's
// result, moves, drops, the pool's adds, the random draw, boards, times and
// sessions. The window around it keeps the tournament list, the commands
// and the prints, and hands the page the tournament it opens
// (drtDraw_Knockout.cpp: the sheets and their rows; drtDraw_Play.cpp:
// playing the draw; drtDraw_Finals.cpp: the finals sheet).

#include "platform/KsmMessages.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QTabWidget;
class QToolButton;
class QWheelEvent;
class TDrawLabel;
class TDrawPlayOwner;
class TDrawSheet;
class TDrawSheetDbStore;
class TfrmTime;
class TKsmTournaments;
class TTournamentDbStore;
struct TNewTournamentValues;
struct TResultChange;
struct TDrawChange;

struct TClearedMatch;

class TKnockoutDrawPage : public QWidget {
    Q_OBJECT
  public:
    // `owner` gives the tournament window's handle: the boards-and-times
    // window sends its messages there, and the window hands them on.
    explicit TKnockoutDrawPage(std::function<ksm::WindowHandle()> owner, QWidget* parent = nullptr);
    ~TKnockoutDrawPage() override;

    // ---- what the window hands the page -----------------------------------------------
    // The window's load bar, filled while the page places stored rows.
    QProgressBar* LoadBar = nullptr;
    // The box menu's card item: the assignment card of one match; the team
    // sheets of a team-of-four match. The window prints both.
    std::function<void(const TDrawLabel& box)> OnMatchCards;
    std::function<void(const QString& title, const QString& boardText, int teamId1, int teamId2)>
        OnTeamSheets;
    // The box width of the draw-sheet settings; both sheets take it.
    void SetBoxWidth(int width);
    int BoxWidth() const { return m_boxWidth; }
    // The name formats of the draw-sheet settings (singles, pairs) onto the main sheet.
    void SetNameFormats(int singles, int pairs);

    // KM_DRAWRESULT, KM_SETBOARD / KM_SETTIME and KM_SETSESSIONS; true when handled.
    bool HandleMessage(ksm::WindowMessage& m);

    // ---- the tournament shown (drtDraw_Knockout.cpp) ------------------------------------
    // Window start: both sheets empty on the program's database, the finals hidden.
    void ClearSheets();
    // A stored tournament opened from the list: its formats and rows onto
    // the sheets, the finals filled for draws of 64 places and more.
    void OpenTournament(const TKsmTournaments& t);
    // A tournament just created (its byes' rows stored with it): the empty
    // draw shown with its byes.
    void ShowNewTournament(const TKsmTournaments& t, const TNewTournamentValues& v);
    // The edited title, description, sessions, start score and groups onto
    // the sheets, their formats read again.
    void TakeEditedTournament(const TNewTournamentValues& v);
    // No tournament: both sheets empty with their placeholder titles.
    void ShowNoTournament();
    void FitSheets();
    bool FinalsShown() const;
    void ShowFinalsTab(bool show);
    // The formats of tournament `tournamentId` into a sheet (the finals
    // sheet takes the main draw's last five rounds).
    void LoadTourFormat(int tournamentId, TDrawSheet& sheet, bool finals);
    // The stored Draw rows into a sheet, without advancing anyone.
    void LoadDraw(TDrawSheet& sheet);
    void LoadSinglesDraw(TDrawSheet& sheet);

    // ---- commands of the window's tool bar (drtDraw_Play.cpp) --------------------------
    // "Add": the player pool fills the main sheet.
    void OpenPool();
    // "Random": the random draw of the open tournament.
    void RandomDraw();
    void ClearDraw();
    void ReloadDraw();
    // "Set time and board": a new "Set board and time" window for the main sheet.
    TfrmTime* OpenBoardTimes();
    void SearchPlayer();
    void ScrollToGroup(int group);

    // ---- playing the draw (drtDraw_Play.cpp) ------------------------------------------
    void drSheetClickedPlayer(TDrawLabel& sender, int playerId);
    // A new scoring window for match `matchNum`, logged; its id stored in
    // the match's rows and box. Returns the match id.
    int StartMatch(int matchNum, int playerId1, int playerId2, int bestOfLegs, int bestOfSets, int playertype,
                   int matchtype);
    void drSheetClickedResult(TDrawLabel& sender, int result, int playerId);
    void drFinalsClickedResult(TDrawLabel& sender, int result, int playerId);
    void drSheetClickBoard(TDrawLabel& sender);
    // An entry placed on one side of a box of the main sheet: its Draw row.
    void drSheetDroppedMatch(int index, int matchId, const QString& matchText);
    void drSheetDroppedEntry(bool fromPool, int index, bool side1, int entryId, int extra);
    void NumberGroups(TDrawType drawType, TDrawSheet& sheet);
    void NumberMainDrawGroups();
    void DrawResultMessage(int matchId, int left, int right);
    // A committed change of a draw: when it is the one shown and another
    // owner made it (another window, a scorer's result, the match log, an
    // import), both sheets show what is stored.
    void DrawChanged(const TDrawChange& change);
    // Both sheets filled again from the stored rows.
    void ShowStoredDraw();
    // The boxes a change named read again from the store and shown; the
    // rest of the sheet stays as it is.
    void ShowStoredBoxes(const std::vector<int>& boxes);
    // Whether a change of these main boxes (none named: any box) reaches
    // the matches the finals sheet shows.
    bool TouchesFinals(const std::vector<int>& boxes) const;
    void SetBoardsOrTimes(int first, int last, const QString& text, bool times);
    void SetSessionsMessage(int sessions);

    // ---- the finals sheet (drtDraw_Finals.cpp) ----------------------------------------
    void LoadFinals(TDrawSheet& main, TDrawSheet& finals);
    // The box of `sheet` holding the same two entries as `box`; -1 for none.
    static int FindMatchIndex(const TDrawSheet& sheet, const TDrawLabel& box);
    int FindMatchOfPlayers(int playerId1, int playerId2, int tournamentId);
    // Whether an open scoring window plays match `matchId`.
    static bool MatchWindowOpen(int matchId);
    // The boxes of `changed` whose match is being scored in an open window.
    static std::vector<TClearedMatch> ScoredNow(const std::vector<TClearedMatch>& changed);
    void drFinalsClickBoard(TDrawLabel& sender);
    void drFinalsClickedPlayer(TDrawLabel& sender, int playerId);

    // ---- controls ------------------------------------------------------------------
    QTabWidget* pgDraw = nullptr;
    QWidget* tbDrawM = nullptr;
    QWidget* tbFinals = nullptr;
    TDrawSheet* drSheet = nullptr;
    TDrawSheet* drFinals = nullptr;
    QToolButton* cmdListView = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void CreateControls();
    // The tournament window around the page and its area (none while the page stands alone).
    QMdiSubWindow* Frame() const;
    QMdiArea* Area() const;
    // The load bar empty and still (not the busy animation of an empty range).
    void ResetLoadProgress();
    // The box widths of both sheets by match type and the box width setting.
    void ApplyBoxWidths();
    // The wheel over the main sheet scrolls it a line per wheel line.
    bool SheetWheel(QWheelEvent* e);
    // The main sheet's tournament settings from a stored or new tournament.
    void TakeTournament(const TKsmTournaments& t, int startfrom);
    // The finals sheet as the last five rounds of the main draw.
    void PrepareFinals(const QString& name);
    // The main sheet again as the stored rows give it.
    void ReloadMainSheet();
    // The title (or description) asked for and stored; shown once stored.
    void RenameTournament(bool title);
    void PlaceRows(TDrawSheet& sheet, bool singles);
    // The writes of a result click in one transaction; a failure is shown
    // and the sheets reloaded.
    bool StoreResultWhole(const QString& notSaved, const std::function<void()>& change);
    // A result typed for main box `index`, stored whole with what it voids
    // (PlanResult): when later matches are cleared the user is asked first.
    // False when that question was cancelled; nothing changed then.
    bool StoreTypedResult(int index, int legs1, int legs2, TResultChange& change);
    int MainIndexOfFinals(int finalsIndex) const;
    // The refusals and the restart question of "Start the match" on a box.
    bool MayStartMatch(const TDrawLabel& box, int mainIndex);
    // "Move player to next match" on main box `index`: on a decided box a
    // correction of its result after one question (later matches may have
    // changed), else the plain move. mdNone: cancelled or refused by the
    // store, and the sheets show what is stored.
    enum TMoveDone { mdNone, mdMoved, mdCorrected };
    TMoveDone MoveOnFromMainBox(int index, int entryId);
    // "Remove player from draw" on the upper or lower side of main box
    // `index`: planned on the stored draw, asked first when it takes a
    // result, a match or a later match, then stored as one unit.
    void RemoveFromMainBox(int index, bool upper);
    // The main sheet's title, formats and kinds into the tournament row.
    void SaveTournament();

    std::function<ksm::WindowHandle()> m_owner;
    std::unique_ptr<TTournamentDbStore> m_records;
    std::shared_ptr<TDrawSheetDbStore> m_drawStore;
    // Every write to the main draw's rows while it is played.
    std::unique_ptr<TDrawPlayOwner> m_play;
    int m_boxWidth = 0;
    int m_singlesName = 0, m_pairsName = 0;
};
