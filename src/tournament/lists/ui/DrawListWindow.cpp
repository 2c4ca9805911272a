/*
 * Runs the list window of a draw: a grid of matches with toolbars for paid flags, tosses, card
 * texts and printing. A derived window supplies the column numbers, calls CreateControls before
 * anything that touches a control, and fills the grid through LoadList. From then on the grid is
 * the working copy: tosses, paid clicks and cards take their ids and texts from its cells, hidden
 * columns included. Database and print work started from a button mostly runs inside GuardCommand,
 * and m_tournamentId decides which tournament is read and written.
 */
#include "tournament/lists/ui/DrawListWindow.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Util.h"
#include "data/ui/drtUtilsUi.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmWaitCursor.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/ui/KsmGridPrintUi.h"
#include "settings/keys/PrintSettings.h"
#include "tournament/lists/DrawList_Rules.h"
#include "tournament/lists/store/DrawPlayerList_DbStore.h"
#include "data/ui/KsmCommandGuard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kDefaultFooter = QStringLiteral("Please return card to the control desk");
const QString kDefaultFont = ksm::setting::CardHeaderFont.def();
const QString kDefaultSize = ksm::setting::CardHeaderFontSize.def();
// Serves both as the choices of the toss editor and as the check in strDComboChange, so a new
// choice has to be added here to be accepted there.
const QStringList kTossItems = {QStringLiteral("N"), QStringLiteral("L"), QStringLiteral("R")};

} // namespace

// Builds no controls; the control pointers may be used once CreateControls has run. Closing
// deletes the window, so a caller must not keep using its pointer afterwards.
TDrawListWindow::TDrawListWindow(QMdiArea* area, const char* name, const TColumns& columns)
    : QMdiSubWindow(nullptr), C(columns) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(name));
    if (area) area->addSubWindow(this);
}

