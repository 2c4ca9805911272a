#pragma once
// The "Pentathlon" page of the tournament window: the events in a list
// (new, rename, delete), the sheet of the chosen event with its players
// (placed from the player pool) and the points typed game by game, each
// cell stored as it is typed, with running totals, column bests and the sum
// of the sheet. Each window keeps its own column bests.

#include "data/base/KsmGrid.h"
#include "platform/KsmMessages.h"
#include "tournament/pentathlon/PentathlonRules.h"

#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class TKsmGridView;
class TPentathlonDbStore;

class TPentathlonPage : public QWidget {
    Q_OBJECT
public:
    explicit TPentathlonPage(QWidget* parent = nullptr);
    ~TPentathlonPage() override;

    // The window whose handle the player pool sends its players to.
    ksm::WindowHandle TargetWindow = 0;

    // The window's opening step: the event list with its first line, an empty sheet.
    void FillPentathlons();

    // ---- handlers -----------------------------------------------------------------------------
    void cmdNewPClick();
    void cmbPentChange();
    // "Excel": the shown event's sheet to a workbook under its title.
    void cmdPexcelClick();
    // Shows the event `pentId` (the match log): its item chosen and loaded.
    void OpenPentathlon(int pentId);
    void mnuEditPentClick();
    void mnuDelPentClick();
    void cmdInsPlClick();
    void cmdPointsClick();
    // KM_ADDTOPENTATHLON and drops from the pool: the player onto the first free line.
    void KMAddToPentathlon(int playerId);
    void strPentEditCellDone(int row, int column);
    // Delete and Enter on the sheet; true when the key was taken.
    bool strPentKeyDown(int key);

    void LoadPentathlon();
    void ClearPentathlon();
    void SavePentCell(int column, int row);
    int PentId() const { return m_pentId; }
    const pent::Bests& ColumnBests() const { return m_bests; }

    // ---- controls -------------------------------------------------------------------------------
    QPushButton *cmdNewP = nullptr, *cmdInsPl = nullptr, *cmdPoints = nullptr, *cmdPexcel = nullptr;
    QComboBox* cmbPent = nullptr;
    QMenu* mnuPent = nullptr;
    QAction *mnuEditPent = nullptr, *mnuDelPent = nullptr;
    QLabel* txtPSum = nullptr;
    TKsmGridModel Sheet;
    TKsmGridView* strPent = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    void ShowSum();
    // The columns as wide as their texts need in the sheet's font.
    void SizeSheetColumns();
    std::unique_ptr<TPentathlonDbStore> m_store;
    int m_pentId = 0;  // cmbPent's tag: the shown event, 0 for none
    pent::Bests m_bests{};
};
