#pragma once
// What the player list and the pair list of a knock-out draw share: the
// tool bar and the card settings bar, the grid with its editing rules, row
// removal with DEL, sorting and printing, the toss by hand and of all
// matches, the paid check boxes, the card texts of the tournament, the
// close guard, and the cards of one row or of a range of pages. The two
// windows (drtShowp.h, drtShowPair.h) load their rows, copy the paid flags,
// key the toss by team and fill the cards their own way.

#include "data/base/KsmGrid.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/lists/store/DrawListCards.h"
#include "tournament/lists/ui/DrawListCards_Print.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QSet>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TKsmGridView;

class TDrawListWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // Where a list keeps each kind of cell; -1: the list has no such column.
    struct TColumns {
        int No = 0;
        int Player = 1;       // carries the row's draw match + 1
        int Paid = 2;
        int Opponent = 4;
        int OpponentPaid = 5;
        int Board = 7;
        int Time = 8;
        int Group = 9;
        int Print = 10;
        int Start = 11;
        int PlayerId = 12;
        int Match = 13;
        int Format = 14;
        int OpponentId = 15;
        int Count = 16;
    };

    // The first-round matches of a group, set by the opener before a list
    // is opened.
    void SetMatchesPerGroup(int matches);

    // Reads the stored toss into the Start column (read) or stores the
    // column (write).
    void SyncToss(bool read);
    void TossAll();

    // ---- commands ------------------------------------------------------------------
    void cmdRefreshClick();
    void cmdPaidClick();
    void cmdPlistClick();
    void cmdPrintClick();
    void cmdSaveHClick();
    virtual void cmdPicClick() = 0;
    virtual void cmdClearClick() = 0;
    void strDCheckBoxMouseUp(int row, int column);
    void strDComboChange(int row, int column, const QString& text);
    void strDButtonClick(int row, int column);
    bool strDCanEditCell(int row, int column) const;

    // What a row's card takes from the grid.
    TCardRowInput RowInput(int row) const;
    // The header font name and size the cards use: the selected items, else
    // "Arial" and "26".
    QString CardFontName() const;
    QString CardFontSize() const;

    // FCanClose: false from creation until the first load has ended, and
    // while a load, a paid copy or a toss runs.
    bool CanClose() const { return m_opened && m_busy == 0; }
    int TournamentId() const { return m_tournamentId; }
    const QImage& FooterPicture() const { return imgPrint; }
    const TColumns& Columns() const { return C; }

    // ---- controls ------------------------------------------------------------------
    TKsmGridModel strD;
    TKsmGridView* strDView = nullptr;
    QToolBar* tBar = nullptr;
    QToolButton *cmdClose = nullptr, *cmdPrint = nullptr, *cmdRefresh = nullptr, *cmdPlist = nullptr,
                *cmdPaid = nullptr, *cmdPic = nullptr, *cmdClear = nullptr, *cmdSaveH = nullptr, *cmdToss = nullptr;
    QComboBox* cmbFilter = nullptr;
    QCheckBox* chkTwo = nullptr;
    QLineEdit* txtHeader = nullptr;
    QLineEdit* txtFooter = nullptr;
    QComboBox* advFont = nullptr;
    QComboBox* advFsize = nullptr;
    QLabel* labGrp = nullptr;
    QLabel* labFont = nullptr;  // "Card font"

protected:
    TDrawListWindow(QMdiArea* area, const char* name, const TColumns& columns);

    // Builds the controls: cells of `textColumns` take a text editor, of
    // `numberColumns` a positive-number editor, the Start column the toss
    // drop-down. m_layout takes a window's own rows below the grid.
    void CreateControls(const QStringList& headers, const QList<int>& widths, const QList<int>& textColumns,
                        const QList<int>& numberColumns);
    void ReadCardSettings();
    // The default footer, `header` (may be empty), then the tournament's
    // stored texts where not empty.
    void LoadCardTexts(const QString& header);
    // The one-match view: no range print, refresh, filter or paid copy.
    void BeginMatchCard();
    // Loads the list of the window's tournament and numbers it.
    void LoadList();
    void PrepareGrid(int rows);
    void AddCardButton(int row);

    virtual void LoadRows() = 0;
    virtual void CopyPaid() = 0;
    virtual QString PaidQuestion() const = 0;
    // The key a side of a row gets in a toss by team.
    virtual int TeamKey(int id) = 0;
    virtual TCardJob NewJob() const;
    virtual void AppendCard(TCardJob& job, int row) = 0;
    // The one-row card print; false when the row prints nothing.
    virtual bool PrepareMatchCard(TCardJob& job, int row);
    // Called before the "Pages" dialog of a range print.
    virtual void BeforeRangePrint() {}
    // The print job's name of a range print (empty: the report's default).
    virtual QString RangeJobTitle() const;

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Keeps the window from closing for a scope (a load, a paid copy, a
    // toss); once the first such scope has ended, however it ended, the
    // window may close while none runs.
    class TBusy {
    public:
        explicit TBusy(TDrawListWindow& w) : m_w(w) { ++m_w.m_busy; }
        ~TBusy() {
            --m_w.m_busy;
            m_w.m_opened = true;
        }
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;

    private:
        TDrawListWindow& m_w;
    };

    TColumns C;
    QVBoxLayout* m_layout = nullptr;
    int m_tournamentId = 0;
    int m_loadedTournamentId = 0;
    int m_matchesPerGroup = 0;
    TDrawType m_drawType = dr32;  // each list keeps its own
    int m_busy = 0;
    bool m_opened = false;
    bool m_landscapeList = false;  // "Print list" in landscape
    QImage imgPrint;
    QSet<int> m_editable;
    QToolBar* m_cardBar = nullptr;
};
