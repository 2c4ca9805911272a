/*
 * Shows the matches of one round robin group as rows that can be reordered, tossed, given a board
 * and time, started, and filled with results. m_rows holds the matches and m_grid their cells; the
 * same index means the same match in both, so a change to one has to reach the other.
 * OpenOrderOfPlay names the round robin first, then sets up cards or teams, deals the rows and
 * lays stored tosses and order over them. The group itself belongs to the tournament window and is
 * asked for through m_lookup whenever it is needed.
 */
#include "tournament/roundrobin/ui/drtRRsched.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Services.h"
#include "data/objects/drtObjects_Util.h"
#include "data/base/randomgen.h"
#include "data/ui/drtUtilsUi.h"
#include "match/KmMessages.h"
#include "match/ui/drtMatchStart.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmWaitCursor.h"
#include "settings/keys/PrintSettings.h"
#include "tournament/roundrobin/store/RRsched_DbStore.h"
#include "tournament/roundrobin/store/RoundRobinResultOwner.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "tournament/roundrobin/ui/RoundRobin.h"
#include "tournament/roundrobin/ui/RoundRobinDialogs.h"
#include "tournament/lists/ui/DrawPrintPlan.h"
#include "data/ui/KsmCommandGuard.h"
#include "data/base/drtUtils_Text.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Key of the stored card title and footer. SetupCards reads and cmdSaveHClick writes under it, so
// both have to use the same one.
const QString kTable = QStringLiteral("RoundRobin");
const QString kDefaultFooter = QStringLiteral("Please return card to the control desk");
// The value in the remark has its bytes in the order blue, green, red: F4, F8, E8 there are the
// arguments E8, F8, F4 here.
const QColor kSchedOddRow(0xE8, 0xF8, 0xF4);  // $F4F8E8

// The type of a round robin whose rows carry start, results, board, time and start button.
bool HasMatchColumns(int type) { return type < 4; }

// Cut board and time to what the store keeps, so the cell shows what is stored.
QString Cut(const QString& s) { return s.left(RRBoardTimeLength); }

// Shows or hides controls of a tool bar. The bar shows a control of its own
// whenever the control's action is visible, whatever the control was told:
// the action is what decides.
void ShowOnToolBar(QToolBar* bar, std::initializer_list<QWidget*> controls, bool shown) {
    // Controls are matched by pointer through the bar's own actions, so each must already have
    // been added to this bar; actions of other controls keep their state.
    for (QAction* a : bar->actions())
        for (QWidget* w : controls)
            if (bar->widgetForAction(a) == w) a->setVisible(shown);
}

// An edit of a board or time cell is kept only when it ends with Enter (or
// Tab, which moves on to the next cell): the edit ended any other way (a
// click into another cell, another row or another window) puts the cell
// back to what is stored, so the grid and the printed order of play never
// show a board that was not stored. The edited cell is the one the editor
// was opened on: a click into another row makes that row current before
// the editor closes.
class TRRschedGridView : public TKsmGridView {
public:
    using TKsmGridView::TKsmGridView;
    // The edit of a cell ended with its text in the grid; `confirmed` when
    // by Enter or Tab.
    std::function<void(int row, int column, bool confirmed)> OnEditEnded;

protected:
    // Qt's edit can also return true when the delegate merely handled the event, so the view's
    // state is tested as well before the cell is remembered as being edited.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        const bool began = TKsmGridView::edit(index, trigger, event);
        if (began && state() == EditingState) m_edited = index;
        return began;
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        // Qt closes an open editor here with the same hint Enter gives.
        m_changingCell = true;
        // The base call commits and closes an open editor before it returns, so closeEditor runs
        // while the flag is up and can tell this close from one by Enter. Lowering the flag
        // afterwards lets the next Enter count again.
        TKsmGridView::currentChanged(current, previous);
        m_changingCell = false;
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        // The cell is taken out and cleared before anything else, so a second close without a new
        // edit has no valid cell and reports nothing.
        const QPersistentModelIndex edited = m_edited;
        m_edited = QPersistentModelIndex();
        // Enter closes with SubmitModelCache, Tab with EditNextItem and Shift+Tab with
        // EditPreviousItem. Escape closes with RevertModelCache and so counts as not confirmed.
        const bool confirmed = !m_changingCell && (hint == QAbstractItemDelegate::SubmitModelCache ||
                                                   hint == QAbstractItemDelegate::EditNextItem ||
                                                   hint == QAbstractItemDelegate::EditPreviousItem);
        // Reported before the base class acts on the hint: after Tab the base moves on and may
        // open the next editor, which sets m_edited to another cell. The delegate has committed
        // its text by now, so the handler can read it from the grid.
        if (edited.isValid() && OnEditEnded) OnEditEnded(edited.row(), edited.column(), confirmed);
        TKsmGridView::closeEditor(editor, hint);
    }

private:
    // Persistent, so it follows its cell when rows move and turns invalid when the row is removed.
    QPersistentModelIndex m_edited;
    // True only while currentChanged is inside the base class.
    bool m_changingCell = false;
};

} // namespace

