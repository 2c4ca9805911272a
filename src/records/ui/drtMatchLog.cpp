/*
 * Builds the match log window, fills its grid from the database and turns clicks, keys and drags
 * on it into calls of the row commands. A load clears the grid, reads the rows of one filter
 * category and appends each as it arrives, with the match id and kind code stored as integers on
 * two cells; the handlers later take the match from there. The selected row links the parts: the
 * row menu and the keys select or read it, and the commands act on whatever row is current. m_busy
 * is set from construction until the first load ends and again during each reload, and meanwhile
 * the grid handlers return at once and closing is refused. Whoever creates the window has to call
 * LoadMatches and then ShowMatchCount, as ShowMatchLog does.
 */
#include "records/ui/drtMatchLog.h"

#include "controls/KsmGridView.h"
#include "controls/KsmListWindowParts.h"
#include "controls/KsmProgressSteps.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/stats/MatchLog_Store.h"
#include "data/stats/drtAverages.h"
#include "match/KmMessages.h"
#include "match/KsmMatchController.h"
#include "match/ui/KsmScoringWindow.h"
#include "platform/KsmDragPayload.h"
#include "platform/KsmMessages.h"
#include "platform/KsmPrompter.h"
#include "records/MatchLog_Rules.h"
#include "records/ui/drtShow.h"
#include "data/ui/KsmCommandGuard.h"

#include <QScopeGuard>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <algorithm>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Empty by default, in which case the event filter starts a real QDrag. A function set here
// receives the mime data instead and has to take care of freeing it.
std::function<void(QWidget*, QMimeData*)> TfrmMatchLog::DragRunner;

namespace {

// Light yellow (blue-green-red 10742015) on odd rows.
const QColor kBandColour(0xFF, 0xE9, 0xA3);

// What the Average column's text is made of: both sides' averages.
struct TSidesAverages {
    // One pair is stored per Average cell as its source value; the text is made from it by the
    // column maker set in LoadMatchLogGrid.
    double Left = 0;
    double Right = 0;
};

} // namespace

// Redirects a sort on the visible Date column to the hidden key column, so a header click on Date
// orders by time and not by the locale's text.
void TMatchLogGridModel::sort(int column, Qt::SortOrder order) {
    // The Date column shows the locale's text, which the date style cannot
    // always read; the stored text beside it sorts as dates.
    if (column == TfrmMatchLog::colDate) {
        // The flag is true for ascending. The key column holds the stored date of the same row, so
        // the shown dates follow its order.
        Sort(QList<TKsmSortKey>{{TfrmMatchLog::colDateKey, order == Qt::AscendingOrder}});
        return;
    }
    TKsmGridModel::sort(column, order);
}

// Builds the controls and the menu and fills the three lists below the grid, but reads no matches.
// CreateControls has to come first, because the lines after it use the grid, the filter box and
// the lists.
TfrmMatchLog::TfrmMatchLog(QMdiArea* area) {
    // Closing deletes the window, so a pointer kept by a caller is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Match & tournament log"));
    setMinimumSize(600, 300);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    CreateControls();
    CreateRowMenu();
    // Stays set until LoadMatches clears it. Until then clicks, keys and F5 do nothing and the
    // window refuses to close.
    m_busy = true;
    m_dragToken = 9999;
    strGrid->setToolTip(QStringLiteral("Doubleclick to view match."));
    // Setting the index in code does not emit QComboBox::activated, so this starts no load.
    cmbFilter->setCurrentIndex(0);
    FillTournaments();
    FillPentathlons();
    FillRoundRobins();
    // Without an area the window stands alone and mdiArea() is null when a match is opened from
    // it.
    if (area) area->addSubWindow(this);
}

TfrmMatchLog::~TfrmMatchLog() = default;

