#pragma once
// The Round Robin page of the tournament window: its tool bar chooses,
// creates, edits and deletes round robins; for the chosen one it builds one
// grid per group at run time (a cross table with "Sort" and "OOP" buttons
// for a single round, standings beside an order of play for two rounds or
// more), loads them from the records, and fills them from the player pool by
// double click, by drag and drop or at random. The name styles of the
// entrants come from the page's display menu.

#include "platform/KsmMessages.h"
#include "tournament/roundrobin/RRPrintRules.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QMimeData;
class QMouseEvent;
class QScrollArea;
class QToolBar;
class QToolButton;
class TRoundRobin;
class TRoundRobinMulti;
class TRoundRobinOOP;
class TfrmAutoDraw;

class TRoundRobinPage : public QWidget {
    Q_OBJECT
public:
    // `owner` gives the tournament window's handle (the pool's target).
    explicit TRoundRobinPage(std::function<ksm::WindowHandle()> owner, QWidget* parent = nullptr);
    ~TRoundRobinPage() override;

    // Window start: the display styles from the settings and the list.
    void LoadStyles();
    // KM_ADDTOROUNDROBIN and KM_REFRESHROUNDROBIN; true when handled.
    bool HandleMessage(ksm::WindowMessage& m);

    // ---- commands -----------------------------------------------------------------
    void cmbRRChange();
    // Chooses the round robin `id` as the match log does; false when the list has none.
    bool ChooseRoundRobin(int id);
    void LoadSelectedRoundRobin();
    void ShowRoundRobin(const TRoundRobinData& data);
    void NewRoundRobin();
    void mnuEdRRnameClick();
    void mnuDelRRClick();
    void ReloadRoundRobinList();
    void OpenRoundRobinPool();
    // A player's group line stored; refused, the groups are read again.
    void StoreGroupLine(int id, int line, int group);
    void KMAddToRoundRobin(int id);
    void cmdRndRRClick();
    void RRrandomInsertClick();
    // The display menus: a singles style (1..3), a pairs style (1..5).
    void mnuSfirstLastClick(int style);
    void mnuPFLFLClick(int style);
    void CheckRRSinglesStyle(int v);
    void CheckRRPairsStyle(int v);
    // "WDF": the loaded round robin into a WDF table.
    void cmdAssignClick();
    // "Sort" under a group: its sorted standings (the tournament window opens them).
    std::function<void(TRoundRobin& group)> OnSortGroup;

    // ---- the groups ----------------------------------------------------------------
    void BuildRoundRobinGroups(int id, int groups, int players, int bestOf, int winPoints, int drawPoints,
                               bool pointsPerLeg, bool playBestOf);
    void BuildMultiRoundGroups(const QString& title, int id, int groups, int players, int bestOf, int winPoints,
                               int drawPoints, int rounds, bool pointsPerLeg, bool playBestOf);
    void LoadRoundRobinGroup(int rrId, int group, int type);
    void LoadMultiRoundGroup(int rrId, int group, int type);
    void ClearRoundRobinPage();
    bool RoundRobinPlayerExists(int id);
    bool CanRandomizeRoundRobin() const;
    QString RoundRobinEntryName(int type, int id) const;

    // Drag and drop onto a single-round group: whether the group takes a
    // drop of this data, and the drop.
    bool RoundRobinDragOver(TRoundRobin& grid, const QMimeData* data) const;
    void RoundRobinDragDrop(TRoundRobin& grid, const QMimeData* data);
    // The hint over cell (col, row) of a group: both names joined by "-",
    // empty over a name, a total, the diagonal or an empty slot.
    static QString RRCellHint(const TRoundRobin& grid, int col, int row);
    // What dragging the name in `row` carries; null for an empty row.
    QMimeData* RREntryMimeData(const TRoundRobin& grid, int row) const;
    // A cross-table result clicked in a group.
    void RRLegColumnClicked(TRoundRobin& grid, int ACol, int ARow, int AValue, int AOppValue);