TfrmRRsched::TfrmRRsched(QMdiArea* area) : QMdiSubWindow(nullptr) {
    // The window deletes itself once closed, so the pointer that OpenOrderOfPlay returns is good
    // only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmRRsched"));
    setWindowTitle(QStringLiteral("Order of play"));
    CreateControls();
    if (area) area->addSubWindow(this);
    resize(640, 480);
    // Only a change to this very round robin and group leads to a new read of the results. Until
    // SetRoundRobin has given an id above 0 every change is passed over.
    m_notice = TDrawChangeNotice::Subscribe([this](const TDrawChange& c) {
        if (m_rrId > 0 && c.RoundRobinId == m_rrId && c.RoundRobinGroup == m_group) ShowStoredResults();
    });
}

TfrmRRsched::~TfrmRRsched() {
    // The group belongs to the tournament window.
    m_lookup = nullptr;
}

void TfrmRRsched::CreateControls() {
    auto* client = new QWidget;
    setWidget(client);
    auto* lay = new QVBoxLayout(client);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);

    tBar = new QToolBar(client);
    tBar->setObjectName(QStringLiteral("tBar"));
    lay->addWidget(tBar);
    cmdClose = AddToolButton(tBar, "cmdClose", QStringLiteral("Close"), QStringLiteral("Close tournament form"), true);
    connect(cmdClose, &QToolButton::clicked, this, [this] { close(); });
    cmdPrint = AddToolButton(tBar, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print order of play"), true);
    connect(cmdPrint, &QToolButton::clicked, this, [this] { cmdPrintClick(); });
    cmdXl = AddToolButton(tBar, "cmdXl", QStringLiteral("Excel"), QStringLiteral("Export to Excel"), true);
    connect(cmdXl, &QToolButton::clicked, this, [this] { cmdXlClick(); });
    tBar->addSeparator();
    cmdPic = AddToolButton(tBar, "cmdPic", QStringLiteral("Picture"),
                           QStringLiteral("Load assignment card picture/graphics from file"), true);
    connect(cmdPic, &QToolButton::clicked, this, [this] { cmdPicClick(); });
    cmdClearpic = AddToolButton(tBar, "cmdClearpic", QStringLiteral("Clear picture"),
                                QStringLiteral("Clear assignment card picture"), true);
    connect(cmdClearpic, &QToolButton::clicked, this, [this] { cmdClearpicClick(); });
    cmdPrintAll = AddToolButton(tBar, "cmdPrintAll", QStringLiteral("All cards"),
                                QStringLiteral("Print all assignment cards"), true);
    connect(cmdPrintAll, &QToolButton::clicked, this, [this] { cmdPrintAllClick(); });
    chkTwo = new QCheckBox(QStringLiteral("Print one card pr player"), tBar);
    chkTwo->setObjectName(QStringLiteral("chkTwo"));
    tBar->addWidget(chkTwo);
    // Connected to clicked, which only the user's own click sends: setChecked in SetupCards shows
    // the stored setting without writing it back.
    connect(chkTwo, &QCheckBox::clicked, this, [this] { chkTwoClick(); });
    // Card commands: only a round robin that prints cards shows them (SetupCards).
    ShowOnToolBar(tBar, {cmdPic, cmdClearpic, cmdPrintAll, chkTwo}, false);

    panCard = new QWidget(client);
    panCard->setObjectName(QStringLiteral("panCard"));
    // Two rows: the card's title and footer, then its font, format and
    // commands; in one row the texts were too narrow to be read whole.
    auto* cardRows = new QVBoxLayout(panCard);
    cardRows->setContentsMargins(2, 0, 2, 0);
    cardRows->setSpacing(2);
    auto* texts = new QHBoxLayout;
    auto* card = new QHBoxLayout;
    cardRows->addLayout(texts);
    cardRows->addLayout(card);
    // Adds a caption and an edit to one of the two rows. The edit is a reference to the member
    // pointer, so the call fills in the member itself, and the stretch of 1 gives the edits the
    // width that captions and buttons leave over.
    auto field = [&](QHBoxLayout* row, const QString& caption, QLineEdit*& edit, const char* name, int max) {
        row->addWidget(new QLabel(caption, panCard));
        edit = new QLineEdit(panCard);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(max);
        row->addWidget(edit, 1);
    };
    field(texts, QStringLiteral("Title"), txtHeader, "txtHeader", 70);
    field(texts, QStringLiteral("Footer"), txtFooter, "txtFooter", 100);
    txtFooter->setText(kDefaultFooter);
    card->addWidget(new QLabel(QStringLiteral("Font"), panCard));
    advFont = new QComboBox(panCard);
    advFont->setObjectName(QStringLiteral("advFont"));
    advFont->setToolTip(QStringLiteral("Select header font"));
    // Long family names do not push the format out of sight.
    advFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    advFont->setMinimumContentsLength(12);
    card->addWidget(advFont);
    card->addWidget(new QLabel(QStringLiteral("Size"), panCard));
    advFsize = new QComboBox(panCard);
    advFsize->setObjectName(QStringLiteral("advFsize"));
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) advFsize->addItem(QString::number(s));
    card->addWidget(advFsize);
    field(card, QStringLiteral("Format"), txtFormat, "txtFormat", 50);
    cmdSaveH = new QToolButton(panCard);
    cmdSaveH->setObjectName(QStringLiteral("cmdSaveH"));
    cmdSaveH->setText(QStringLiteral("Save card title"));
    card->addWidget(cmdSaveH);
    connect(cmdSaveH, &QToolButton::clicked, this, [this] { cmdSaveHClick(); });
    cmdToss = new QToolButton(panCard);
    cmdToss->setObjectName(QStringLiteral("cmdToss"));
    cmdToss->setText(QStringLiteral("Toss"));
    cmdToss->setToolTip(QStringLiteral("Random toss of all matches"));
    card->addWidget(cmdToss);
    connect(cmdToss, &QToolButton::clicked, this, [this] { cmdTossClick(); });
    panCard->setVisible(false);
    lay->addWidget(panCard);

    m_grid.Reset(colCount);
    // Two columns are headed Start: colStart holds the toss as N, L or R, while colStartMatch
    // holds the button that starts the match.
    m_grid.SetHeaders({QStringLiteral("Game"), QStringLiteral("Player"), QStringLiteral("No"),
                       QStringLiteral("Player"), QStringLiteral("No"), QStringLiteral("Print"),
                       QStringLiteral("Start"), QStringLiteral("LL"), QStringLiteral("LR"),
                       QStringLiteral("Board"), QStringLiteral("Time"), QStringLiteral("Start")});
    for (int c : {colLL, colLR, colBoard}) m_grid.SetColumnAlignment(c, Qt::AlignCenter);
    m_grid.OnCellStyle = [this](int row, int col) { return CellStyle(row, col); };
    auto* view = new TRRschedGridView(client);
    strGrid = view;
    strGrid->setObjectName(QStringLiteral("strGrid"));
    strGrid->setModel(&m_grid);
    strGrid->verticalHeader()->setDefaultSectionSize(18);
    strGrid->setToolTip(QStringLiteral("Press mouse button to move row"));
    strGrid->SetRowMoving(true);
    strGrid->SetEditor(colStart, TKsmGridView::ekComboList, {QStringLiteral("N"), QStringLiteral("L"), QStringLiteral("R")});
    strGrid->SetEditor(colBoard, TKsmGridView::ekText);
    strGrid->SetEditor(colTime, TKsmGridView::ekText);
    strGrid->CanEdit = [this](int row, int col) { return CanEditCell(row, col); };
    lay->addWidget(strGrid, 1);
    connect(strGrid, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { strGridClickCell(i.row(), i.column()); });
    // A toss picked from the list is stored at once, without the Enter that board and time need.
    // The text goes into the cell first because SaveTossValue reads it from there.
    connect(strGrid, &TKsmGridView::ComboChange, this, [this](int row, int col, int, const QString& text) {
        if (col != colStart || row < 0 || row >= m_rows.size() || m_rows[row].IsBye()) return;
        m_grid.SetCell(row, colStart, text);
        SaveTossValue(row);
    });
    // Start cells are passed over here, since ComboChange has already dealt with them. For board
    // and time a confirmed edit is stored and any other is replaced by what m_rows holds.
    view->OnEditEnded = [this](int row, int col, bool confirmed) {
        if (col != colBoard && col != colTime) return;
        if (confirmed) SaveBoardTime(row);
        else ShowStoredBoardTime(row);
        // A board or time longer than its column (sized at opening) shows whole.
        strGrid->WidenColumnsToContents();
    };
    connect(strGrid, &TKsmGridView::ButtonClick, this, [this](int row, int col) {
        if (col == colStartMatch) StartRowMatch(row);
        else if (col == colPrint) PrintRowCard(row);
    });
    connect(&m_grid, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int dest) {
                // Qt gives the destination as counted before the row is taken out, so a move down
                // is one too high. Row 1 moved to index 3 arrives as dest 4, and 4 - 1 = 3; row 3
                // moved up to index 1 arrives as dest 1, which already fits.
                RowsMoved(start, dest > start ? dest - 1 : dest);
            });

    labHint = new QLabel(QStringLiteral("When editing board or time, you must press the ENTER key on the keyboard to "
                                        "save the changes.\r\nRows can be reordered by drag and drop."),
                         client);
    lay->addWidget(labHint);
    stBar = new QStatusBar(client);
    stBar->setObjectName(QStringLiteral("stBar"));
    lay->addWidget(stBar);
}

