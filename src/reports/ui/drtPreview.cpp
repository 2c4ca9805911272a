/*
 * Shows recorded report pages in a window and sends the same recording to the printer or to a PDF
 * file. A preview entry fills the page store of a panel, and Show() then makes the panel redraw it
 * at actual size from page 1. The panel replays the store whenever Qt's preview widget asks for
 * painting, and PrintAll() replays it again onto the program's printer. Page moves go through
 * GoTo() or come from scrolling; both update m_current and emit Changed, from which the window
 * refreshes its page number.
 */
#include "reports/ui/drtPreview.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/drtDb.h"
#include "data/ui/drtUtilsUi.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmPrompter.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/reports_Preview.h"
#include "reports/ui/KsmPrintRunner.h"
#include "reports/ui/KsmPrinterDevice.h"
#include "tournament/knockout/DrawSheet_Model.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// ---- the panel --------------------------------------------------------------------------------------

TKsmPreviewPanel::TKsmPreviewPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("prtPre"));
    m_pages.Title = QStringLiteral("Printing ...");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QPrintPreviewWidget(this);
    layout->addWidget(m_view);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &TKsmPreviewPanel::Paint);
    // The widget's page number is taken over only while its page count equals the store's;
    // otherwise it does not describe the stored pages. Comparing with m_current keeps Changed from
    // being emitted again for a page already known.
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, [this] {
        // The user scrolled to another page.
        const int page = m_view->currentPage();
        if (m_view->pageCount() == PageCount() && page >= 1 && page != m_current) {
            m_current = page;
            emit Changed();
        }
    });
    // The graphics view is an inner child of Qt's widget and has no accessor, so it is looked up
    // by type. Mouse presses arrive at its viewport, not at the view itself, so the filter has to
    // sit there.
    if (auto* view = m_view->findChild<QGraphicsView*>()) view->viewport()->installEventFilter(this);
}

TKsmPreviewPanel::~TKsmPreviewPanel() = default;

// Runs each time the preview widget emits paintRequested, with the widget's own printer. An empty
// store returns before a painter is begun.
void TKsmPreviewPanel::Paint(QPrinter* printer) {
    // Full page mode puts the origin at the corner of the paper instead of the margins. PrintAll()
    // sets the same mode, so the replayed coordinates mean the same in both places.
    printer->setFullPage(true);
    QPainter painter;
    if (m_pages.pages() == 0 || !painter.begin(printer)) return;
    try {
        ReplayPreviewPages(m_pages, *printer, painter);
    } catch (const KsmPrintError&) {
        // The preview shows the pages it could draw.
    }
    painter.end();
}

void TKsmPreviewPanel::Refresh() {
    // The orientation is set before the update so that the pages are painted for the store's paper
    // direction.
    m_view->setOrientation(m_pages.orientation() == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_view->updatePreview();
    // An empty store gives page 0, which GoTo() records and announces without moving the view.
    m_current = PageCount() > 0 ? 1 : 0;
    GoTo(m_current);
}

void TKsmPreviewPanel::GoTo(int page) {
    // Set before the widget moves: a previewChanged signal that reports this same page then finds
    // nothing new and emits no second Changed.
    m_current = page;
    if (page >= 1) {
        m_view->setCurrentPage(page);
        ShowPageTop(page);
    }
    emit Changed();
}

void TKsmPreviewPanel::ShowPageTop(int page) {
    // The preview widget centres a page it goes to, which leaves the top of
    // a page taller than the view (its header) out of sight: the view is
    // scrolled so the page begins at its top (and its left edge, when the
    // page is wider than the view).
    auto* view = m_view->findChild<QGraphicsView*>();
    // Without a view or a scene there is nothing to scroll, and the page stays where the widget
    // put it.
    if (!view || !view->scene()) return;
    QList<QGraphicsItem*> pages;
    // Only items without a parent count as pages; an item nested in a page would shift the index
    // used below.
    for (QGraphicsItem* item : view->scene()->items())
        if (!item->parentItem()) pages << item;
    // The scene lists its items by stacking order, not by position. Sorting by top edge and then
    // by left edge gives reading order, also when pages stand side by side, so page 1 is at index
    // 0.
    std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        const QRectF ra = a->sceneBoundingRect(), rb = b->sceneBoundingRect();
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    // The scene may hold fewer pages than the store, since Paint() keeps what it could draw when a
    // page fails.
    if (page < 1 || page > pages.size()) return;
    const QRectF r = pages.at(page - 1)->sceneBoundingRect();
    // The page corner is measured in viewport pixels, so it is exactly the distance still to
    // scroll. With the bar at 400 and the corner at -150, the new value is 250. The scroll bar
    // itself limits the value to its range.
    const QPoint at = view->mapFromScene(r.topLeft());
    QScrollBar* v = view->verticalScrollBar();
    v->setValue(v->value() + at.y());
    // The horizontal position is changed only when the page's right edge lies outside the
    // viewport; otherwise the page stays as the widget placed it.
    if (view->mapFromScene(r.topRight()).x() > view->viewport()->width()) {
        QScrollBar* h = view->horizontalScrollBar();
        h->setValue(h->value() + at.x());
    }
}

void TKsmPreviewPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Filled before it was shown, the view took its size only now.
    if (m_current >= 1) ShowPageTop(m_current);
}