// Creates the tool bar, the grid, the three lists and the status bar in one client widget. The
// event filters set here are what bring keys and mouse events to eventFilter.
void TfrmMatchLog::CreateControls() {
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);

    advBar = new QToolBar;
    // The slot may be null: Close uses that, because QWidget::close returns a bool and does not
    // fit the slot type.
    const auto button = [this](const QString& text, const QString& hint, void (TfrmMatchLog::*slot)()) {
        auto* b = new QToolButton;
        b->setText(text);
        b->setToolTip(hint);
        advBar->addWidget(b);
        if (slot) connect(b, &QToolButton::clicked, this, [this, slot] { (this->*slot)(); });
        return b;
    };
    cmdCloseA = button(QStringLiteral("Close"), QStringLiteral("Close"), nullptr);
    // Goes through closeEvent, so the button is refused during a load like the title bar's close
    // box.
    connect(cmdCloseA, &QToolButton::clicked, this, &QWidget::close);
    cmdPrintA = button(QStringLiteral("Print"), QStringLiteral("Print"), &TfrmMatchLog::DoPrint);
    cmdSaveAsA = button(QStringLiteral("Save as"), QStringLiteral("Save grid contents to a file..."),
                        &TfrmMatchLog::cmdSaveAsAClick);
    cmdExcelA = button(QStringLiteral("Excel"), QStringLiteral("Send contents of grid to Excel..."),
                       &TfrmMatchLog::cmdExcelAClick);
    AdvToolBarButton5 = button(QStringLiteral("Refresh"), QStringLiteral("Run query..."), &TfrmMatchLog::RefreshClick);
    advBar->addWidget(new QLabel(QStringLiteral(" Filter ")));
    cmbFilter = new QComboBox;
    cmbFilter->addItems(MatchLogFilterLines());
    cmbFilter->setMaxVisibleItems(12);
    advBar->addWidget(cmbFilter);
    // activated is emitted for a choice by the user, also when the same line is chosen again, and
    // not for changes made in code.
    connect(cmbFilter, &QComboBox::activated, this, &TfrmMatchLog::cmbFilterChange);
    cmdExport = button(QStringLiteral("Export"), QStringLiteral("Export scores to file"), &TfrmMatchLog::cmdExportClick);
    layout->addWidget(advBar);
    layout->addWidget(new QLabel(QStringLiteral("Set filter and click on the refresh button to reload data")));

    Grid.Reset(colCount);
    // The captions, the widths below and the values appended in LoadMatchLogGrid all follow the
    // order of TColumn; a new column has to be added in each of these places.
    Grid.SetHeaders({QStringLiteral("No"), QString(), QStringLiteral("Title"), QStringLiteral("Result"),
                     QStringLiteral("Average"), QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("MT"),
                     QStringLiteral("Format"), QStringLiteral("PT"), QString()});
    const int widths[colCount] = {34, 30, 260, 40, 74, 110, 45, 45, 46, 39, 0};
    for (int c = 0; c < colCount; ++c)
        Grid.SetColumnWidth(c, widths[c]);
    Grid.SetColumnHidden(colDateKey, true);
    // Runs over Result, Average, Date and Type, columns 3 to 6, so their order in TColumn matters
    // here.
    for (int c = colResult; c <= colType; ++c)
        Grid.SetColumnAlignment(c, Qt::AlignCenter);
    // Grid rows count from 1 under the header: model row 0 is odd.
    Grid.SetBanding(kBandColour, QColor(Qt::white));
    Grid.SetSortStyle(colResult, ssAlphabetic);
    Grid.SetSortStyle(colDateKey, ssDate);
    // One row without a title stands for an empty log. The handlers recognise it by its missing
    // title or its match id of 0.
    Grid.SetRowCount(1);
    strGrid = new TKsmGridView;
    strGrid->setModel(&Grid);
    strGrid->SyncColumns();
    strGrid->verticalHeader()->hide();
    strGrid->verticalHeader()->setDefaultSectionSize(18);
    strGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    strGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    strGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strGrid->SetSortOnHeaderClick(true);
    // Without tracking, moves arrive just while a button is held, and the tool tip could not
    // change with the column under the mouse.
    strGrid->setMouseTracking(true);
    strGrid->installEventFilter(this);
    // Keys arrive at the view but mouse events at its viewport, so both are filtered.
    strGrid->viewport()->installEventFilter(this);
    connect(strGrid, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { strGridClickCell(i.row(), i.column()); });
    connect(strGrid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { strGridDblClickCell(i.row(), i.column()); });
    connect(strGrid, &TKsmGridView::ButtonClick, this, &TfrmMatchLog::strGridButtonClick);
    layout->addWidget(strGrid, 1);

    auto* lists = new QHBoxLayout;
    const auto list = [&](const QString& caption, int tag) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(caption));
        auto* l = new QListWidget;
        l->setProperty("Tag", tag);
        // Lets F5 reload the log from a list as well, and Delete work in the tournament list.
        l->installEventFilter(this);
        box->addWidget(l);
        lists->addLayout(box, 1);
        return l;
    };
    lstTournaments = list(QStringLiteral("Tournaments - Drawsheets"), 0);
    lstRR = list(QStringLiteral("Round Robins"), 1);
    lstPent = list(QStringLiteral("Pentathlons"), 0);
    connect(lstTournaments, &QListWidget::itemDoubleClicked, this, [this] { lstTournamentsDblClick(); });
    connect(lstRR, &QListWidget::itemDoubleClicked, this, [this] { lstRRDblClick(); });
    connect(lstPent, &QListWidget::itemDoubleClicked, this, [this] { lstPentDblClick(); });
    layout->addLayout(lists);

    stBar = new QStatusBar;
    stCount = new QLabel;
    stCount->setMinimumWidth(150);
    stProgress = new QProgressBar;
    stProgress->setFixedWidth(150);
    stProgress->setTextVisible(false);
    stText = new QLabel;
    stBar->addWidget(stCount);
    stBar->addWidget(stProgress);
    stBar->addWidget(stText, 1);
    layout->addWidget(stBar);
    // The sub window takes ownership of the client widget and with it of the controls in its
    // layouts.
    setWidget(client);
    resize(900, 600);
}