void TfrmRRsched::resizeEvent(QResizeEvent* e) {
    QMdiSubWindow::resizeEvent(e);
    // A resize that comes before the tool bar has been built goes to the base class alone.
    if (tBar && widget()) FitToolBar(tBar, widget());
}

// ---- the opening -------------------------------------------------------------------------

void TfrmRRsched::SetRoundRobin(int type, int rrId, int startFrom, const QString& title) {
    // Has to run before SetupCards, which uses the id to find the stored title and footer, the
    // type for the caption of chkTwo, and the title kept here as the card title when none is
    // stored.
    m_type = type;
    setWindowTag(type);
    m_rrId = rrId;
    m_startFrom = startFrom;
    stBar->showMessage(title);
    m_cardTitle = title;
}

void TfrmRRsched::SetGroup(ksm::WindowHandle parent, int group, int entrantCount,
                           std::function<TRoundRobin*()> lookup) {
    // The lookup is kept instead of a pointer to the group, so each use asks again and can be told
    // with a null that there is no group. A parent of 0 means there is no tournament window to
    // check for.
    m_parent = parent;
    setParentWindow(parent);
    m_group = group;
    m_entrantCount = entrantCount;
    m_lookup = std::move(lookup);
}

void TfrmRRsched::SetupCards(ksm::WindowHandle parent, int group, int entrantCount,
                             std::function<TRoundRobin*()> lookup) {
    SetGroup(parent, group, entrantCount, std::move(lookup));
    chkTwo->setChecked(ksm::setting::PrintTwo.read());
    txtHeader->setText(m_cardTitle);
    txtFooter->setText(kDefaultFooter);
    // The defaults are already in the edits, and each stored text replaces its own only when it is
    // not empty: a stored title with an empty footer still leaves the default footer.
    if (const auto hf = LoadHeaderFooter(m_rrId, kTable)) {
        if (!hf->FHeader.isEmpty()) txtHeader->setText(hf->FHeader);
        if (!hf->FFooter.isEmpty()) txtFooter->setText(hf->FFooter);
    }
    const QString font = ksm::setting::CardHeaderFont.read();
    const QString size = ksm::setting::CardHeaderFontSize.read();
    advFont->clear();
    advFont->addItems(QFontDatabase::families());
    // setCurrentText on a list that cannot be typed into picks only an entry that exists. A stored
    // font that this machine lacks is therefore added first, as is an unlisted size below;
    // otherwise the box would show some other value.
    if (advFont->findText(font) < 0) advFont->insertItem(0, font);
    advFont->setCurrentText(font);
    if (advFsize->findText(size) < 0) advFsize->addItem(size);
    advFsize->setCurrentText(size);
    ShowOnToolBar(tBar, {cmdPic, cmdClearpic, cmdPrintAll, chkTwo}, true);
    m_picture = QImage();
    const QString file = ksm::setting::FooterPicture.read();
    if (!file.isEmpty()) {
        // A path whose file no longer exists is dropped from the settings, so later openings do
        // not look for it. A file that exists but cannot be read leaves the picture empty and the
        // path stored.
        if (QFileInfo::exists(file)) m_picture.load(file);
        else ksm::setting::FooterPicture.write(QString());
    }
    chkTwo->setText(m_type == 0 ? QStringLiteral("Print one card pr player") : QStringLiteral("Print one card pr pair"));
    FillTossCombo();
    panCard->setVisible(true);
}