    // ---- the order of play ----------------------------------------------------------
    // The group of the shown round robin `rrId`; null when another is shown
    // or the group is gone.
    TRoundRobin* FindGroup(int rrId, int group) const;
    // "OOP" of a single-round group: its order-of-play window.
    void RRClickOrder(int group);
    // KM_CHECKROUNDROBIN: an order-of-play window of another round robin is closed.
    void KMCheckRoundRobin(ksm::WindowHandle sender, int rrId);
    void RejectOrderOfPlayWindow(ksm::WindowHandle sender);
    // "OOP" of the multi-round layout: each group's order of play set or
    // loaded, refused for a group with a played match.
    void RRMultiClickOrder();
    // KM_ROUNDROBINRESULT: the order-of-play grids holding the match show its legs.
    void KMRoundRobinResult(int matchId);
    // Results of group `group` of round robin `rrId` were entered by hand,
    // here or in another window (TDrawChangeNotice): when this page shows
    // that group it reads it again from the records, unless its grid is
    // `origin`, which shows them already.
    void RoundRobinChanged(int rrId, int group, const void* origin);
    // The events of a multi-round group's grids.
    void ConnectOrderOfPlay(TRoundRobinMulti& s, TRoundRobinOOP& o);
    void OnRRMultiStartAMatch(TRoundRobinOOP& o, int ARow, int APlayer, int AOpponent, int ARound);
    void OnRRMultiDeletePlayer(TRoundRobinMulti& s, int APlayer, int AGroup, int ARRId, bool& ADelete);
    void OnRRMultiDropFromMatchLog(TRoundRobinOOP& o, int AMatchId, int ARound);
    // The print menu: the mouse entering the print or preview button picks
    // paper or preview; an item of mnuRRgroup (its data the item's tag)
    // chooses group and report entry, and prints the pages after the print
    // dialog or shows them in a preview window. Returns the choice made.
    void cmdPrintRRMouseEnter() { m_prevTag = 0; }
    void mnuPrevRRMouseEnter() { m_prevTag = 100; }
    int PreviewTag() const { return m_prevTag; }
    TRRPrintChoice mnuPrintRRClick(int itemTag);

    // ---- state -----------------------------------------------------------------------
    int ShownId() const { return m_rrTag; }    // cmbRR.Tag
    int EntrantType() const { return m_plTag; }  // cmdAddPlRR.Tag
    int SinglesDisplay() const { return m_singlesDisplay; }
    int PairsDisplay() const { return m_pairsDisplay; }
    const QList<TRoundRobin*>& Groups() const { return m_groups; }
    const QList<QLabel*>& GroupLabels() const { return m_groupLabels; }
    const QList<QToolButton*>& SortButtons() const { return m_sortButtons; }
    const QList<QToolButton*>& OopButtons() const { return m_oopButtons; }
    const QList<TRoundRobinMulti*>& MultiGroups() const { return m_multiGroups; }
    const QList<TRoundRobinOOP*>& OrderGrids() const { return m_orderGrids; }
    QLabel* FormatLabel() const { return m_formatLabel; }
    TfrmAutoDraw* AutoDraw() const;

    QLabel* grRR = nullptr;
    QToolBar* stRR = nullptr;
    QComboBox* cmbRR = nullptr;
    QToolButton* cmdEditRR = nullptr;
    QMenu* mnuRR = nullptr;
    QAction* mnuEdRRname = nullptr;
    QAction* mnuDelRR = nullptr;
    QToolButton* cmbRRsettings = nullptr;
    QMenu* mnuSettingsRR = nullptr;
    QList<QAction*> singlesItems;  // "Firstname Lastname" .. (Tag 1..3)
    QList<QAction*> pairsItems;    // "F. Lastname/F.Lastname" .. (Tag 1..5)
    QToolButton* cnmdRefreshRR = nullptr;
    QToolButton* cmdNewRR = nullptr;
    QToolButton* cmdAddPlRR = nullptr;
    QToolButton* cmdRndRR = nullptr;
    QToolButton* cmdPrintRR = nullptr;
    QToolButton* mnuPrevRR = nullptr;
    QMenu* mnuRRgroup = nullptr;
    QToolButton* cmdAssign = nullptr;
    QToolButton* cmdListWinners = nullptr;
    QScrollArea* scrRR = nullptr;
    QWidget* scrContent = nullptr;  // the scroll box's content, parent of the grids

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    // The list from the records, the prompt chosen.
    void FillCombo();
    const TRoundRobinData* SelectedData() const;
    TRoundRobinData* SelectedData();
    void SetShownCommands(bool shown);
    void AddGroupMenuItems(int groups, bool allGroups);
    void RRPlayerInserted();
    void RRDeletePlayer(int id);
    void UpdateContentSize();
    bool GridMouseEvent(TRoundRobin& grid, QMouseEvent* e);

    std::function<ksm::WindowHandle()> m_owner;
    QList<TRoundRobinData> m_data;  // the objects of cmbRR's items 1..n
    int m_rrTag = 0;
    int m_plTag = 0;
    int m_drawType = 0;
    int m_singlesDisplay = 1;
    int m_pairsDisplay = 1;
    QList<TRoundRobin*> m_groups;
    QList<QLabel*> m_groupLabels;
    QList<QToolButton*> m_sortButtons;
    QList<QToolButton*> m_oopButtons;
    QPointer<QLabel> m_formatLabel;
    QList<TRoundRobinMulti*> m_multiGroups;
    QList<TRoundRobinOOP*> m_orderGrids;
    QPointer<TfrmAutoDraw> m_autoDraw;
    QPoint m_pressAt;   // where a name row was pressed (for a drag)
    int m_pressRow = 0;
    int m_prevTag = 0;  // mnuPrevRR.Tag
};