// Builds the row menu once; PrepareRowMenu adapts its items and captions to a row before each
// popup. The handlers take no row, they read the selected one.
void TfrmMatchLog::CreateRowMenu() {
    mnuMatchLog = new QMenu(this);
    const auto item = [this](const QString& caption, void (TfrmMatchLog::*slot)()) {
        QAction* a = mnuMatchLog->addAction(caption);
        if (slot) connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    // Has no handler: it is the menu's heading, and its text becomes the title of the row.
    mnoNone = item(QStringLiteral("*"), nullptr);
    mnuMatchLog->addSeparator();
    mnuDelmatch = item(QStringLiteral("Delete selected match"), &TfrmMatchLog::mnuDelmatchClick);
    mnuMatchLog->addSeparator();
    mnuBiccExp = item(QStringLiteral("Save selected match to BDO BICC import format"), &TfrmMatchLog::mnuBiccExpClick);
    mnuBicc = item(QStringLiteral("Print BICC/Super League match in BDO style"), &TfrmMatchLog::mnuBiccClick);
    mnuPreview = item(QStringLiteral("Preview BICC/Super League match in BDO style"), &TfrmMatchLog::mnuPreviewClick);
    mnuAmatches = item(QStringLiteral("Print the stats from\"A\" and \"B\" matches"), &TfrmMatchLog::mnuAmatchesClick);
    mnuBDO = item(QStringLiteral("Print match (detailed with stats)"), &TfrmMatchLog::mnuBDOClick);
    mnuExcel = item(QStringLiteral("Send match data to Excel"), &TfrmMatchLog::mnuExcelClick);
    mnuTeam = item(QStringLiteral("Print match resume (only the stats and result)"), &TfrmMatchLog::mnuTeamClick);
    mnuPrint = item(QStringLiteral("Print scoresheets from selected match"), &TfrmMatchLog::mnuPrintClick);
    mnuMatchLog->addSeparator();
    mnuRename = item(QStringLiteral("Rename match"), &TfrmMatchLog::RenameMatch);
    mnuMatchLog->addSeparator();
    mnuViewM = item(QStringLiteral("View match in the \"Match viewer\" screen"), &TfrmMatchLog::mnuViewMClick);
    mnuDetails = item(QStringLiteral("View match details"), &TfrmMatchLog::mnuDetailsClick);
    mnuMatchEdit = item(QStringLiteral("Open in match editor"), &TfrmMatchLog::mnuMatchEditClick);
    mnuMatchLog->addSeparator();
    mnuExp = item(QStringLiteral("Export all matches in Ksm import format"), &TfrmMatchLog::mnuExpClick);
}

// ---- loading ---------------------------------------------------------------------------------

void TfrmMatchLog::SetToolBarEnabled(bool on) { advBar->setEnabled(on); }

void TfrmMatchLog::LoadMatches() {
    m_busy = true;
    SetToolBarEnabled(false);
    LoadMatchLogGrid(0);
    SetToolBarEnabled(true);
    m_busy = false;
}

// Reloads the grid for one filter line and then updates the count. The busy flag and the disabled
// tool bar keep a second load from starting while the progress bar repaints the program.
void TfrmMatchLog::DoFilter(int index) {
    SetToolBarEnabled(false);
    m_busy = true;
    LoadMatchLogGrid(index);
    SetToolBarEnabled(true);
    m_busy = false;
    ShowMatchCount();
}

// Replaces the grid's rows with the matches of one filter category. Ends with the rows read, or
// with the single empty row when the read failed or found nothing; m_readFailed tells these two
// apart.
void TfrmMatchLog::LoadMatchLogGrid(int filterIndex) {
    // The progress bar repaints inside the load; the grid, which would be
    // painted with it, shows its rows once they are all in and fitted.
    strGrid->setUpdatesEnabled(false);
    // A guard, because the function has more than one way out; a grid left with updates off would
    // stay unpainted.
    const auto showGrid = qScopeGuard([this] { strGrid->setUpdatesEnabled(true); });
    Grid.ClearRows();
    Grid.SetRowCount(1);
    const int factor = AverageFactor();
    // The Date and Average texts are made for the rows that are shown (or
    // sorted, filtered, copied, printed, written), in the locale of the
    // load: a national log's hundred thousand of each were a good part of
    // its opening. The cells keep the stored date and both averages.
    const QLocale locale;
    Grid.SetColumnMaker(colDate, [locale](const QVariant& stored) {
        return QVariant(MatchLogDateText(stored.toString(), locale));
    });
    // Takes the pair stored by SetCellSource and joins both averages with a hyphen, left side
    // first.
    Grid.SetColumnMaker(colAverage, [locale](const QVariant& sides) {
        const auto a = sides.value<TSidesAverages>();
        return QVariant(AverageText(a.Left, locale) + QLatin1Char('-') + AverageText(a.Right, locale));
    });
    // Results and formats repeat from row to row: each text is made once
    // and shared by the rows that show it.
    QHash<qint64, QString> results;
    QHash<int, QString> formats;
    // Returns a reference into the hash, which a later insert into the same hash may invalidate.
    // Results and formats have a hash each, so making the format text leaves the result reference
    // of the same row valid.
    const auto shared = [](auto& texts, auto key, const auto& make) -> const QString& {
        auto it = texts.find(key);
        if (it == texts.end()) it = texts.insert(key, make());
        return *it;
    };
    // The bar moves from the start of the read and the program is painted
    // along it: a national federation's log reads for seconds. Each row
    // goes into the grid as it is read; the view takes them all at once.
    const auto idle = qScopeGuard([this] { stProgress->setValue(0); });
    bool read = false;
    int n = 0;
    {
        // The block ends the batch and the progress steps before the columns are fitted below, so
        // the fit works on the complete rows.
        TKsmProgressSteps reading(stProgress, 1, TKsmProgressSteps::kPaintWindows);
        const TKsmGridModel::TBatch batch(Grid);
        // Removes the empty row set above. Otherwise the first match would be appended as row 1
        // while its sources and id went to row 0.
        Grid.ClearRows();
        read = GuardCommand([&] {
            ReadMatchLogRowsOfCategory(
                SharedDb(), filterIndex,
                [&](const TMatchLogRow& r, int count) {
                    // The count is known with the first row, so the room for all rows is reserved
                    // once.
                    if (n == 0) Grid.ReserveRows(count);
                    ++n;
                    const double left = AverageOf(r.Sums.PointsLeft, r.Sums.DartsLeft, factor);
                    const double right = AverageOf(r.Sums.PointsRight, r.Sums.DartsRight, factor);
                    // Packs both scores into one key: 3-2 becomes 3 * 2^32 + 2 = 12884901890 and
                    // yields the text "3-2". The quint32 cast keeps a negative right score from
                    // spreading its sign bits over the left half.
                    const QString& result = shared(results, (qint64(r.LegSetL) << 32) | quint32(r.LegSetR), [&r] {
                        return QString::number(r.LegSetL) + QLatin1Char('-') + QString::number(r.LegSetR);
                    });
                    const QString& format = shared(formats, r.LegFormat, [&r] { return QString::number(r.LegFormat); });
                    // Average and Date are left empty here and get their source values below. The
                    // match type name goes under Type, the game type name under MT and the stored
                    // date into the hidden key column.
                    Grid.AppendRow({n, QVariant(), r.Title, result, QVariant(), QVariant(),
                                    MatchLogMatchTypeName(r.MatchType), MatchLogGameTypeName(r.GameType), format,
                                    MatchLogPlayerTypeName(r.PlayerType), r.TheDate});
                    // Holds because rows are appended to a cleared grid: the first match has n = 1
                    // and row 0.
                    const int row = n - 1;
                    Grid.SetCellSource(row, colAverage, QVariant::fromValue(TSidesAverages{left, right}));
                    Grid.SetCellSource(row, colDate, r.TheDate);
                    Grid.AddButton(row, colMenu, QStringLiteral("+"), QSize(16, 16));
                    // The match id and kind code ride on the cells' integers:
                    // a hidden value would be memory of its own for each.
                    Grid.SetInts(row, colTitle, r.Id);
                    // Read again by PrepareRowMenu to decide which menu items fit the row.
                    Grid.SetInts(row, colType, MatchLogKindCode(r.GameType, r.PlayerType));
                },
                [&reading](int position, int count) { reading.Show(position, count); });
        });
        // A failed read shows no part of the log; an empty one its one empty row.
        if (!read || n == 0) {
            Grid.ClearRows();
            Grid.SetRowCount(1);
        }
    }
    // Set before the early return, since ShowMatchCount needs it after a failed read too.
    m_readFailed = !read;
    if (!read || n == 0) return;
    strGrid->AutoSizeColumns();
}

int TfrmMatchLog::MatchCount() const { return KsmListedRecords(Grid, colTitle); }

bool TfrmMatchLog::HasMatches() const { return Grid.RowCount() > 0 && !Grid.Text(0, colTitle).isEmpty(); }

void TfrmMatchLog::ShowMatchCount() {
    // A blank count, not a zero: after a failed read the number of matches is unknown.
    if (m_readFailed) stCount->clear();
    else stCount->setText(MatchLogCountText(MatchCount()));
}

// Gives 0 for a row outside the grid, so the -1 of SelectedRow can be passed in unchecked. Callers
// treat ids below 1 as no match.
int TfrmMatchLog::MatchIdOfRow(int row) const {
    return row >= 0 && row < Grid.RowCount() ? Grid.Ints(row, colTitle) : 0;
}

int TfrmMatchLog::SelectedRow() const {
    const QModelIndex i = strGrid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Ignores a row outside the grid. Setting the current index is what makes the row commands act on
// this row, as SelectedRow reads that index.
void TfrmMatchLog::SelectRow(int row) {
    if (row < 0 || row >= Grid.RowCount()) return;
    strGrid->setCurrentIndex(Grid.index(row, colTitle));
    strGrid->selectRow(row);
}

int TfrmMatchLog::SelectedMatchId() const { return MatchIdOfRow(SelectedRow()); }

QString TfrmMatchLog::SelectedTitle() const {
    const int row = SelectedRow();
    return row >= 0 ? Grid.Text(row, colTitle) : QString();
}

// ---- grid events -----------------------------------------------------------------------------

void TfrmMatchLog::RefreshClick() {
    if (m_busy) return;  // F5 during a load does nothing
    // An index of -1, no line chosen, reloads nothing.
    if (cmbFilter->currentIndex() >= 0) DoFilter(cmbFilter->currentIndex());
}

// Some filter lines reload as soon as they are chosen; for the others the user clicks Refresh.
void TfrmMatchLog::cmbFilterChange(int index) {
    if (MatchLogFilterReloadsAtOnce(index)) DoFilter(index);
}

// Selects the clicked row and takes its drag token. A click in the Date column also opens the date
// box, except on the empty row.
void TfrmMatchLog::strGridClickCell(int row, int column) {
    if (m_busy || row < 0) return;
    SelectRow(row);
    m_dragToken = MatchLogDragToken(MatchIdOfRow(row));
    if (column == colDate && !Grid.Text(row, colTitle).isEmpty()) EditDate(row);
}

void TfrmMatchLog::strGridDblClickCell(int row, int column) {
    // The "+" column has its own signal, so a quick double click on the button does not open the
    // viewer as well.
    if (m_busy || column == colMenu) return;
    const int id = MatchIdOfRow(row);
    if (id > 0) OpenMatchViewer(mdiArea(), 0, QString::number(id));
}

// Has to run before each popup: it selects the row the menu handlers will read and shows the items
// that fit its kind code.
void TfrmMatchLog::PrepareRowMenu(int row) {
    SelectRow(row);
    const TMatchLogMenuItems items = MatchLogMenuItems(Grid.Ints(row, colType));
    mnuBiccExp->setVisible(items.CountyFile);
    mnuBicc->setVisible(items.CountySheets);
    mnuPreview->setVisible(items.CountySheets);
    mnuAmatches->setVisible(items.CountySheets);
    mnuTeam->setVisible(items.Resume);
    // Every caption that names a match names the row the menu acts on.
    // A title's "&" ("Dog & Duck") is shown, not taken as a mnemonic.
    const QString title = DoubleAmpersands(Grid.Text(row, colTitle));
    // A title "Dog & Duck" is set as "Dog && Duck", which the menu displays with one ampersand.
    mnoNone->setText(title);
    mnuPrint->setText(title.isEmpty() ? QStringLiteral("Print scoresheets from selected match")
                                      : QStringLiteral("Print score sheets: ") + title);
}

void TfrmMatchLog::strGridButtonClick(int row, int column) {
    if (m_busy || column != colMenu) return;
    PrepareRowMenu(row);
    // popup returns at once and the chosen command runs later, so that command depends on the row
    // selected above.
    mnuMatchLog->popup(QCursor::pos() + QPoint(8, 0));
}

void TfrmMatchLog::strGridRightPress(int row, const QPoint& globalPos) {
    // A right click on a row opens its menu, as the main window's hint for
    // the log promises.
    if (m_busy) return;
    PrepareRowMenu(row);
    mnuMatchLog->popup(globalPos);
}

// Delete and F2 on the grid. The id is checked first, so neither does anything without a selected
// match.
void TfrmMatchLog::strGridKeyDown(int key) {
    if (m_busy) return;
    const int row = SelectedRow();
    const int id = MatchIdOfRow(row);
    if (id < 1) return;
    if (key == Qt::Key_Delete) {
        DoDelete(id, row);
        strGrid->viewport()->update();
    } else if (key == Qt::Key_F2) {
        RenameMatch();
    }
}

// The payload has the match id, its token and its title; a row of -1 gives id 0 and an empty
// title.
QMimeData* TfrmMatchLog::DragMimeData(int row) const {
    const int id = MatchIdOfRow(row);
    return ksm::MakeDragMimeData(
        {ksm::DragKind::PlayedMatch, id, MatchLogDragToken(id), row >= 0 ? Grid.Text(row, colTitle) : QString()});
}

// Handles F5, Delete and F2 for the grid and the lists, and the right click, the tool tip and the
// drag on the grid's viewport. Returning true keeps the event from the watched control; what is
// not handled goes to the base class, which has a filter of its own.
bool TfrmMatchLog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F5) {
            RefreshClick();
            return true;
        }
        if (watched == strGrid && (key == Qt::Key_Delete || key == Qt::Key_F2)) {
            strGridKeyDown(key);
            return true;
        }
        if (watched == lstTournaments && key == Qt::Key_Delete) {
            lstTournamentsKeyDown(key);
            return true;
        }
    }
    // strGrid is null until CreateControls has made it, and the base class can have events
    // filtered before that.
    if (strGrid && watched == strGrid->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            const int row = strGrid->rowAt(m->position().toPoint().y());
            // Each press drops a row remembered from an earlier one, also when it lands below the
            // last row, where rowAt gives -1.
            m_pressRow = -1;
            if (row >= 0 && !Grid.Text(row, colTitle).isEmpty()) {
                if (m->button() == Qt::RightButton) {
                    strGridRightPress(row, m->globalPosition().toPoint());
                    return true;
                }
                if (m->button() == Qt::LeftButton) {
                    // Remembers a possible drag only. The press still reaches the grid, so
                    // selecting and clicking work as usual.
                    m_pressRow = row;
                    m_pressAt = m->position().toPoint();
                }
            }
        } else if (e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPoint at = m->position().toPoint();
            strGrid->viewport()->setToolTip(strGrid->columnAt(at.x()) == colMenu
                                                ? QStringLiteral("Click for options...")
                                                : QStringLiteral("Doubleclick to view match."));
            // A drag needs four pixels of movement, across and down added: from (100, 50) a move
            // to (102, 52) starts it, one to (102, 51) does not.
            if (m_pressRow >= 0 && (m->buttons() & Qt::LeftButton) && !m_busy &&
                (at - m_pressAt).manhattanLength() >= 4) {
                const int row = m_pressRow;
                // Cleared before the drag runs, because the drag takes over the mouse and the
                // release handled below may not arrive.
                m_pressRow = -1;
                m_dragToken = MatchLogDragToken(MatchIdOfRow(row));
                QMimeData* data = DragMimeData(row);
                if (DragRunner) {
                    DragRunner(strGrid, data);
                } else {
                    auto* drag = new QDrag(strGrid);
                    // The drag takes ownership of the mime data, and exec waits until it is
                    // dropped or cancelled.
                    drag->setMimeData(data);
                    drag->exec(Qt::CopyAction);
                }
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_pressRow = -1;
        }
    }
    return QMdiSubWindow::eventFilter(watched, e);
}