void TfrmRRsched::SetupTeams(ksm::WindowHandle parent, int group, int entrantCount,
                             std::function<TRoundRobin*()> lookup) {
    SetGroup(parent, group, entrantCount, std::move(lookup));
    FillTossCombo();
    // The toss button moves onto the tool bar; the card panel stays hidden.
    cmdToss->setParent(tBar);
    tBar->addWidget(cmdToss);
    // Qt hides a widget when its parent changes, so the button has to be shown again. Its
    // connection to cmdTossClick survives the move.
    cmdToss->show();
    panCard->setVisible(false);
}

void TfrmRRsched::FillTossCombo() {
    strGrid->SetEditor(colStart, TKsmGridView::ekComboList, {QStringLiteral("N"), QStringLiteral("L"), QStringLiteral("R")});
}

void TfrmRRsched::DealRows(const std::vector<TFixtureRound>& rounds, const TRRschedGroup& group) {
    m_rows = DealScheduleRows(rounds, group);
    BuildGrid();
}

void TfrmRRsched::BuildGrid() {
    // The rows are built from nothing, since LoadRowState calls this again after reordering
    // m_rows: a button left from the former order could otherwise stand in a row that is now a
    // bye.
    m_grid.ClearRows();
    m_grid.SetRowCount(static_cast<int>(m_rows.size()));
    const QString print = m_type == 3 ? QStringLiteral("Print match sheet") : QStringLiteral("Assignment card");
    for (int r = 0; r < m_rows.size(); ++r) {
        if (!m_rows[r].IsBye()) {
            // A bye gets no button at all, neither for a card nor for starting a match.
            m_grid.AddButton(r, colPrint, print, QSize(88, 16));
            if (HasMatchColumns(m_type)) m_grid.AddButton(r, colStartMatch, QStringLiteral("Start"), QSize(30, 16));
        }
        WriteRow(r);
    }
}

