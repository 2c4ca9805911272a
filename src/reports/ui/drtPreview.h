#pragma once
// TfrmPreview ("Preview"): the modeless print-preview window. A caller
// creates it, fills its panel through one of the entries and shows it; the
// user pages through the pages, zooms, prints them all or saves them as one
// PDF file. The panel (TKsmPreviewPanel) is Qt's print-preview widget over
// a KsmPreviewPages store whose recorded pages it replays.

#include "reports/KsmPreviewPages.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;
class QToolButton;
class TDrawSheetModel;
class TRoundRobinRules;
class TRoundRobinMultiRules;

class TKsmPreviewPanel : public QWidget {
    Q_OBJECT
public:
    // Mouse modes: plain, each click zooms in, each click zooms out.
    enum MouseMode { mmPlain = 0, mmZoomIn = 2, mmZoomOut = 3 };

    explicit TKsmPreviewPanel(QWidget* parent = nullptr);
    ~TKsmPreviewPanel() override;

    KsmPreviewPages& Pages() { return m_pages; }
    const KsmPreviewPages& Pages() const { return m_pages; }
    QPrintPreviewWidget* View() const { return m_view; }

    // Shows the store's pages again (after an entry filled it), on page 1.
    void Refresh();
    // 1-based; 0 without pages.
    int CurrentPage() const { return m_current; }
    int PageCount() const { return m_pages.pages(); }
    void FirstPage();
    void LastPage();
    // Only when there is a next (previous) page.
    void NextPage();
    void PriorPage();
    // Zoom factor 1.
    void ActualSize();
    double ZoomFactor() const;
    int Mode() const { return m_mode; }
    void SetMouseMode(int Mode) { m_mode = Mode; }

    // Every page on the program's printer after the print dialog (the
    // store's orientation, its title as the job); cancelling prints nothing.
    void PrintAll();
    // Scrolls the view so page `page` (from 1) shows from its top.
    void ShowPageTop(int page);

signals:
    // The current page or the zoom changed.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void GoTo(int page);
    void Paint(QPrinter* printer);
    KsmPreviewPages m_pages;
    QPrintPreviewWidget* m_view = nullptr;
    int m_current = 0;
    int m_mode = mmPlain;
};

class TfrmPreview : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPreview(QWidget* parent = nullptr);
    ~TfrmPreview() override;

    // ---- entries (Preview: the panel to fill; null = this window's) ---------------------------
    // The match log's BDO-style sheet of a logged match; "Match not found in
    // database !" and no pages when it has no legs.
    void PreviewBdoStyleSheet(int MatchId, const QString& LeftTitle, const QString& RightTitle, int Layout,
                              TKsmPreviewPanel* Preview = nullptr);
    // A knock-out draw sheet. A draw of 32 players or more (not the finals
    // sheet) asks for its pages first; the range is taken whatever closed
    // the dialog. JobTitle becomes the panel's title.
    void PreviewDrawSheet(const TDrawSheetModel& Sheet, bool UpperCase, bool OwnFontSize, int FontSize, int Groups,
                          bool PairedGroups, bool Finals, const QString& JobTitle, TKsmPreviewPanel* Preview = nullptr);
    // The placings of a knock-out draw under Title.
    void PreviewDrawResults(int TournamentId, const QString& Title, const QString& JobTitle,
                            TKsmPreviewPanel* Preview = nullptr);
    // A round robin's schedules / group tables: group GroupNo (from 1) with
    // OneGroup, else all of Grids.
    void PreviewRRSchedule(int GroupNo, const QList<const TRoundRobinMultiRules*>& Grids, const QString& Title,
                           bool OneGroup, TKsmPreviewPanel* Preview = nullptr);
    void PreviewRRGroupTables(int GroupNo, const QList<const TRoundRobinRules*>& Grids, const QString& Title,
                              bool OneGroup, TKsmPreviewPanel* Preview = nullptr);

    // ---- controls -------------------------------------------------------------------------------
    QWidget* Panel1 = nullptr;
    QToolBar* advBar = nullptr;
    QToolButton* cmdCloseA = nullptr;
    QToolButton* cmdPrintPDF = nullptr;
    QToolButton* cmdZoomIn = nullptr;
    QToolButton* cmdZoomOut = nullptr;
    QToolButton* cmdNormal = nullptr;
    QToolButton* cmdNormview = nullptr;
    QToolButton* cmdPrint = nullptr;
    QToolButton* cmdFirst = nullptr;
    QToolButton* cmdBack = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdLast = nullptr;
    QLabel* txtPages = nullptr;
    TKsmPreviewPanel* prtPre = nullptr;

    // ---- handlers ---------------------------------------------------------------------------------
    void prtPreChange();
    void cmdZoomInClick();
    void cmdZoomOutClick();
    void cmdNormalClick();
    void cmdNormviewClick();
    void cmdFirstClick();
    void cmdLastClick();
    void cmdNextClick();
    void cmdBackClick();
    void cmdPrintClick();
    void cmdCloseAClick();
    // The save dialog proposes the panel's title (PreviewPdfFileName); the
    // chosen file gets every page. An error is shown with its own text.
    void cmdPrintPDFClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    TKsmPreviewPanel* PanelOr(TKsmPreviewPanel* Preview) { return Preview ? Preview : prtPre; }
    // Page 1 at actual size after an entry.
    void Show(TKsmPreviewPanel* Panel);
};