// Catches F5 when the focus is on a control without the event filter, such as one in the tool bar,
// and the key travels up to the window.
void TfrmMatchLog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        RefreshClick();
        return;
    }
    QMdiSubWindow::keyPressEvent(e);
}

void TfrmMatchLog::closeEvent(QCloseEvent* e) {
    // The load paints the program while it runs; a close accepted then would delete the window
    // under it.
    if (m_busy) {
        e->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(e);
}

// ---- the ongoing-match guard -------------------------------------------------------------------

bool TfrmMatchLog::MatchBeingScored(int matchId) {
    // Looks through the X01 windows below the main window, last to first, and compares the match
    // id held by each scoring window.
    const QList<ksm::WindowHandle> windows = ksm::WindowRegistry::childrenByTag(MainWindowHandle, KM_TAG_X01);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        // Gives null for a window of another class, which is passed over.
        auto* w = dynamic_cast<KsmScoringWindow*>(ksm::WindowRegistry::find(*it));
        if (w && w->ScoringMatch().Left().MatchId == matchId) return true;
    }
    return false;
}

// Creates, fits, shows, loads and counts the log, in that order. The fit bounds the size by the
// viewport and then raises it to the minimum: 900 by 600 in a viewport of 500 by 400 becomes 600
// by 400. The window frees itself when closed, so the result must not be used after that.
TfrmMatchLog* ShowMatchLog(QMdiArea* area) {
    auto* w = new TfrmMatchLog(area);
    // A small main window gets a log that fits inside it, down to its minimum.
    if (area) w->resize(w->size().boundedTo(area->viewport()->size()).expandedTo(w->minimumSize()));
    // Shown before its rows are read, so that its bar is seen moving.
    w->show();
    // Its title bar and tool bar stay in sight, also where the area placed
    // it partly left of or above its viewport.
    if (w->x() < 0 || w->y() < 0) w->move(std::max(0, w->x()), std::max(0, w->y()));
    w->LoadMatches();
    w->ShowMatchCount();
    return w;
}