void TfrmRRsched::WriteRow(int r) {
    const TRRschedRow& row = m_rows[r];
    // The game number is just the position in the list, index 0 showing 1, and not something the
    // match keeps when it moves.
    m_grid.SetCell(r, colGame, r + 1);
    m_grid.SetCell(r, colPlayer1, row.FirstName);
    m_grid.SetInts(r, colPlayer1, row.FirstId);
    m_grid.SetCell(r, colNo1, row.FirstLine);
    // A bye has no second entrant, toss, legs, board or time, so the row ends here and its
    // remaining cells stay as BuildGrid cleared them.
    if (row.IsBye()) {
        m_grid.SetCell(r, colPlayer2, QStringLiteral("bye"));
        m_grid.SetCell(r, colNo2, QStringLiteral("-"));
        return;
    }
    m_grid.SetCell(r, colPlayer2, row.SecondName);
    m_grid.SetInts(r, colPlayer2, row.SecondId);
    m_grid.SetCell(r, colNo2, row.SecondLine);
    if (!HasMatchColumns(m_type)) return;
    m_grid.SetCell(r, colStart, TossText(row.Tossval));
    m_grid.SetCell(r, colLL, row.LegsFirst);
    m_grid.SetCell(r, colLR, row.LegsSecond);
    m_grid.SetCell(r, colBoard, row.Board);
    m_grid.SetCell(r, colTime, row.Time);
}

void TfrmRRsched::LoadRowState() {
    // Needs the rows that DealRows has made, as stored tosses and order are laid over them. The
    // order may then differ from the one already in the grid, so the grid is built again.
    LoadTossValues(m_rrId, m_group, m_rows);
    ApplyStoredOrder(m_rows, LoadRowOrder(m_rrId, m_group));
    BuildGrid();
}

// ---- looks and editing ----------------------------------------------------------------------

TKsmCellStyle TfrmRRsched::CellStyle(int row, int col) const {
    TKsmCellStyle s;
    if (row < 0 || row >= m_rows.size()) return s;
    if (row % 2 == 0) s.Background = kSchedOddRow;  // grid rows 1, 3, ... below the header
    // The style callback is set before the view is created, hence the fallback to the default
    // font.
    QFont bold = strGrid ? strGrid->font() : QFont();
    bold.setBold(true);
    const TRRschedRow& r = m_rows[row];
    if (col == colGame || col == colStart) {
        s.Foreground = QColor(Qt::red);
        s.Font = bold;
    } else if (col == colNo1 || col == colNo2) {
        s.Foreground = QColor(Qt::blue);
        s.Font = bold;
    } else if (col == colLL || col == colLR) {
        s.Foreground = QColor(0, 0, 0x80);
        s.Font = bold;
        const QString a = m_grid.Text(row, colLL), b = m_grid.Text(row, colLR);
        // Yellow marks a match with a result and replaces the row's tint. Both cells must be
        // filled and at least one be above 0: 9 to 5 and 0 to 9 turn yellow, 0 to 0 does not.
        if (!a.isEmpty() && !b.isEmpty() && (a.toInt() > 0 || b.toInt() > 0)) s.Background = QColor(Qt::yellow);
    } else if (col == colPlayer2 && r.IsBye()) {
        s.Foreground = QColor(Qt::red);
        s.Font = bold;
    }
    return s;
}

bool TfrmRRsched::CanEditCell(int row, int col) const {
    // Byes and types without match columns cannot be edited anywhere; in other rows only toss,
    // board and time can. Legs are entered through strGridClickCell instead.
    if (row < 0 || row >= m_rows.size() || m_rows[row].IsBye() || !HasMatchColumns(m_type)) return false;
    return col == colStart || col == colBoard || col == colTime;
}

// ---- moving rows -------------------------------------------------------------------------------

void TfrmRRsched::MoveRow(int from, int to) {
    // m_rows is left alone here. RowsMoved changes it for this call just as for a drag, so
    // changing it here too would move the match twice.
    if (from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size() || from == to) return;
    m_grid.MoveRow(from, to);  // RowsMoved follows through the model's signal
}

void TfrmRRsched::RowsMoved(int from, int to) {
    // The grid has already moved its row when this runs; m_rows follows with the same two indexes.
    // If that move is refused, nothing is renumbered or stored.
    if (!MoveScheduleRow(m_rows, from, to)) return;
    // Each number stands for a position, so the column is counted anew: a match dragged from game
    // 5 to the top becomes game 1 and the four above it become 2 to 5.
    m_grid.NumberColumn(colGame);
    SaveRowOrder();
}

void TfrmRRsched::SaveRowOrder() {
    // The :: is needed because the plain name would find this member and not the store's function.
    GuardCommand([&] {
        ::SaveRowOrder(m_rrId, m_group, RowOrder(m_rows));
    });
}

// ---- start, board and time ----------------------------------------------------------------------

