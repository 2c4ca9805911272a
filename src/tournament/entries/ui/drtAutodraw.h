#pragma once
// "Draw tournament": the random redraw of a knock-out draw's first round.
// The current first round is listed in strDraw; checked rows ("seeded",
// byes always) keep their places, the others are shuffled into strDone; on
// "Insert new draw" the tournament's stored rows are replaced by the new
// first round as one change. The round-robin page uses the same dialog in
// its round-robin mode: it fills strDraw itself and takes the new order back
// on InsertRequested.

#include "data/base/KsmGrid.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class KsmReportDevice;
class QProgressBar;
class QPushButton;
class QStatusBar;
class TDrawPlayOwner;
class TDrawBracket;
class TKsmGridView;

class TfrmAutoDraw : public QDialog {
    Q_OBJECT
public:
    // Columns of both grids.
    enum { colNo = 0, colSeeded = 1, colPlayer = 2, colId = 3, colCount = 4 };

    explicit TfrmAutoDraw(QWidget* parent = nullptr);
    ~TfrmAutoDraw() override;

    // The sheet whose draw is redrawn and its owner, who stores the new
    // draw (set before LoadDraw).
    TDrawBracket* Sheet = nullptr;
    TDrawPlayOwner* Owner = nullptr;
    void SetOwner(TDrawPlayOwner* owner);
    // The title and description the window shows over the draw.
    QString SheetTitle, SheetDescription;
    // Fills the sheet again from the stored rows; run when replacing the draw
    // failed, so the sheet shows what the database holds. None: the sheet's
    // first round and later boxes are placed again from the Draw rows.
    std::function<void()> ReloadSheet;
    // The question Insert asks before the draw is replaced; none: the plain
    // one. The tournament window names matches being scored in it.
    std::function<QString()> InsertQuestion;
    // Where the grids are printed; none: the program's printer.
    KsmReportDevice* PrintDevice = nullptr;

    void LoadDraw();
    void cmdDrawClick();
    void cmdInsertClick();
    // Replaces the stored draw by the new first round; false (nothing
    // stored, the sheet reloaded, the error shown) when that fails.
    bool FillTheNewDraw();
    void CountSeeds();
    void cmdPrintOClick();
    void SpeedButton1Click();

    // ---- round-robin mode ---------------------------------------------------------
    // The dialog for a round robin titled `title`: its title field captioned
    // "Title", no description.
    void SetRoundRobinMode(const QString& title);
    bool RoundRobinMode() const { return m_roundRobin; }
    void cmdDrawRRClick();
    // A row of strDraw as the round-robin page fills it.
    void AddDrawRow(const QString& text, int id, bool checked = false);
    // The entry ids of strDone, row by row.
    QList<int> NewOrderIds() const;

    TKsmGridModel Draw;  // the model of strDraw
    TKsmGridModel Done;  // the model of strDone

    QLabel* labDesc = nullptr;
    QProgressBar* pgBar = nullptr;
    QLabel* labTour = nullptr;
    QLineEdit* txtTournament = nullptr;
    QLabel* labDesct = nullptr;
    QLineEdit* txtDesc = nullptr;
    QPushButton* cmdPrintO = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* cmdDraw = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* cmdInsert = nullptr;
    TKsmGridView* strDraw = nullptr;
    TKsmGridView* strDone = nullptr;
    QStatusBar* stBar = nullptr;

signals:
    // Round-robin mode: "Insert new draw" was clicked.
    void InsertRequested();

private:
    void ReloadFromStore();
    void FormCreate();
    void PrepareGrid(TKsmGridModel& grid, TKsmGridView& view);
    void RandomOrder(int count);
    void PrintOne(TKsmGridModel& grid, const QString& what);
    void strDrawCheckBoxClick(int row, int column, bool checked);
    void strDrawCheckBoxMouseUp(int row, int column);
    bool IsByeRow(const TKsmGridModel& grid, int row) const;
    TKsmCellStyle CellStyle(const TKsmGridModel& grid, int row, int column) const;

    bool m_roundRobin = false;
};

// The random redraw of a knock-out sheet: refused with a message while a
// first-round side is empty; otherwise the dialog runs and, when it ends with
// a new draw, `reload` fills the sheet again from the database. Answers the
// dialog's result (QDialog::Rejected when refused). `question`, when given,
// is what Insert asks before the draw is replaced.
int RandomDrawCommand(TDrawPlayOwner& owner, QWidget* parent, const std::function<void()>& reload,
                      const std::function<QString()>& question = {}, const QString& title = {},
                      const QString& description = {});