// Headers and widths go by column position, while textColumns and numberColumns name the columns
// that can be edited as text or as positive numbers.
void TDrawListWindow::CreateControls(const QStringList& headers, const QList<int>& widths,
                                     const QList<int>& textColumns, const QList<int>& numberColumns) {
    auto* client = new QWidget(this);
    m_layout = new QVBoxLayout(client);
    m_layout->setContentsMargins(0, 0, 0, 0);
    tBar = new QToolBar(client);
    tBar->setObjectName(QStringLiteral("tBar"));
    cmdClose = AddToolButton(tBar, "cmdClose", QStringLiteral("Close"), QStringLiteral("Close tournament form"), true);
    cmdPrint = AddToolButton(tBar, "cmdPrint", QStringLiteral("Cards"), QStringLiteral("Print assignment cards..."),
                             true);
    cmbFilter = new QComboBox(tBar);
    cmbFilter->setObjectName(QStringLiteral("cmbFilter"));
    cmbFilter->addItems({QStringLiteral("All players"), QStringLiteral("Paid"), QStringLiteral("Not paid")});
    cmbFilter->setCurrentIndex(0);
    // A widget in a toolbar is shown and hidden through the action addWidget returns; hiding the
    // combo box itself would not last.
    tBar->addWidget(cmbFilter)->setVisible(false);  // takes no part in loading
    cmdRefresh = AddToolButton(tBar, "cmdRefresh", QStringLiteral("Refresh"),
                               QStringLiteral("Set filter and then click the \"refresh\" icon."), true);
    cmdPlist = AddToolButton(tBar, "cmdPlist", QStringLiteral("List"), QStringLiteral("Print list"), true);
    cmdPaid = AddToolButton(tBar, "cmdPaid", QStringLiteral("Paid"),
                            QStringLiteral("Set \"paid\" value from player settings"), true);
    cmdToss = AddToolButton(tBar, "cmdToss", QStringLiteral("Toss"), QStringLiteral("Random toss of all matches"),
                            true);
    chkTwo = new QCheckBox(QStringLiteral("Print one card pr player"), tBar);
    chkTwo->setObjectName(QStringLiteral("chkTwo"));
    tBar->addWidget(chkTwo);
    cmdPic = AddToolButton(tBar, "cmdPic", QStringLiteral("Picture"),
                           QStringLiteral("Add picture/logo to assignment card.\r\nThe picture is saved to the "
                                          "active database."),
                           true);
    cmdClear = AddToolButton(tBar, "cmdClear", QStringLiteral("Clear picture"), QStringLiteral("Clear footer picture"),
                             true);

    m_cardBar = new QToolBar(client);
    m_cardBar->setObjectName(QStringLiteral("cardBar"));
    txtHeader = new QLineEdit(m_cardBar);
    txtHeader->setObjectName(QStringLiteral("txtHeader"));
    txtHeader->setToolTip(QStringLiteral("Card header"));
    txtHeader->setMaxLength(100);
    m_cardBar->addWidget(txtHeader);
    txtFooter = new QLineEdit(m_cardBar);
    txtFooter->setObjectName(QStringLiteral("txtFooter"));
    txtFooter->setToolTip(QStringLiteral("Footer"));
    txtFooter->setMaxLength(100);
    m_cardBar->addWidget(txtFooter);
    cmdSaveH = AddToolButton(m_cardBar, "cmdSaveH", QStringLiteral("Save"),
                             QStringLiteral("Save card header and footer"), true);
    labFont = new QLabel(QStringLiteral("Card font"), m_cardBar);
    m_cardBar->addWidget(labFont);
    advFont = new QComboBox(m_cardBar);
    advFont->setObjectName(QStringLiteral("advFont"));
    advFont->setToolTip(QStringLiteral("Select header font"));
    advFont->addItems(QFontDatabase::families());
    // The system may lack the default font. Adding it here lets findText find it, so the default
    // can be selected like an installed font.
    if (advFont->findText(kDefaultFont) < 0) advFont->addItem(kDefaultFont);
    m_cardBar->addWidget(advFont);
    m_cardBar->addWidget(new QLabel(QStringLiteral("  Size"), m_cardBar));
    advFsize = new QComboBox(m_cardBar);
    advFsize->setObjectName(QStringLiteral("advFsize"));
    for (int size : QFontDatabase::standardSizes()) advFsize->addItem(QString::number(size));
    m_cardBar->addWidget(advFsize);

    labGrp = new QLabel(QStringLiteral("All columns can be sorted (asc. or desc. order) by clicking on the column "
                                       "headers. The arrow indicates the sort direction in the sort column\r\nTo "
                                       "remove rows, click row and press the \"DEL\" key on your keyboard"),
                        client);
    labGrp->setObjectName(QStringLiteral("labGrp"));

    strD.Reset(C.Count);
    strD.SetHeaders(headers);
    // A widths list shorter than the column count is allowed; the columns left over get no width
    // here. Widths and hidden flags are set on the model before SyncColumns is called on the view.
    for (int c = 0; c < C.Count && c < widths.size(); ++c) strD.SetColumnWidth(c, widths[c]);
    // These columns are hidden, not dropped: RowInput, TossAll and the paid check boxes read ids
    // and formats from their cells.
    for (int c : {C.PlayerId, C.Match, C.Format, C.OpponentId}) strD.SetColumnHidden(c, true);
    strDView = new TKsmGridView(client);
    strDView->setObjectName(QStringLiteral("strD"));
    strDView->setModel(&strD);
    strDView->SyncColumns();
    strDView->SetSortOnHeaderClick(true);
    // The toss column C.Start is not put in this set; strDCanEditCell allows it separately.
    m_editable = QSet<int>(textColumns.begin(), textColumns.end());
    m_editable.unite(QSet<int>(numberColumns.begin(), numberColumns.end()));
    for (int c : textColumns) strDView->SetEditor(c, TKsmGridView::ekText);
    for (int c : numberColumns) strDView->SetEditor(c, TKsmGridView::ekPositiveNumber);
    strDView->SetEditor(C.Start, TKsmGridView::ekComboList, kTossItems);
    strDView->CanEdit = [this](int row, int column) { return strDCanEditCell(row, column); };
    // Lets eventFilter see the grid's key presses before the grid handles them, which the DEL key
    // needs.
    strDView->installEventFilter(this);

    m_layout->addWidget(tBar);
    m_layout->addWidget(m_cardBar);
    m_layout->addWidget(labGrp);
    m_layout->addWidget(strDView, 1);
    setWidget(client);

    connect(cmdClose, &QToolButton::clicked, this, &QWidget::close);
    connect(cmdPrint, &QToolButton::clicked, this, &TDrawListWindow::cmdPrintClick);
    connect(cmdRefresh, &QToolButton::clicked, this, &TDrawListWindow::cmdRefreshClick);
    connect(cmdPlist, &QToolButton::clicked, this, &TDrawListWindow::cmdPlistClick);
    connect(cmdPaid, &QToolButton::clicked, this, &TDrawListWindow::cmdPaidClick);
    connect(cmdToss, &QToolButton::clicked, this, &TDrawListWindow::TossAll);
    connect(cmdPic, &QToolButton::clicked, this, [this] { cmdPicClick(); });
    connect(cmdClear, &QToolButton::clicked, this, [this] { cmdClearClick(); });
    connect(cmdSaveH, &QToolButton::clicked, this, &TDrawListWindow::cmdSaveHClick);
    connect(strDView, &TKsmGridView::CheckBoxMouseUp, this, &TDrawListWindow::strDCheckBoxMouseUp);
    connect(strDView, &TKsmGridView::ButtonClick, this, &TDrawListWindow::strDButtonClick);
    connect(strDView, &TKsmGridView::ComboChange, this,
            [this](int row, int column, int, const QString& text) { strDComboChange(row, column, text); });
    // toggled also fires when code changes the box, so the setChecked in ReadCardSettings may
    // write back the value it has just read, which changes nothing.
    connect(chkTwo, &QCheckBox::toggled, this, [](bool on) { ksm::setting::PrintTwo.write(on); });
}