void TfrmRRsched::SaveTossValue(int row) {
    if (row < 0 || row >= m_rows.size() || m_rows[row].IsBye()) return;
    // A negative value means that the text is no toss; the row and the store then keep what they
    // have.
    const int v = TossFromText(m_grid.Text(row, colStart));
    if (v < 0) return;
    TRRschedRow& r = m_rows[row];
    // The store is given a toss together with both entrant ids. With one missing, the toss lives
    // only in this window and is gone when it closes.
    if (r.FirstId <= 0 || r.SecondId <= 0) {
        r.Tossval = v;
        return;
    }
    // Refused, the cell shows the start that is stored.
    if (GuardCommand([&] { ::SaveTossValue(m_rrId, m_group, r.FirstId, r.SecondId, v); })) r.Tossval = v;
    m_grid.SetCell(row, colStart, TossText(r.Tossval));
}

void TfrmRRsched::SaveBoardTime(int row) {
    if (row < 0 || row >= m_rows.size() || m_rows[row].IsBye()) return;
    TRRschedRow& r = m_rows[row];
    // Board and time are stored together, so confirming one also writes the other as its cell
    // shows it.
    const QString board = Cut(m_grid.Text(row, colBoard));
    const QString time = Cut(m_grid.Text(row, colTime));
    // A row without both entrants has no place in the store: its cells
    // keep what they showed before.
    if (r.FirstId > 0 && r.SecondId > 0 && GuardCommand([&] {
            ::SaveBoardTime(m_rrId, m_group, r.FirstId, r.SecondId, board, time);
        })) {
        // The row takes the new texts only after the store has accepted them. The call at the end
        // then shows the cut texts after a success and brings back the old ones after a refusal.
        r.Board = board;
        r.Time = time;
    }
    ShowStoredBoardTime(row);
}

void TfrmRRsched::ShowStoredBoardTime(int row) {
    if (row < 0 || row >= m_rows.size() || m_rows[row].IsBye()) return;
    m_grid.SetCell(row, colBoard, m_rows[row].Board);
    m_grid.SetCell(row, colTime, m_rows[row].Time);
}

// A window opened with parent 0 never counts as having lost its parent.
bool TfrmRRsched::ParentGone() const { return m_parent != 0 && !ksm::WindowRegistry::find(m_parent); }

void TfrmRRsched::cmdTossClick() {
    if (m_entrantCount == 0) return;
    // Only an explicit Yes goes on; any other answer keeps the present toss. With no match tossed
    // yet the question is not asked.
    if (TossDone(m_rows) &&
        AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"),
                 QStringLiteral("Toss has already been done on at least one match.\r\nAre you sure you want to toss "
                                "again ?")) != mrYes)
        return;
    // Without a group, for an id of 0 or less, or for an entrant the group does not find, lineOf
    // answers 0, so RandomToss gets no negative line.
    TRoundRobin* group = m_lookup ? m_lookup() : nullptr;
    auto lineOf = [group](int id) {
        const int line = group && id > 0 ? group->RowOfPlayer(id) : -1;
        return line > 0 ? line : 0;
    };
    RandomToss(m_rows, m_entrantCount, lineOf, [] { return ksm::randomInt(0, 99); });
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_rows[r].IsBye()) m_grid.SetCell(r, colStart, TossText(m_rows[r].Tossval));
    // With the tournament window gone the toss shows but is not stored.
    if (ParentGone()) return;
    GuardCommand([&] {
        SaveTossValues(m_rrId, m_group, m_rows);
    });
}

// ---- results ------------------------------------------------------------------------------------

void TfrmRRsched::strGridClickCell(int row, int col) {
    // Only the two legs cells of a real match open the result entry; clicks elsewhere are ignored
    // here.
    if ((col != colLL && col != colLR) || row < 0 || row >= m_rows.size() || m_rows[row].IsBye()) return;
    if (!HasMatchColumns(m_type)) return;
    if (ParentGone()) {
        ShowInfo(QStringLiteral("The \"Tournament/Round Robin\" parent screen has been closed.\r\nPlease close this "
                                "window and reopen it from the \"Tournament\" screen\r\nif you want to add or edit "
                                "results."));
        return;
    }
    EnterResult(row);
}

