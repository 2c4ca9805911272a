#pragma once
// "Legs stats" and "Outshot stats": the recorded legs ranked by the fewest
// darts needed to win a leg of one format, or by the highest checkout of
// any format, for one player type. A record can be taken out of the list
// (Delete), the saved match opened at its leg (double click), and the list
// printed, saved or sent to a workbook. Frees itself when closed.

#include "data/base/KsmGrid.h"

#include <QDate>
#include <QMdiSubWindow>

#include <functional>

class QComboBox;
class QMdiArea;
class QStatusBar;
class QToolBar;
class QToolButton;
class TKsmGridView;
class TKsmRecordCountPanel;

class TfrmLegs : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmLegs(QWidget* parent = nullptr);

    void SetupGrid();
    // What a fill resets: the hidden keys, number alignment, the date sort and the bands.
    void ApplyColumnLook();
    void LoadFormats();
    void LoadList(int legFormat, int playerType, int kind);
    // The list of the boxes' format, player type and kind.
    void Reload();
    void SetListKind(int kind);
    void ShowRecordCount();
    // The format the format box stands for (501 when it shows no number).
    int CurrentFormat() const;

    // Delete asked for the row: its record taken out of the list shown.
    void DeleteRecord(int row);
    // The viewer at the row's leg (rows without a positive match id: nothing).
    void strGridDblClickCell(int row);
    void cmdPrintAClick();
    void cmdSaveAClick();
    void SendToExcel();

    QToolBar* advBar = nullptr;
    QToolButton *cmdCloseA = nullptr, *cmdPrintA = nullptr, *cmbExcelA = nullptr, *cmdSaveA = nullptr,
                *cmdRefresh = nullptr;
    QComboBox *cmbPlayertype = nullptr, *cmbLegShot = nullptr, *cmbFormat = nullptr;
    TKsmGridModel Grid;
    TKsmGridView* strGrid = nullptr;
    QStatusBar* stBar = nullptr;
    TKsmRecordCountPanel* stCount = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// `grid` into `copy` (headers, widths, hidden columns and cells) with each
// date cell as `dateText` writes it: the list keeps dates as values for its
// sort, its writers take the texts.
void CopyWithDateTexts(const TKsmGridModel& grid, TKsmGridModel& copy,
                       const std::function<QString(const QDate&)>& dateText);

// Opens the list of `kind` (0 legs, 1 outshots) filled for `legFormat` and
// the program's current player type.
TfrmLegs* ShowLegsWindow(QMdiArea* area, int kind, int legFormat);