void TKsmPreviewPanel::FirstPage() {
    if (PageCount() > 0) GoTo(1);
}

void TKsmPreviewPanel::LastPage() {
    if (PageCount() > 0) GoTo(PageCount());
}

void TKsmPreviewPanel::NextPage() {
    // On the last page this does nothing, and in an empty store 0 < 0 is false as well, so no
    // separate test for pages is needed.
    if (m_current < PageCount()) GoTo(m_current + 1);
}

void TKsmPreviewPanel::PriorPage() {
    if (m_current >= 2) GoTo(m_current - 1);
}

void TKsmPreviewPanel::ActualSize() {
    // In the fit modes the widget derives its factor from its own size. Custom zoom lets the
    // factor of 1.0 stand when the window is resized.
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(1.0);
    emit Changed();
}

double TKsmPreviewPanel::ZoomFactor() const { return m_view->zoomFactor(); }

bool TKsmPreviewPanel::eventFilter(QObject* watched, QEvent* event) {
    // In a zoom mode a press of any mouse button zooms one step and is swallowed, so the view does
    // not act on it too. In plain mode the press goes on to the view.
    if (event->type() == QEvent::MouseButtonPress && (m_mode == mmZoomIn || m_mode == mmZoomOut)) {
        if (m_mode == mmZoomIn)
            m_view->zoomIn();
        else
            m_view->zoomOut();
        emit Changed();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Prints by replaying the store inside the callback given to RunAfterPrintDialog(). The callback
// reports a failure by throwing or through check.finish(), and it refers to the local request,
// which therefore has to live until that call returns.
void TKsmPreviewPanel::PrintAll() {
    ksm::PrintRequest request;
    request.landscape = m_pages.orientation() == kLandscape;
    RunAfterPrintDialog(request, [&] {
        QPrinter& printer = ksm::programPrinter();
        const bool wasFull = printer.fullPage();
        // The printer object outlives this job, so its full page mode has to be put back. The
        // guard does this on every way out, including the throw when the painter cannot begin.
        const auto restore = qScopeGuard([&] { printer.setFullPage(wasFull); });
        // Orientation, document name and page mode are set before the painter begins, because
        // beginning it starts the job and these settings have to apply from its first page.
        printer.setPageOrientation(request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setDocName(m_pages.Title);
        printer.setFullPage(true);
        KsmPrintCheck check(printer);
        QPainter painter;
        if (!painter.begin(&printer)) throw KsmPrintError(QStringLiteral("The printer refused the job."));
        bool refused = false;
        // A KsmPrintError is only noted, so that the painter is still ended and the check can give
        // its verdict. Other exceptions end the painter here and travel on, skipping the check.
        try {
            ReplayPreviewPages(m_pages, printer, painter);
        } catch (const KsmPrintError&) {
            refused = true;  // a page the printer refused: the check tells why
        } catch (...) {
            painter.end();
            throw;
        }
        // Ending the painter closes the job, so its result is known only now; the check gets it
        // together with the refusal flag.
        const bool ended = painter.end();
        printer.setFullPage(wasFull);  // before a failed printer's choices pass to the next
        check.finish(refused, ended);
    });
}

// ---- the window -------------------------------------------------------------------------------------

namespace {

// Adds a text button to the bar. Without a hint the button's text serves as its tooltip too.
QToolButton* ToolButton(QToolBar* bar, const char* name, const QString& text, const QString& hint = QString()) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint.isEmpty() ? text : hint);
    bar->addWidget(b);
    return b;
}

} // namespace

// Qt::Window makes this a top-level window even when it has a parent.
TfrmPreview::TfrmPreview(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    // Closing the window deletes it, so it must be created with new, and a pointer kept by the
    // caller is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 700);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QVBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    advBar = new QToolBar(Panel1);
    advBar->setObjectName(QStringLiteral("advBar"));
    top->addWidget(advBar);
    layout->addWidget(Panel1);

    cmdCloseA = ToolButton(advBar, "cmdCloseA", QStringLiteral("Close"));
    cmdPrintPDF = ToolButton(advBar, "cmdPrintPDF", QStringLiteral("PDF"), QStringLiteral("Save as PDF"));
    cmdPrint = ToolButton(advBar, "cmdPrint", QStringLiteral("Print"));
    advBar->addSeparator();
    cmdZoomIn = ToolButton(advBar, "cmdZoomIn", QStringLiteral("+"), QStringLiteral("Zom in"));
    cmdZoomOut = ToolButton(advBar, "cmdZoomOut", QStringLiteral("-"), QStringLiteral("Zoom out"));
    cmdNormal = ToolButton(advBar, "cmdNormal", QStringLiteral("Off"), QStringLiteral("Turn off zooming"));
    cmdNormview = ToolButton(advBar, "cmdNormview", QStringLiteral("1:1"), QStringLiteral("Actual size"));
    advBar->addSeparator();
    cmdFirst = ToolButton(advBar, "cmdFirst", QStringLiteral("|<"));
    cmdBack = ToolButton(advBar, "cmdBack", QStringLiteral("<"));
    txtPages = new QLabel(QStringLiteral("0"), advBar);
    txtPages->setObjectName(QStringLiteral("txtPages"));
    txtPages->setMinimumWidth(32);
    txtPages->setAlignment(Qt::AlignCenter);
    advBar->addWidget(txtPages);
    cmdNext = ToolButton(advBar, "cmdNext", QStringLiteral(">"));
    cmdLast = ToolButton(advBar, "cmdLast", QStringLiteral(">|"));

    prtPre = new TKsmPreviewPanel(this);
    // The stretch of 1 gives the panel the spare height, while the tool bar keeps its own.
    layout->addWidget(prtPre, 1);

    connect(prtPre, &TKsmPreviewPanel::Changed, this, &TfrmPreview::prtPreChange);
    connect(cmdCloseA, &QToolButton::clicked, this, &TfrmPreview::cmdCloseAClick);
    connect(cmdPrintPDF, &QToolButton::clicked, this, &TfrmPreview::cmdPrintPDFClick);
    connect(cmdPrint, &QToolButton::clicked, this, &TfrmPreview::cmdPrintClick);
    connect(cmdZoomIn, &QToolButton::clicked, this, &TfrmPreview::cmdZoomInClick);
    connect(cmdZoomOut, &QToolButton::clicked, this, &TfrmPreview::cmdZoomOutClick);
    connect(cmdNormal, &QToolButton::clicked, this, &TfrmPreview::cmdNormalClick);
    connect(cmdNormview, &QToolButton::clicked, this, &TfrmPreview::cmdNormviewClick);
    connect(cmdFirst, &QToolButton::clicked, this, &TfrmPreview::cmdFirstClick);
    connect(cmdBack, &QToolButton::clicked, this, &TfrmPreview::cmdBackClick);
    connect(cmdNext, &QToolButton::clicked, this, &TfrmPreview::cmdNextClick);
    connect(cmdLast, &QToolButton::clicked, this, &TfrmPreview::cmdLastClick);

    // FormCreate
    txtPages->setText(QStringLiteral("1"));
}

TfrmPreview::~TfrmPreview() = default;

void TfrmPreview::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FitToolBar(advBar, this);
}