void TfrmRRsched::EnterResult(int row) {
    if (!m_lookup || row < 0 || row >= m_rows.size()) return;
    if (m_parent != 0) {
        if (!ksm::WindowRegistry::find(m_parent)) {
            ShowError(QStringLiteral("The original Round Robin is no longer accessable, please close this window !"));
            return;
        }
        // The call hands the tournament window this window's handle and the round robin id, so
        // that it can react before a result is entered.
        ksm::SendMessage(m_parent, KM_CHECKROUNDROBIN, handle(), m_rrId);
    }
    // A KM_CLOSEROUNDROBIN handled during the call above has set this flag. The object still
    // exists then, because close() leaves the deletion to the event loop, but no result may be
    // entered any more.
    if (m_closing) return;
    TRoundRobin* group = m_lookup();
    if (!group) return;
    TRRschedRow& r = m_rows[row];
    // The lines are asked of the group now and not taken from the row, whose line numbers date
    // from the dealing. An id of 0 or less gives -1, and the test for a line below 1 catches that
    // as well as an entrant not found.
    const int a = r.FirstId > 0 ? group->RowOfPlayer(r.FirstId) : -1;
    const int b = r.SecondId > 0 ? group->RowOfPlayer(r.SecondId) : -1;
    if (!r.TakesResult() || a < 1 || b < 1) {
        // An entrant who left the group, or an empty line, has no line to write to.
        ShowInfo(QStringLiteral("Result not saved. Player not found in group !"));
        return;
    }
    // The legs on show are the starting values of the dialog, an empty cell counting as 0, and the
    // same two variables bring back what was entered. If it ends without OK, nothing has been
    // changed.
    int legsA = m_grid.Text(row, colLL).toInt(), legsB = m_grid.Text(row, colLR).toInt();
    if (EnterMatchResult(group->PlayBestOf, legsA, legsB, group->GetPlayerName(a), group->GetPlayerName(b),
                         group->BestOf) != mrOk)
        return;
    // The cross table's own path: a refused result leaves it, and this row, as stored.
    if (!GuardCommand([&] { EnterRoundRobinResult(m_rrId, *group, a, b, legsA, legsB); })) return;
    // Reached only when the result has been accepted, so row and cells never run ahead of the
    // store.
    r.LegsFirst = legsA;
    r.LegsSecond = legsB;
    m_grid.SetCell(row, colLL, legsA);
    m_grid.SetCell(row, colLR, legsB);
}

void TfrmRRsched::ShowStoredResults() {
    if (!HasMatchColumns(m_type)) return;
    // Legs won by the entrant on `line` against each other line, his cross rows read once.
    QHash<int, QHash<int, int>> legsOf;
    // Each match needs two lookups, yet each line is read only once: with four lines and all six
    // matches taking results, 12 lookups cause 4 reads. The entry is created before the read, so a
    // line without any cross rows is remembered too.
    auto legs = [&](int entrant, int line, int against) {
        if (!legsOf.contains(line)) {
            QHash<int, int>& row = legsOf[line];
            for (const TRRCrossRow& c : LoadCrossRows(m_rrId, m_group, entrant, line)) row[c.Matchnum] = c.LegFor;
        }
        // An opponent without a cross row gives 0, the default of value().
        return legsOf[line].value(against);
    };
    for (int r = 0; r < m_rows.size(); ++r) {
        TRRschedRow& row = m_rows[r];
        // Rows that take no result are skipped and keep the cells they have.
        if (!row.TakesResult()) continue;
        row.LegsFirst = legs(row.FirstId, row.FirstLine, row.SecondLine);
        row.LegsSecond = legs(row.SecondId, row.SecondLine, row.FirstLine);
        m_grid.SetCell(r, colLL, row.LegsFirst);
        m_grid.SetCell(r, colLR, row.LegsSecond);
    }
}

void TfrmRRsched::KMCloseRoundRobin() {
    // Set before close(), so that an EnterResult still waiting for its message to return sees it
    // and stops.
    m_closing = true;
    close();
}

void TfrmRRsched::dispatchMessage(ksm::WindowMessage& m) {
    // $040D is KM_CLOSEROUNDROBIN for this window.
    if (m.msg == KM_CLOSEROUNDROBIN) {
        KMCloseRoundRobin();
        m.handled = true;
    }
}

// ---- starting a match -----------------------------------------------------------------------------

int TfrmRRsched::StartRowMatch(int row) {
    // A return of 0 here means that no match was started: the row is outside the list, a bye or
    // short of an entrant, or the group cannot be had.
    if (row < 0 || row >= m_rows.size() || !m_lookup) return 0;
    const TRRschedRow& r = m_rows[row];
    if (r.IsBye() || r.FirstId <= 0 || r.SecondId <= 0) return 0;
    TRoundRobin* group = m_lookup();
    if (!group) return 0;
    TFixtureStart f;
    f.side1Id = r.FirstId;
    f.side2Id = r.SecondId;
    // Only the first entrant is asked for the player type, which then holds for both sides.
    f.playerType = GetEntrantPlayerType(m_type, r.FirstId, f.kind);
    // The scorer plays an even best of as best of 0.
    f.bestOfLegs = group->BestOf % 2 == 1 ? group->BestOf : 0;
    f.bestOfSets = 0;
    f.startScore = m_startFrom;
    // A toss to the left lets side 1 begin, the first entrant of the row, and one to the right
    // side 2. A row without a toss passes 0.
    f.whoStarts = r.Tossval == rtLeft ? 1 : r.Tossval == rtRight ? 2 : 0;
    // Nothing links the match to the round robin: its result is entered here.
    return StartTournamentMatch(mdiArea(), f);
}

// ---- card settings -------------------------------------------------------------------------------