// Call once, after CreateControls: a second call would connect the combo boxes again, and each
// pick would then be written twice. A stored font or size that is not listed gives index -1, and
// the box shows no choice.
void TDrawListWindow::ReadCardSettings() {
    chkTwo->setChecked(ksm::setting::PrintTwo.read());
    advFont->setCurrentIndex(advFont->findText(ksm::setting::CardHeaderFont.read()));
    advFsize->setCurrentIndex(advFsize->findText(ksm::setting::CardHeaderFontSize.read()));
    // Written once the user picks an item, so a stored value the lists lack
    // stays stored.
    connect(advFont, &QComboBox::activated, this,
            [this](int) { ksm::setting::CardHeaderFont.write(advFont->currentText()); });
    connect(advFsize, &QComboBox::activated, this,
            [this](int) { ksm::setting::CardHeaderFontSize.write(advFsize->currentText()); });
}

// With no item selected the cards use the default font, although the setting may hold another
// name. CardFontSize follows the same rule.
QString TDrawListWindow::CardFontName() const {
    return advFont->currentIndex() < 0 ? kDefaultFont : advFont->currentText();
}

QString TDrawListWindow::CardFontSize() const {
    return advFsize->currentIndex() < 0 ? kDefaultSize : advFsize->currentText();
}

void TDrawListWindow::SetMatchesPerGroup(int matches) {
    m_matchesPerGroup = matches;
    labGrp->setProperty("Tag", matches);
}

// ---- loading --------------------------------------------------------------------------------

void TDrawListWindow::LoadCardTexts(const QString& header) {
    // The defaults go in first and a stored text replaces them when it is not empty. A footer
    // saved as empty therefore comes back as the default footer at the next load. m_tournamentId
    // must be set before this runs.
    txtFooter->setText(kDefaultFooter);
    txtHeader->setText(header);
    const auto stored = LoadHeaderFooter(m_tournamentId, QStringLiteral("Tournament"));
    if (!stored->FHeader.isEmpty()) txtHeader->setText(stored->FHeader);
    if (!stored->FFooter.isEmpty()) txtFooter->setText(stored->FFooter);
}

