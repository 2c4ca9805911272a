#pragma once
// "Order of play": the matches of one group of a single-round round robin in
// playing order. Rows are dealt from the circle-rule pairing table; the user
// reorders them (RRpos), decides who throws first by hand or by a balancing
// toss, types boards and times (Toss), enters results into the group's cross
// table and RoundRobinPoints, starts a row's match in a scoring window and
// prints cards or team sheets.
//
// The window does not hold the tournament window's group: the page frees
// and rebuilds its groups at every choice or refresh. It finds the group
// through a lookup each time it needs it, and before a result asks the
// tournament window (KM_CHECKROUNDROBIN) whether it still shows this round
// robin; the answer KM_CLOSEROUNDROBIN closes it.

#include "data/base/KsmGrid.h"
#include "platform/KsmMessages.h"
#include "tournament/knockout/DrawChangeNotice.h"
#include "tournament/roundrobin/RRschedRules.h"
#include "tournament/lists/ui/DrawListCards_Print.h"
#include "tournament/roundrobin/ui/drtRRsched_Cards.h"

#include <QImage>
#include <QMdiSubWindow>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWidget;
class TKsmGridView;
class TRoundRobin;

class TfrmRRsched : public QMdiSubWindow, public ksm::MessageTarget {
    Q_OBJECT
public:
    // The grid's columns.
    enum {
        colGame = 0, colPlayer1, colNo1, colPlayer2, colNo2, colPrint, colStart, colLL, colLR, colBoard, colTime,
        colStartMatch, colCount
    };

    // With an area the window becomes its child; it frees itself when closed.
    explicit TfrmRRsched(QMdiArea* area = nullptr);
    ~TfrmRRsched() override;

    QString windowClassName() const override { return QStringLiteral("TfrmRRsched"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    // ---- the opening (the page calls these in this order) ------------------------------
    // The round robin's type (0 Singles, 1 Pairs, 2 Mixed Pairs, 3 Team of 4),
    // start score and title.
    void SetRoundRobin(int type, int rrId, int startFrom, const QString& title);
    // The tournament window, the group's number, its number of lines and how
    // to find the group now (null when it is gone).
    void SetupCards(ksm::WindowHandle parent, int group, int entrantCount, std::function<TRoundRobin*()> lookup);
    void SetupTeams(ksm::WindowHandle parent, int group, int entrantCount, std::function<TRoundRobin*()> lookup);
    // The rows of the pairing table from the group as it stands.
    void DealRows(const std::vector<TFixtureRound>& rounds, const TRRschedGroup& group);
    // Stored toss, boards, times and row order.
    void LoadRowState();

    // ---- commands --------------------------------------------------------------------------
    void cmdTossClick();
    // Columns 7 and 8 of a match row: the result.
    void strGridClickCell(int row, int col);
    void EnterResult(int row);
    // Column 11: the row's match in a scoring window; returns the match id.
    int StartRowMatch(int row);
    // Column 6 changed / column 9 or 10 edited with Enter.
    void SaveTossValue(int row);
    void SaveBoardTime(int row);
    // Board and time of the row as stored (an edit not ended with Enter).
    void ShowStoredBoardTime(int row);
    // Moves a row (0-based) as a drop does; stores the new order.
    void MoveRow(int from, int to);
    void cmdSaveHClick();
    // Loads the picture file; an error box and no change when it is no picture.
    void LoadCardPicture(const QString& fileName);
    void cmdPicClick();
    // "Print": after the print dialog the order of play under the caption;
    // "Excel": the order of play to a workbook.
    void cmdPrintClick();
    void cmdXlClick();
    // Column 5 of a match row: its assignment card (singles, pairs) or its
    // team-of-four sheets; "All cards": a card for every match row.
    void PrintRowCard(int row);
    void cmdPrintAllClick();
    void cmdClearpicClick();
    void chkTwoClick();
    void KMCloseRoundRobin();
    // Columns 7 and 8 of every match row as stored: a result entered in the
    // group anywhere (a cross table, another order of play) shows here too.
    void ShowStoredResults();

    // ---- state ---------------------------------------------------------------------------
    const QList<TRRschedRow>& Rows() const { return m_rows; }
    TKsmGridModel& Grid() { return m_grid; }
    int RoundRobinType() const { return m_type; }
    int RoundRobinId() const { return m_rrId; }
    int GroupNumber() const { return m_group; }
    int EntrantCount() const { return m_entrantCount; }
    bool Closing() const { return m_closing; }
    const QImage& CardPicture() const { return m_picture; }

    QToolBar* tBar = nullptr;
    QToolButton* cmdClose = nullptr;
    QToolButton* cmdPrint = nullptr;
    QToolButton* cmdXl = nullptr;
    QToolButton* cmdPic = nullptr;
    QToolButton* cmdClearpic = nullptr;
    QToolButton* cmdPrintAll = nullptr;
    QToolButton* cmdToss = nullptr;
    QCheckBox* chkTwo = nullptr;
    QWidget* panCard = nullptr;
    QLineEdit* txtHeader = nullptr;
    QLineEdit* txtFooter = nullptr;
    QLineEdit* txtFormat = nullptr;
    QComboBox* advFont = nullptr;
    QComboBox* advFsize = nullptr;
    QToolButton* cmdSaveH = nullptr;
    TKsmGridView* strGrid = nullptr;
    QLabel* labHint = nullptr;
    QStatusBar* stBar = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreateControls();
    void FillTossCombo();
    void BuildGrid();
    void WriteRow(int row);
    void RowsMoved(int from, int to);
    void SaveRowOrder();
    TKsmCellStyle CellStyle(int row, int col) const;
    bool CanEditCell(int row, int col) const;
    bool ParentGone() const;
    void SetGroup(ksm::WindowHandle parent, int group, int entrantCount, std::function<TRoundRobin*()> lookup);

    TKsmGridModel m_grid;
    TCardJob CardJob(const TCardList& cards) const;
    TRRCardTexts CardTexts() const;
    void PrintRowTeamSheets(int row);

    QList<TRRschedRow> m_rows;
    ksm::WindowHandle m_parent = 0;     // FParentHandle
    std::function<TRoundRobin*()> m_lookup;  // FGroup, found each time
    int m_type = 0;
    int m_rrId = 0;
    int m_group = 0;
    int m_entrantCount = 0;
    int m_startFrom = 501;
    QString m_cardTitle;
    bool m_closing = false;
    bool m_moving = false;
    QImage m_picture;
    // Results entered by hand in this round robin, in any window.
    TDrawChangeNotice::TSubscription m_notice;
};

// Opens the order of play of a single-round group for the page: none and
// "Too few players filled in. 3 players are the minimum number !" below three
// filled lines. `lookup` finds the group while the window is open.
TfrmRRsched* OpenOrderOfPlay(QMdiArea* area, ksm::WindowHandle parent, const TRoundRobin& group, int type,
                             int startFrom, const QString& title, int groups, std::function<TRoundRobin*()> lookup);