void TfrmRRsched::cmdSaveHClick() {
    GuardCommand([&] {
        // Only title and footer are stored; the format is made from the group's best of at each
        // opening.
        SaveHeaderFooter(m_rrId, kTable, txtHeader->text(), txtFooter->text());
    });
}

void TfrmRRsched::LoadCardPicture(const QString& fileName) {
    QImage image;
    // Loaded into a local image first, so a file that is no picture leaves both the present
    // picture and the stored path untouched.
    if (!image.load(fileName)) {
        ShowError(QStringLiteral("The file is not a picture: ") + fileName);
        return;
    }
    m_picture = image;
    // The path is stored, not the image: SetupCards loads the file again at the next opening, so
    // it has to stay where it is.
    ksm::setting::FooterPicture.write(fileName);
}

void TfrmRRsched::cmdPicClick() {
    TKsmDialog dialog(TKsmDialog::ftPicture);
    if (!dialog.Execute()) return;
    LoadCardPicture(dialog.FileName());
}

void TfrmRRsched::cmdClearpicClick() {
    // Clearing the image alone would not last, as SetupCards would load it again from the stored
    // path.
    ksm::setting::FooterPicture.write(QString());
    m_picture = QImage();
}

void TfrmRRsched::chkTwoClick() { ksm::setting::PrintTwo.write(chkTwo->isChecked()); }

// ---- opening from the page ---------------------------------------------------------------------------

TfrmRRsched* OpenOrderOfPlay(QMdiArea* area, ksm::WindowHandle parent, const TRoundRobin& group, int type,
                             int startFrom, const QString& title, int groups, std::function<TRoundRobin*()> lookup) {
    int n = 0;
    for (int k = group.Players(); k >= 1; --k)
        if (!group.GetPlayerName(k).isEmpty()) {
            n = k;
            break;
        }
    if (n < 3) {
        ShowError(QStringLiteral("Too few players filled in. 3 players are the minimum number !"));
        // No window has been created yet, so nothing has to be undone, but the caller must be
        // ready for a null.
        return nullptr;
    }
    const std::vector<TFixtureRound> table = OrderOfPlayPairings(n);
    auto* w = new TfrmRRsched(area);
    w->SetRoundRobin(type, group.RoundRobinId, startFrom, title);
    w->resize(w->width() + 230, w->height());
    if (type < 3) {
        w->txtHeader->setText(title);
        w->SetupCards(parent, group.Group, group.Players(), std::move(lookup));
        // BestOf comes from the group as it is at opening; a later change there does not reach
        // this text.
        w->txtFormat->setText(QStringLiteral("Best of %1").arg(LegsText(group.BestOf)));
    } else {
        w->SetupTeams(parent, group.Group, group.Players(), std::move(lookup));
    }
    {
        // Shown for the dealing and loading only; the end of the block puts the normal cursor back
        // before the window appears.
        ksm::WaitCursor wait;
        TRRschedGroup g;
        // These callbacks refer to the caller's group and live only as long as this block.
        // Whatever the window needs later it gets through lookup.
        g.IdOfLine = [&group](int line) { return group.GetPlayerId(line); };
        g.NameOfLine = [&group](int line) { return group.GetPlayerName(line); };
        // Cell column b, row a: the legs line a won against line b.
        g.LegsOf = [&group](int a, int b) { return group.Data().Results[size_t(b)][size_t(a)]; };
        w->DealRows(table, g);
        // With no rows dealt there is nothing to lay stored tosses or an order over.
        if (!w->Rows().isEmpty()) w->LoadRowState();
    }
    // Comes after the rows are filled because the widths depend on their texts. Later edits of
    // board or time only widen the columns.
    w->strGrid->AutoSizeColumns();
    if (groups > 1) w->setWindowTitle(QStringLiteral("Order of Play - Group %1").arg(group.Group));
    w->show();
    return w;
}

// ---- the order of play on paper and in a workbook --------------------------------------------

void TfrmRRsched::cmdPrintClick() {
    ksm::PrintRequest request;
    // Giving up the choice of a printer, or having none installed, ends the command before a plan
    // is made.
    if (!ksm::printServices().choosePrinter(request) || !ksm::printServices().printerInstalled()) return;
    TDrawPrintPlan plan;
    plan.Entry = TDrawReportEntry::OrderOfPlayGrid;
    plan.Title = windowTitle();
    plan.JobTitle = TKsmUtil::RemoveSubstrings(windowTitle(), QStringLiteral(" ,',&"));
    plan.Footer = ProductLine();
    // The live grid is handed over, so the paper follows the row order and texts on screen.
    plan.Grid = &m_grid;
    RunDrawPrintPlan(plan);
}

void TfrmRRsched::cmdXlClick() {
    TDrawPrintPlan plan;
    plan.Entry = TDrawReportEntry::OrderOfPlayExcel;
    plan.Title = windowTitle();
    // The same live grid as for printing, but no printer has to be chosen first, so the export
    // also works where none is installed.
    plan.Grid = &m_grid;
    plan.TextColumns = {colPlayer1, colPlayer2};
    RunDrawPrintPlan(plan);
}