void TDrawListWindow::BeginMatchCard() {
    cmdPrint->setEnabled(false);
    cmdRefresh->setEnabled(false);
    cmbFilter->setEnabled(false);
    cmdPaid->setEnabled(false);  // no list to copy the register's flags into here
}

// Clears the old rows before setting the count, so no cell contents of an earlier list carry over
// into the new one.
void TDrawListWindow::PrepareGrid(int rows) {
    strD.ClearRows();
    strD.SetRowCount(rows);
}

void TDrawListWindow::AddCardButton(int row) { strD.AddButton(row, C.Print, QStringLiteral("Card"), QSize(30, 16)); }

// Reloads the grid from nothing; edits and removed rows that exist only in the window are lost.
// Tosses are not read here, so the refresh and paid commands call SyncToss(true) afterwards.
void TDrawListWindow::LoadList() {
    TBusy busy(*this);
    ksm::WaitCursor wait;
    PrepareGrid(0);
    // Remembered so that cmdRefreshClick can return to this tournament even if m_tournamentId has
    // been changed since.
    m_loadedTournamentId = m_tournamentId;
    LoadRows();
    // Must follow LoadRows, which supplies the rows to number. strDCanEditCell refuses to edit a
    // row whose C.No cell is empty.
    strD.NumberColumn(C.No);
    strDView->AutoSizeColumns(1);
}

// ---- toss ----------------------------------------------------------------------------------

void TDrawListWindow::SyncToss(bool read) {
    ksm::WaitCursor wait;
    const QSqlDatabase db = SharedDb();
    std::vector<TDrawToss> tosses;
    for (int row = 0; row < strD.RowCount(); ++row) {
        // The integer kept with the player cell is the match number plus 1, so match 0 can be told
        // from no match: 1 gives match 0, while 0 gives -1 and the row is skipped.
        const int match = strD.Ints(row, C.Player) - 1;
        if (match < 0) continue;
        if (read)
            strD.SetCell(row, C.Start, ReadToss(db, m_tournamentId, match));
        else
            tosses.push_back({match, strD.Text(row, C.Start)});
    }
    if (!read) WriteTosses(db, m_tournamentId, tosses);
}

void TDrawListWindow::strDComboChange(int row, int column, const QString& text) {
    if (column != C.Start || !kTossItems.contains(text)) return;
    // The cell takes the choice before the checks below, so a row without a match or without both
    // ids shows it in the window but stores nothing.
    strD.SetCell(row, C.Start, text);
    const int match = strD.Ints(row, C.Player) - 1;
    if (strD.Text(row, C.Player).isEmpty() || match < 0) return;
    if (strD.Text(row, C.PlayerId).isEmpty() || strD.Text(row, C.OpponentId).isEmpty()) return;
    GuardCommand([&] {
        WriteToss(SharedDb(), m_tournamentId, match, text);
    });
}