// Displays a filled store in the panel; it does not make the window visible. Refresh() must come
// first so that the widget holds the new pages. FirstPage() comes last because the change of zoom
// moves the page, and going to page 1 again scrolls its top back into view.
void TfrmPreview::Show(TKsmPreviewPanel* Panel) {
    Panel->Refresh();
    Panel->ActualSize();
    Panel->FirstPage();
}

// ---- entries ----------------------------------------------------------------------------------------

void TfrmPreview::PreviewBdoStyleSheet(int MatchId, const QString& LeftTitle, const QString& RightTitle, int Layout,
                                       TKsmPreviewPanel* Preview) {
    TKsmPreviewPanel* panel = PanelOr(Preview);
    // A false result returns before Show(), so the view is not redrawn.
    if (!FillBdoStyleSheetPreview(panel->Pages(), MatchId, LeftTitle, RightTitle, Layout)) return;
    Show(panel);
}

void TfrmPreview::PreviewDrawSheet(const TDrawSheetModel& Sheet, bool UpperCase, bool OwnFontSize, int FontSize,
                                   int Groups, bool PairedGroups, bool Finals, const QString& JobTitle,
                                   TKsmPreviewPanel* Preview) {
    TKsmPreviewPanel* panel = PanelOr(Preview);
    const int places = DrawPlaces(Sheet.DrawType());
    const TDrawSheetPreviewRange range = DrawSheetPreviewRange(places, Groups);
    // Both stay 0 when no range is asked for, and FillDrawSheetPreview() receives 0 and 0 in that
    // case.
    int from = 0;
    int to = 0;
    // A range is asked for only when all three conditions hold. A draw of 16 places, a finals
    // sheet or a range whose To is 0 goes straight to filling.
    if (!Finals && places >= 32 && range.To > 0) {
        ksm::PageRangeRequest request;
        request.pages = range.To;
        ksm::printServices().choosePageRange(request);
        from = request.fromPage;
        to = request.toPage;
    }
    // The group argument is HalfGroup from the computed range, not the Groups value the caller
    // passed.
    FillDrawSheetPreview(panel->Pages(), Sheet, UpperCase, OwnFontSize, FontSize, range.HalfGroup, PairedGroups, from,
                         to, JobTitle);
    Show(panel);
}

