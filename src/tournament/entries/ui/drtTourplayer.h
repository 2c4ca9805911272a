#pragma once
// "Drag and drop player to tournament": the player pool. It lists the
// entries (players, pairs, teams of four, triples) that can still go into a
// knock-out draw, a round robin or a pentathlon; an entry is dragged onto
// its target, double-clicked into the next free place, or the pool adds all
// entries in a random order ("Add to draw"). The pool knows none of the
// targets' rules: it hands an entry to the draw sheet or sends it to the
// tournament window (KM_ADDTOROUNDROBIN, KM_ADDTOPENTATHLON), and takes it
// out of its list.
//
// One pool exists for the whole program, a tool window that stays on top:
// opening one closes the open one first, and a tournament window closes it
// when it opens a tournament or goes (CloseTournamentPool).

#include "platform/KsmMessages.h"
#include "tournament/knockout/DrawChangeNotice.h"
#include "tournament/entries/store/drtTourplayer_Lists.h"

#include <QListView>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TDrawPlayOwner;
class TDrawBracket;

class TPoolLines;

// The pool's list: its entries are dragged as pool-entry payloads. Its lines
// are the entries as read, kept by a model of its own: a national
// register's pool is filled at once, not one item object (and its insert
// signals) per line.
class TPoolList : public QListView {
    Q_OBJECT
public:
    explicit TPoolList(QWidget* parent = nullptr);
    int Tag = 0;  // the player type of a draw; 5 in a pentathlon pool
    int count() const;
    // The entry of a row (nullptr outside the list).
    const TPoolEntry* Entry(int row) const;
    int currentRow() const;
    // The lines `entries`, after `first` when it is given.
    void SetLines(QList<TPoolEntry> entries, const std::optional<TPoolEntry>& first = std::nullopt);
    void InsertFirst(const TPoolEntry& entry);
    void RemoveRow(int row);
    // Takes out the rows at once; the current line and the view stay where they were.
    void RemoveRows(QList<int> rows);
    // The payload of an entry row (nullptr outside the list); the caller owns it.
    QMimeData* EntryMimeData(int row) const;
    // Every line is as wide as the widest one needs (the list's items are of
    // one size, so it stays quick with 100,000 lines): measured again after
    // the list is filled, so no line is cut and a sideways scroll bar shows
    // what the pool's width does not.
    void MeasureLines();
    int WidestLine() const { return m_widest; }

signals:
    // A drag of `row` ended; `dropped` when a target took the drop.
    void DragEnded(int row, bool dropped);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void SetWidest(qreal widest);
    TPoolLines* m_lines;
    int m_widest = 0;
};

class TfrmTourplayers : public QWidget {
    Q_OBJECT
public:
    static constexpr int EntryIdRole = Qt::UserRole;
    static constexpr int PlayerTypeRole = Qt::UserRole + 1;

    explicit TfrmTourplayers(QWidget* parent = nullptr);
    ~TfrmTourplayers() override;

    // ---- set by the caller before LoadPool ------------------------------------------
    TDrawBracket* Sheet = nullptr;     // the draw sheet to fill
    TDrawPlayOwner* Owner = nullptr;      // and its owner, who places each entry
    bool ByeRow = false;                  // a draw's list begins with the bye entry
    bool NotifyWindow = false;            // double clicks go out as KM_ADDTOROUNDROBIN
    ksm::WindowHandle TargetWindow = 0;   // the tournament window
    int Tag = 0;                          // the pool kind (0-5, 10-13, 15)
    int RoundRobinId = 0;                 // the round robin of a round-robin pool
    // The player type of a draw (the list's tag).
    void SetListTag(int tag);
    int ListTag() const;
    // Watches the sheet so that the pool never uses a sheet that is gone.
    // `shownBy`, when given, is the window of the sheet: its end lets go of
    // the sheet and the owner.
    void SetSheet(TDrawBracket* sheet, QObject* shownBy = nullptr);
    // The draw to fill: its owner places every entry added, and its sheet.
    void SetOwner(TDrawPlayOwner* owner, QObject* shownBy = nullptr);
    // Fills the sheet again from the stored rows after "Add to draw" could
    // not be stored (nothing of it was); set by the sheet's owner.
    std::function<void()> ReloadSheet;