// Works on the rows now in the grid, so rows removed with DEL take no part. The new tosses go into
// the cells first, and SyncToss(false) then stores them from there.
void TDrawListWindow::TossAll() {
    const int rows = strD.RowCount();
    if (rows < 2) return;
    bool tossed = false;
    for (int row = 0; row < rows; ++row) {
        const QString s = strD.Text(row, C.Start);
        // An empty cell and "N" both count as not tossed; one "L" or "R" is enough to bring up the
        // question.
        if (!s.isEmpty() && s != QLatin1String("N")) tossed = true;
    }
    if (tossed && AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"),
                           QStringLiteral("Toss has already been done on at least one match.\r\nAre you sure you "
                                          "want to toss again ?")) != mrYes)
        return;
    // This question has no way to cancel: any answer but "Team" gives the random toss.
    const bool byTeam =
        AskYesNo(QStringLiteral("Team"), QStringLiteral("Random"),
                 QStringLiteral("Toss by team (WDF Europe and World Cup) or normal random toss ?")) == mrYes;
    TBusy busy(*this);
    GuardCommand([&] {
        // The key decides what the toss compares: the team's key in a team toss, otherwise the
        // player's own id.
        auto key = [&](int id) { return byTeam ? TeamKey(id) : id; };
        std::vector<TListTossRow> toss(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            TListTossRow& t = toss[static_cast<size_t>(row)];
            // A side counts as present when both its id and its name are filled in. Otherwise its
            // key is left alone and the flag tells TossAllRows that the side is missing.
            t.HasPlayer = !strD.Text(row, C.PlayerId).isEmpty() && !strD.Text(row, C.Player).isEmpty();
            if (t.HasPlayer) t.PlayerKey = key(strD.Cell(row, C.PlayerId).toInt());
            t.HasOpponent = !strD.Text(row, C.OpponentId).isEmpty() && !strD.Text(row, C.Opponent).isEmpty();
            if (t.HasOpponent) t.OpponentKey = key(strD.Cell(row, C.OpponentId).toInt());
        }
        const std::vector<QString> result = TossAllRows(toss, byTeam ? TTossMode::Team : TTossMode::Random);
        // An empty result means no toss for that row, and its cell keeps what it had. Result and
        // grid rows share the same index, so the order must not change in between.
        for (int row = 0; row < rows; ++row)
            if (!result[static_cast<size_t>(row)].isEmpty()) strD.SetCell(row, C.Start, result[static_cast<size_t>(row)]);
        SyncToss(false);
    });
}

// ---- paid ----------------------------------------------------------------------------------

void TDrawListWindow::strDCheckBoxMouseUp(int row, int column) {
    // A click in any column but C.Paid is taken as the opponent's box. An empty id cell converts
    // to 0, so a row without that player is left out.
    const int id = strD.Cell(row, column == C.Paid ? C.PlayerId : C.OpponentId).toInt();
    if (id <= 0) return;
    GuardCommand([&] {
        // The flag goes to all of the player's rows in the draw, not just the match shown in this
        // grid row.
        StoreDrawPaid(SharedDb(), m_tournamentId, id, strD.IsChecked(row, column));
    });
}

void TDrawListWindow::cmdPaidClick() {
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"), PaidQuestion()) != mrYes) return;
    // Copying, reloading and reading the tosses form one guarded command: if it fails, the closing
    // message is not shown. The copy must come first, since LoadList is what brings the new flags
    // into the grid.
    if (!GuardCommand([&] {
        {
            TBusy busy(*this);
            ksm::WaitCursor wait;
            CopyPaid();
        }
        LoadList();
        SyncToss(true);
    }))
        return;
    ShowInfo(QStringLiteral("\"Paid\" setting done !"));
}

void TDrawListWindow::cmdRefreshClick() {
    // Set before LoadList, which reads and records m_tournamentId; the toss read after it then
    // uses the same tournament.
    m_tournamentId = m_loadedTournamentId;
    TBusy busy(*this);
    GuardCommand([&] {
        LoadList();
        SyncToss(true);
    });
}

// ---- grid ----------------------------------------------------------------------------------

bool TDrawListWindow::strDCanEditCell(int row, int column) const {
    // A row without a number is not a loaded match row and cannot be edited. The bounds are
    // checked first because the cell is read right after.
    if (row < 0 || row >= strD.RowCount() || strD.Text(row, C.No).isEmpty()) return false;
    return column == C.Start || m_editable.contains(column);
}

void TDrawListWindow::cmdPlistClick() {
    TKsmGridPrintSettings s;
    s.Title = windowTitle();
    s.Orientation = m_landscapeList ? kLandscape : kPortrait;
    PrintGridWithDialog(strD, s);
}

