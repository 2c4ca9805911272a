#pragma once
// "Import match from external Kestrum database": the matches of another
// competition database with check boxes; the checked ones are copied into
// the active database, oldest first. The other file is read through an
// upgraded temporary copy, removed when the window closes.

#include "data/base/KsmGrid.h"

#include <QMdiSubWindow>
#include <memory>

class QCheckBox;
class QLabel;
class QMdiArea;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class TKsmGridView;
class TKsmRecordCountPanel;
class TMatchImportSource;

class TfrmImpMatch : public QMdiSubWindow {
    Q_OBJECT
public:
    // The window on an opened source; fills nothing yet.
    explicit TfrmImpMatch(std::unique_ptr<TMatchImportSource> source, QWidget* parent = nullptr);
    ~TfrmImpMatch() override;

    // The source's matches, newest first, every row unchecked.
    void LoadGrid();
    void ShowMatchCount();
    // Asks, then imports every checked row from the last up; returns the
    // number of matches imported.
    int ImportCheckedMatches();
    void CheckAll(bool checked);
    void cmdPrintAClick();
    bool CanClose() const { return m_canClose; }

    QToolBar* advBar = nullptr;
    QToolButton *cmdCloseA = nullptr, *cmdPrintA = nullptr, *cmdSaveAs = nullptr;
    QCheckBox* chkAll = nullptr;
    TKsmGridModel Grid;
    TKsmGridView* strGrid = nullptr;
    QStatusBar* stBar = nullptr;
    TKsmRecordCountPanel* stCount = nullptr;
    QProgressBar* stProgress = nullptr;
    QLabel* stText = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<TMatchImportSource> m_source;
    bool m_canClose = true;
};

// Opens `file` for the import and shows the window filled in `area` (none
// for tests). Null, after an error box, when the file cannot be read.
TfrmImpMatch* ShowImportMatchWindow(QMdiArea* area, const QString& file);