    // ---- operations -------------------------------------------------------------------
    void LoadPool();
    void LoadSingles(int playerType, bool withBye, bool roundRobin, int id, int teamId);
    void LoadPairs(int playerType, bool roundRobin, int id, int teamId);
    void LoadTeams(int playerType, bool roundRobin, int id, int teamId);
    void LoadTriples(bool fullNames, int teamId, int playerType);
    void FillTeamFilter(int playerType, int kind);
    void FillPlayerTypeFilter();
    void ReloadByType();
    void UpdateCount();
    // Takes an entry out of the list (never the bye entry).
    void RemoveEntry(int row);
    // The list filled by the caller (entries with their ids).
    void SetEntries(const QList<TPoolEntry>& entries);

    int EntryId(int row) const;
    QString EntryText(int row) const;
    int EntryCount() const;

    // ---- handlers ---------------------------------------------------------------------
    void cmdReloadClick() { LoadPool(); }
    void lstPlayersDblClick();
    void lstPlayersEndDrag(int row, bool dropped);
    // Whether the entry stands in a box of the sheet.
    static bool EntryInDraw(const TDrawBracket& sheet, int entryId);
    void cmdAllClick();
    void cmbPlayerTypeChange();
    void cmbTeamsChange();
    void chkAllClick();

    QGroupBox* grpMain = nullptr;
    QCheckBox* chkRem = nullptr;
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdReload = nullptr;
    QProgressBar* pgBar = nullptr;
    QLabel* labPl = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbTeams = nullptr;
    QLabel* labPlType = nullptr;
    QComboBox* cmbPlayerType = nullptr;
    QCheckBox* chkAll = nullptr;
    TPoolList* lstPlayers = nullptr;
    QLabel* labD = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void FillList(QList<TPoolEntry> entries, bool withBye);
    // Reads the teams FillTeamFilter left for later into the filter.
    void FillPendingTeams();
    int TournamentId() const;
    int ChosenType() const;
    bool IsByeRow(int row) const;
    // False, with the refusal shown, when the draw this pool was opened for
    // is no longer the sheet's (its tournament was closed or deleted).
    bool DrawStillOpen();
    // The lines of entries that stand in the stored draw now (placed by
    // another window) leave the list, when placed entries leave it: those of
    // `boxes` (a change names the boxes it wrote), or of every box.
    void DropEntriesOfStoredDraw(std::vector<int> boxes = {});
    bool m_shown = false;
    int m_drawTournament = 0;  // the tournament of the draw the pool was opened for
    // A deleted tournament's pool closes (TDrawChangeNotice).
    TDrawChangeNotice::TSubscription m_drawNotice;
    std::optional<std::pair<int, int>> m_pendingTeams;  // player type and kind of a filter not yet read
    QPointer<QObject> m_sheetObject;  // the window of the sheet, when given
};

// ---- the one pool of the program ------------------------------------------------------

// The open pool, or nullptr.
TfrmTourplayers* TournamentPool();
// Closes and frees the open pool (nothing without one); when that fails an
// error box shows `failureText` and the work goes on.
void CloseTournamentPool(const QString& failureText = QStringLiteral("Closing...."));
// A new pool: the open one is closed first ("Closing..." on failure), the
// busy cursor shows while `setup` sets the fields and fills the list; then
// the pool is shown (not modal). When `setup` throws (a database error) the
// new pool is closed and the error passed on.
TfrmTourplayers& ShowTournamentPool(const std::function<void(TfrmTourplayers&)>& setup);

// "Add players" on the Draw page: the pool of the sheet's draw (match type
// as pool kind, 5 as 15; the player type as the list's tag; the bye entry).
TfrmTourplayers& ShowDrawPool(TDrawPlayOwner& owner, QObject* shownBy = nullptr);
// "Add players" on the Round Robin page: the men's players, dragged only.
TfrmTourplayers& ShowRoundRobinPagePool();