bool TDrawListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == strDView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // An open editor takes its own keys; this is the grid's DEL.
        const int row = strDView->currentIndex().row();
        // The row leaves the window only; the draw keeps its rows.
        if (row >= 0 && row < strD.RowCount()) strD.RemoveRow(row);
        return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void TDrawListWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open. Otherwise the base class goes on with closing, and
    // the window is deleted.
    if (!CanClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

// ---- cards ----------------------------------------------------------------------------------

TCardRowInput TDrawListWindow::RowInput(int row) const {
    // Collects the cells a card is built from. Empty id and group cells become 0, so the receiver
    // must take 0 as none.
    TCardRowInput in;
    in.PlayerId = strD.Cell(row, C.PlayerId).toInt();
    in.OpponentId = strD.Cell(row, C.OpponentId).toInt();
    in.Board = strD.Text(row, C.Board);
    in.Time = strD.Text(row, C.Time);
    in.Format = strD.Text(row, C.Format);
    in.Group = strD.Cell(row, C.Group).toInt();
    in.Start = strD.Text(row, C.Start);
    return in;
}

// Fills in what all cards of a job share, taken from the fields as they stand now, saved or not.
// Cards and JobTitle stay empty: the callers append the cards, and cmdPrintClick adds a title.
TCardJob TDrawListWindow::NewJob() const {
    TCardJob job;
    job.PrintTwo = chkTwo->isChecked();
    job.Caption = windowTitle();
    job.Footer = txtFooter->text();
    job.Header = {txtHeader->text(), CardFontName(), CardFontSize()};
    job.Picture = imgPrint;
    return job;
}

// The default adds the card of the row and agrees to print. An override that returns false makes
// strDButtonClick print nothing.
bool TDrawListWindow::PrepareMatchCard(TCardJob& job, int row) {
    AppendCard(job, row);
    return true;
}

void TDrawListWindow::strDButtonClick(int row, int column) {
    if (column != C.Print || row < 0 || row >= strD.RowCount()) return;
    ksm::PrintRequest request;
    // The printer is chosen before any card is built, so backing out of the dialog costs no reads
    // and leaves everything as it was.
    if (!ksm::printServices().choosePrinter(request)) return;
    GuardCommand([&] {
        ksm::WaitCursor wait;
        TCardJob job = NewJob();
        if (PrepareMatchCard(job, row)) PrintCardJob(job);
    });
}

void TDrawListWindow::cmdPrintClick() {
    ksm::PrintRequest request;
    if (!ksm::printServices().choosePrinter(request)) return;
    const int rows = strD.RowCount();
    if (rows == 0) return;
    const bool two = chkTwo->isChecked();
    // Runs before NewJob, so header, footer or picture changes made here still reach the job. The
    // row count and the two-card choice have already been read and are not affected.
    BeforeRangePrint();
    ksm::PageRangeRequest pages;
    // The page count depends on the rows and on the two-card choice. CardRowsOfPages gets the same
    // two values, so pages and rows are worked out on one basis.
    pages.pages = CardPageCount(rows, two);
    ksm::printServices().choosePageRange(pages);
    const TCardRowRange range = CardRowsOfPages(pages.fromPage, pages.toPage, rows, two);
    GuardCommand([&] {
        ksm::WaitCursor wait;
        TCardJob job = NewJob();
        job.JobTitle = RangeJobTitle();
        // The range counts rows from 1 and includes Last, the grid counts from 0: a range of 5 to
        // 8 adds grid rows 4 to 7. If Last is below First, no card is added.
        for (int r = range.First; r <= range.Last; ++r) AppendCard(job, r - 1);
        PrintCardJob(job);
    });
}

// Takes the title from the header field as typed. An empty header gives an empty title, and the
// report's default is then used.
QString TDrawListWindow::RangeJobTitle() const {
    return TKsmUtil::RemoveSubstrings(txtHeader->text(), QStringLiteral(" ,&,/,\\"));
}

void TDrawListWindow::cmdSaveHClick() {
    GuardCommand([&] {
        // The section name must match the one in LoadCardTexts, or the saved texts would not be
        // found again.
        SaveHeaderFooter(m_tournamentId, QStringLiteral("Tournament"), txtHeader->text(), txtFooter->text());
    });
}