void TfrmPreview::PreviewDrawResults(int TournamentId, const QString& Title, const QString& JobTitle,
                                     TKsmPreviewPanel* Preview) {
    TKsmPreviewPanel* panel = PanelOr(Preview);
    FillDrawResultsPreview(panel->Pages(), TournamentId, Title, JobTitle);
    Show(panel);
}

void TfrmPreview::PreviewRRSchedule(int GroupNo, const QList<const TRoundRobinMultiRules*>& Grids,
                                    const QString& Title, bool OneGroup, TKsmPreviewPanel* Preview) {
    TKsmPreviewPanel* panel = PanelOr(Preview);
    FillRRSchedulePreview(panel->Pages(), GroupNo, Grids, Title, OneGroup);
    Show(panel);
}

void TfrmPreview::PreviewRRGroupTables(int GroupNo, const QList<const TRoundRobinRules*>& Grids, const QString& Title,
                                       bool OneGroup, TKsmPreviewPanel* Preview) {
    TKsmPreviewPanel* panel = PanelOr(Preview);
    FillRRGroupTablesPreview(panel->Pages(), GroupNo, Grids, Title, OneGroup);
    Show(panel);
}

// ---- handlers ---------------------------------------------------------------------------------------

void TfrmPreview::prtPreChange() { txtPages->setText(QString::number(prtPre->CurrentPage())); }
// The zoom buttons only select a mode; the zooming happens in the panel's eventFilter() at each
// click on the pages, until another mode is chosen.
void TfrmPreview::cmdZoomInClick() { prtPre->SetMouseMode(TKsmPreviewPanel::mmZoomIn); }
void TfrmPreview::cmdZoomOutClick() { prtPre->SetMouseMode(TKsmPreviewPanel::mmZoomOut); }
// Leaves the zoom mode but keeps the current factor. The 1:1 button does the reverse: it resets
// the factor and keeps the mode.
void TfrmPreview::cmdNormalClick() { prtPre->SetMouseMode(TKsmPreviewPanel::mmPlain); }
void TfrmPreview::cmdNormviewClick() { prtPre->ActualSize(); }
void TfrmPreview::cmdFirstClick() { prtPre->FirstPage(); }
void TfrmPreview::cmdLastClick() { prtPre->LastPage(); }
void TfrmPreview::cmdNextClick() { prtPre->NextPage(); }
void TfrmPreview::cmdBackClick() { prtPre->PriorPage(); }
void TfrmPreview::cmdPrintClick() { prtPre->PrintAll(); }
void TfrmPreview::cmdCloseAClick() { close(); }

void TfrmPreview::cmdPrintPDFClick() {
    ksm::FileDialogRequest r;
    r.kind = ksm::FileDialogKind::Save;
    r.caption = QStringLiteral("Save As PDF");
    // The program's export folder, where its other exports go (created when missing).
    ExportFolder(r.directory);
    r.fileName = PreviewPdfFileName(prtPre->Pages().Title);
    r.filter = QStringLiteral("PDF Files (*.pdf);;All Files (*.*)");
    r.defaultSuffix = QStringLiteral("pdf");
    const QString file = ksm::prompter().fileDialog(r);
    // An empty name means that no file was chosen, and nothing is written.
    if (file.isEmpty()) return;
    // Only a KsmPrintError is turned into a message here; other exceptions pass on to the caller.
    try {
        ExportPdf(prtPre->Pages(), file);
    } catch (const KsmPrintError& e) {
        ShowMessage(e.text());
    }
}
